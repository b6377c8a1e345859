/*
 * Maps the server's field names onto OVFairItem and reads its "fair_date" array as date items.
 */
#include "visits/OVFairItem.h"

const platform::KeyMap &OVFairItem::keyMap() {
    static const platform::KeyMap keys =
        platform::KeyMap{
            {"fairId", "id"},          {"fairName", "fair_name"},
            {"typeId", "fairtype_id"}, {"startTime", "start_time"},
            {"endTime", "end_time"},
        }
            .array<OVFairDateItem>("dateItems", "fair_date");
    return keys;
}
