/*
 * Maps the gift's property names to the keys of a reply, and turns giftsCount into a count of owed
 * pieces.
 */
#include "gifts/HLRedeemGiftItem.h"

const platform::KeyMap &HLRedeemGiftItem::keyMap() {
    // Built once. currentCount has no key here.
    static const platform::KeyMap keys{
        {"giftCode", "bar_code"},      {"giftName", "gift_name"}, {"giftDesc", "gift_desc"},
        {"giftIcon", "gift_image"},    {"giftRemark", "remarks"}, {"total", "total"},
        {"useableNum", "useable_num"}, {"getCount", "get"},       {"refundCount", "refund"},
        {"giftsCount", "gifts_count"},
    };
    return keys;
}

std::optional<int> HLRedeemGiftItem::owedCount() const {
    bool read = false;
    // Trimmed first, so " 3 " gives 3, while "2.5" fails to parse and "0" falls below 1; both give
    // nothing.
    const int count = giftsCount.trimmed().toInt(&read, 10);
    if (!read || count < 1) return std::nullopt;
    return count;
}
