/*
 * Builds the request parameters for a redemption list's commit, and for reporting a single order,
 * from plain data only. commitParams maps a list type to a commit kind and a "type" code. It also
 * picks which groups fill which keys. The helpers find a group by its groupType and join that
 * group's order numbers, or its gift codes and counts, into comma-separated strings.
 * onceRedeemParams builds a fixed four-key Exchange commit for one order. Nothing is kept between
 * calls, so the result depends only on the arguments.
 */
#include "gifts/HLRedeemCommitRequest.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using Kind = OVBaseReq::RedeemCommit::Kind;

// Returns the first group with a matching groupType, or nullptr. A later group with the same type
// is never reached.
HLRedeemGroupRef groupOf(const QList<HLRedeemGroupRef> &groups, quint64 groupType) {
    for (const HLRedeemGroupRef &group : groups)
        if (group->groupType == groupType) return group;
    return nullptr;
}

// One comma between values, none at the end.
void putOrders(QVariantMap &params, const QString &key, const HLRedeemGroupRef &group, bool onlySelected) {
    // A missing group, or one with no orders, leaves the key untouched, so a value inserted
    // earlier stays. With onlySelected and no order selected, the key is still inserted, holding
    // an empty string.
    if (!group || group->orders.isEmpty()) return;
    QStringList numbers;
    for (const HLRedeemOrderRef &order : group->orders)
        if (!onlySelected || order->isSelected) numbers.append(order->orderNum);
    params.insert(key, numbers.join(u','));
}

// The two strings stay parallel, so the nth code and the nth count come from the same gift. For
// example, gifts A with count 2 and B with count 1 give "A,B" and "2,1".
void putGifts(QVariantMap &params, const QString &codeKey, const QString &countKey,
              const HLRedeemGroupRef &group) {
    if (!group || group->gifts.isEmpty()) return;
    QStringList codes, counts;
    for (const HLRedeemGiftRef &gift : group->gifts) {
        codes.append(gift->giftCode);
        counts.append(QString::number(gift->currentCount));
    }
    params.insert(codeKey, codes.join(u','));
    params.insert(countKey, counts.join(u','));
}

}  // namespace

std::optional<OVBaseReq::RedeemCommit> HLRedeemCommitRequest::commitParams(
    quint64 listType, const QList<HLRedeemGroupRef> &groups, const QString &ticketNum,
    const QString &fairIds) {
    // Types above 6 get no commit. Type 6 is the only one that reaches the default branch.
    if (listType > 6) return std::nullopt;
    OVBaseReq::RedeemCommit commit;
    QVariantMap &params = commit.paramer;
    // "num" is sent for every type. "fair_id" is sent for every type except 6.
    params.insert(u"num"_s, ticketNum);
    if (listType != 6) params.insert(u"fair_id"_s, fairIds);
    switch (listType) {
        case 0:
        case 3:
            commit.kind = Kind::Exchange;
            // Tabs 0 and 3 read the same groups, 0 and 2, and differ only in this code: "1" for 0
            // and "2" for 3.
            params.insert(u"type"_s, listType == 0 ? u"1"_s : u"2"_s);
            // The order list goes even when empty: the bar only offers this commit with orders listed.
            params.insert(u"order_num"_s, u""_s);
            // Replaces the empty order_num only when group 0 holds orders.
            putOrders(params, u"order_num"_s, groupOf(groups, 0), false);
            putGifts(params, u"bar_code"_s, u"bar_count"_s, groupOf(groups, 2));
            break;
        case 1:
            commit.kind = Kind::Refund;
            params.insert(u"type"_s, u"3"_s);
            // The refund tab (1) takes orders from group 5 and refunded gifts from group 4.
            putOrders(params, u"order_num"_s, groupOf(groups, 5), false);
            putGifts(params, u"refund_bar_code"_s, u"refund_bar_count"_s, groupOf(groups, 4));
            break;
        case 2:
            commit.kind = Kind::Refund;
            params.insert(u"type"_s, u"4"_s);
            // Type 2 sends no orders at all, only the gifts of groups 6 and 7 under separate key
            // pairs.
            putGifts(params, u"refund_bar_code"_s, u"refund_bar_count"_s, groupOf(groups, 6));
            putGifts(params, u"in_bar_code"_s, u"in_bar_count"_s, groupOf(groups, 7));
            break;
        case 4:
            commit.kind = Kind::Refund;
            params.insert(u"type"_s, u"2"_s);
            // Type 4 sends group 8's gifts under the in_bar keys, the group the look-ups fill with
            // a ticket's IOU gifts.
            putOrders(params, u"order_num"_s, groupOf(groups, 9), false);
            putGifts(params, u"in_bar_code"_s, u"in_bar_count"_s, groupOf(groups, 8));
            break;
        case 5:
            commit.kind = Kind::Refund;
            params.insert(u"type"_s, u"5"_s);
            putOrders(params, u"order_num"_s, groupOf(groups, 0), false);
            putGifts(params, u"refund_bar_code"_s, u"refund_bar_count"_s, groupOf(groups, 10));
            // Type 5 sends group 0's orders plus groups 10 and 11, the two groups a gift is sorted
            // into on the Chargeback tab.
            putGifts(params, u"in_bar_code"_s, u"in_bar_count"_s, groupOf(groups, 11));
            break;
        default:
            commit.kind = Kind::Announce;
            // The announce commit sends only the selected orders of group 1, and no "type" key.
            putOrders(params, u"order_num"_s, groupOf(groups, 1), true);
            putGifts(params, u"bar_code"_s, u"bar_count"_s, groupOf(groups, 2));
            break;
    }
    return commit;
}

OVBaseReq::RedeemCommit HLRedeemCommitRequest::onceRedeemParams(quint64 listType,
                                                                const HLRedeemOrderItem &order,
                                                                const QString &ticketNum,
                                                                const QString &fairIds) {
    // There is no range check here. Type 3 sends type "2" and every other value sends "1", the
    // same codes commitParams gives tabs 3 and 0. fair_id is always sent.
    return {Kind::Exchange,
            {{u"fair_id"_s, fairIds},
             {u"num"_s, ticketNum},
             {u"type"_s, listType == 3 ? u"2"_s : u"1"_s},
             {u"order_num"_s, order.orderNum}}};
}
