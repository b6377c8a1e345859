/*
 * Pairs activityId with "id" and title with "fair_name"; selected has no key.
 */
#include "welfare/HLWelfareCheckActivityItem.h"

const platform::KeyMap &HLWelfareCheckActivityItem::keyMap() {
    static const platform::KeyMap keys{
        {"activityId", "id"},
        {"title", "fair_name"},
    };
    return keys;
}
