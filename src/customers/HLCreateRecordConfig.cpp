/*
 * Turns a reply into the new-customer option lists. The key map binds each list to its reply key
 * as an array of items. fromData maps only an object, so callers can tell a missing configuration
 * from an empty one.
 */
#include "customers/HLCreateRecordConfig.h"

const platform::KeyMap &HLCreateRecordConfig::keyMap() {
    static const platform::KeyMap keys =
        platform::KeyMap()
            .array<HLCreateRecordConfigItem>("ticketSourceList", "ticket_source")
            .array<HLCreateRecordConfigItem>("ticketOwnerMarkList", "ticket_owner_mark")
            .array<HLCreateRecordConfigItem>("memberStateList", "member_state")
            .array<HLCreateRecordConfigItem>("ownerAgeList", "owner_age")
            .array<HLCreateRecordConfigItem>("proStateList", "pro_state");
    return keys;
}

std::optional<HLCreateRecordConfig> HLCreateRecordConfig::fromData(const QJsonValue &data) {
    if (!data.isObject()) return std::nullopt;
    return platform::map<HLCreateRecordConfig>(data.toObject());
}
