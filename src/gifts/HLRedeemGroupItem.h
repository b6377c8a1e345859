#pragma once

#include "gifts/HLRedeemGiftItem.h"
#include "gifts/HLRedeemOrderItem.h"

#include <QList>
#include <QtGlobal>
#include <memory>

using HLRedeemOrderRef = std::shared_ptr<HLRedeemOrderItem>;
using HLRedeemGiftRef = std::shared_ptr<HLRedeemGiftItem>;

// The entries of one kind within a redemption list, in the order of entry. The list, its rows and
// its pop-up share the one group and its entries, so a change made in one shows in all.
class HLRedeemGroupItem {
public:
    // 0 orders, 1 orders awaiting announcement, 2 gifts, 3 gifts already redeemed, 4 gifts handed
    // back, 5 orders whose prizes are handed back, 6 gifts to be changed, 7 gifts given in their
    // place, 8 IOU gifts, 9 orders, 10 former gifts, 11 new gifts.
    static std::shared_ptr<HLRedeemGroupItem> factoryGroup(quint64 groupType);

    quint64 groupType = 0;
    // The group's list: orders in the order groups, gifts in all others.
    QList<HLRedeemOrderRef> orders;
    QList<HLRedeemGiftRef> gifts;
    bool isExpand = true;

    bool isOrderType() const;
    // Entries in the list (not pieces).
    int count() const { return int(orders.size() + gifts.size()); }
    void removeAll();

    // False, with the list unchanged, when an order of the same number is already listed.
    bool addOrderItem(const HLRedeemOrderRef &order);
    // A gift already listed by its code takes one piece more instead of a second entry.
    void addGiftItem(const HLRedeemGiftRef &gift);
    void removeOrderItem(const HLRedeemOrderRef &order);
    // The IOU group gives back one piece at a time; every other group drops the entry whole.
    void removeGiftItem(const HLRedeemGiftRef &gift);
};

using HLRedeemGroupRef = std::shared_ptr<HLRedeemGroupItem>;
