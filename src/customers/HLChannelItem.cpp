/*
 * Maps three channel fields to differently named reply keys; the map is built once and shared.
 */
#include "customers/HLChannelItem.h"

const platform::KeyMap &HLChannelItem::keyMap() {
    static const platform::KeyMap keys{
        {"channelId", "id"},
        {"typeId", "type_id"},
        {"channelCode", "channel_code"},
    };
    return keys;
}
