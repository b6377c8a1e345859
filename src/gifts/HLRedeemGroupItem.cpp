/*
 * Keeps a group's entries without duplicates. Orders are matched by orderNum and gifts by
 * giftCode, and a repeated gift adds a piece to the entry already listed. Removal goes by pointer,
 * except in the IOU group, which looks the gift up by code and takes off one piece at a time. The
 * entries are shared pointers, so a count changed here shows wherever the same record is
 * displayed.
 */
#include "gifts/HLRedeemGroupItem.h"

#include <algorithm>

namespace {

constexpr quint64 kIouGroup = 8;

// Returns the first entry with the code, or null if there is none.
HLRedeemGiftRef firstWithCode(const QList<HLRedeemGiftRef> &gifts, const QString &code) {
    const auto found = std::find_if(gifts.begin(), gifts.end(), [&code](const HLRedeemGiftRef &entry) {
        return entry->giftCode == code;
    });
    return found == gifts.end() ? nullptr : *found;
}

}  // namespace

std::shared_ptr<HLRedeemGroupItem> HLRedeemGroupItem::factoryGroup(quint64 groupType) {
    auto group = std::make_shared<HLRedeemGroupItem>();
    group->groupType = groupType;
    return group;
}

bool HLRedeemGroupItem::isOrderType() const {
    // Groups 0, 1, 5 and 9 hold orders; every other type holds gifts.
    return groupType == 0 || groupType == 1 || groupType == 5 || groupType == 9;
}

void HLRedeemGroupItem::removeAll() {
    orders.clear();
    gifts.clear();
}

bool HLRedeemGroupItem::addOrderItem(const HLRedeemOrderRef &order) {
    const bool listed = std::any_of(orders.begin(), orders.end(), [&order](const HLRedeemOrderRef &entry) {
        return entry->orderNum == order->orderNum;
    });
    if (listed) return false;
    orders.append(order);
    return true;
}

void HLRedeemGroupItem::addGiftItem(const HLRedeemGiftRef &gift) {
    // The incoming gift is not stored when its code is already listed. For example, adding code A
    // twice leaves one entry with currentCount 2.
    if (HLRedeemGiftRef listed = firstWithCode(gifts, gift->giftCode)) {
        ++listed->currentCount;
        return;
    }
    gifts.append(gift);
}

void HLRedeemGroupItem::removeOrderItem(const HLRedeemOrderRef &order) {
    // Matches by pointer identity, not by order number.
    orders.removeOne(order);
}

void HLRedeemGroupItem::removeGiftItem(const HLRedeemGiftRef &gift) {
    // For example, an IOU entry with currentCount 2 drops to 1 and stays listed, and at 1 it is
    // removed. If no entry has the code, it falls through to removal by pointer.
    if (groupType == kIouGroup) {
        if (HLRedeemGiftRef listed = firstWithCode(gifts, gift->giftCode)) {
            if (listed->currentCount > 1) {
                --listed->currentCount;
            } else {
                gifts.removeOne(listed);
            }
            return;
        }
    }
    // Outside the IOU group the entry goes whole, whatever its currentCount, and it must be the
    // same shared pointer that is listed.
    gifts.removeOne(gift);
}
