/*
 * Names the server key, "id", that the activity's activityId field is read from.
 */
#include "gifts/HLRedeemActivityItem.h"

const platform::KeyMap &HLRedeemActivityItem::keyMap() {
    static const platform::KeyMap keys{{"activityId", "id"}};
    return keys;
}
