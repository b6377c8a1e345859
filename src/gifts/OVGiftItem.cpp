/*
 * Pairs twelve gift fields with their server keys. The map is built once, on the first call, and
 * status has no entry in it.
 */
#include "gifts/OVGiftItem.h"

const platform::KeyMap &OVGiftItem::keyMap() {
    static const platform::KeyMap keys{
        {"prizeId", "prizes_id"},      {"fairId", "fair_id"},           {"giftId", "gifts_id"},
        {"erpGiftId", "erp_gifts_id"}, {"giftName", "gifts_name"},      {"giftNum", "gifts_num"},
        {"giftImg", "gifts_img"},      {"sourceTitle", "source_title"}, {"statusName", "status_name"},
        {"startTime", "start_time"},   {"endTime", "end_time"},         {"getTime", "get_time"},
    };
    return keys;
}
