// The commit of each tab as the list builds it: which keys go, from which group, in which order.
#include "RedeemFixture.h"

#include "gifts/HLRedeemCommitRequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using redeemtest::gift;
using redeemtest::order;

namespace {

using Groups = QList<HLRedeemGroupRef>;

// A group of the given type holding one order per number, in the order given.
HLRedeemGroupRef orders(quint64 type, const QStringList &numbers) {
    auto group = HLRedeemGroupItem::factoryGroup(type);
    for (const QString &number : numbers) group->addOrderItem(order(number));
    return group;
}

// Each code once per mention: "X", "X", "Y" gives X twice and Y once.
HLRedeemGroupRef gifts(quint64 type, const QStringList &codes) {
    auto group = HLRedeemGroupItem::factoryGroup(type);
    for (const QString &code : codes) group->addGiftItem(gift(code));
    return group;
}

// Builds the expected parameters, all string values, to compare with what was sent.
QVariantMap params(std::initializer_list<std::pair<QString, QString>> values) {
    QVariantMap map;
    for (const auto &[key, value] : values) map.insert(key, value);
    return map;
}

// The commit as the server receives it: its lists under the method of its kind.
QVariantMap sent(const OVBaseReq::RedeemCommit &commit) {
    using Kind = OVBaseReq::RedeemCommit::Kind;
    // Kind Exchange maps to the exchange method, Refund to the refund method and any other kind to
    // the announce method.
    QVariantMap params = commit.paramer;
    params.insert(u"method"_s, commit.kind == Kind::Exchange ? redeemtest::kExchange
                               : commit.kind == Kind::Refund ? redeemtest::kRefund
                                                             : redeemtest::kAnnounce);
    return params;
}

// Each row gives a tab's list type and groups, and the whole parameter map expected, method
// included.
TEST(RedeemCommitRequest, EachTabSendsItsMethodTypeAndLists) {
    // The fair ids go through as one comma-joined string, unchanged.
    const QString fair = u"12,15"_s;
    const QString num = u"T1"_s;
    const QString exchange = redeemtest::kExchange;
    const QString refund = redeemtest::kRefund;
    auto announceOrders = orders(1, {u"A"_s, u"B"_s, u"C"_s});
    // Only the first and third orders are selected, so the announce commit should list A and C.
    announceOrders->orders[0]->isSelected = true;
    announceOrders->orders[2]->isSelected = true;

    // Duplicates collapse into counts in first-seen order: gifts X, X, Y go as bar_code X,Y and
    // bar_count 2,1. An empty group sends no keys for it. On 退奖 an order sends only order_num;
    // otherwise R and S handed back, with R in the next group, send just R once. 揭奖 sends only
    // selected orders and carries no fair_id or type. 换欠条 with both groups empty still sends its
    // type.
    const struct {
        const char *name;
        quint64 listType;
        Groups groups;
        QVariantMap expected;
    } cases[] = {
        {"兑奖",
         0,
         {orders(0, {u"A"_s, u"B"_s}), gifts(2, {u"X"_s, u"X"_s, u"Y"_s})},
         params({{u"method"_s, exchange},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"1"_s},
                 {u"order_num"_s, u"A,B"_s},
                 {u"bar_code"_s, u"X,Y"_s},
                 {u"bar_count"_s, u"2,1"_s}})},
        {"欠条",
         3,
         {orders(0, {u"A"_s, u"B"_s}), gifts(2, {u"X"_s, u"X"_s, u"Y"_s})},
         params({{u"method"_s, exchange},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"2"_s},
                 {u"order_num"_s, u"A,B"_s},
                 {u"bar_code"_s, u"X,Y"_s},
                 {u"bar_count"_s, u"2,1"_s}})},
        {"兑奖 without gifts",
         0,
         {orders(0, {u"A"_s}), gifts(2, {})},
         params({{u"method"_s, exchange},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"1"_s},
                 {u"order_num"_s, u"A"_s}})},
        {"退奖 with handed-back gifts only",
         1,
         {gifts(3, {u"R"_s, u"S"_s}), gifts(4, {u"R"_s}), orders(5, {})},
         params({{u"method"_s, refund},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"3"_s},
                 {u"refund_bar_code"_s, u"R"_s},
                 {u"refund_bar_count"_s, u"1"_s}})},
        {"退奖 with an order too",
         1,
         {gifts(3, {u"R"_s}), gifts(4, {}), orders(5, {u"A"_s})},
         params({{u"method"_s, refund},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"3"_s},
                 {u"order_num"_s, u"A"_s}})},
        {"换奖",
         2,
         {gifts(6, {u"X"_s, u"X"_s}), gifts(7, {u"Y"_s, u"Z"_s})},
         params({{u"method"_s, refund},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"4"_s},
                 {u"refund_bar_code"_s, u"X"_s},
                 {u"refund_bar_count"_s, u"2"_s},
                 {u"in_bar_code"_s, u"Y,Z"_s},
                 {u"in_bar_count"_s, u"1,1"_s}})},
        {"换欠条 with both groups empty",
         4,
         {gifts(8, {}), orders(9, {})},
         params({{u"method"_s, refund}, {u"fair_id"_s, fair}, {u"num"_s, num}, {u"type"_s, u"2"_s}})},
        {"换欠条",
         4,
         {gifts(8, {u"I"_s}), orders(9, {u"A"_s})},
         params({{u"method"_s, refund},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"2"_s},
                 {u"order_num"_s, u"A"_s},
                 {u"in_bar_code"_s, u"I"_s},
                 {u"in_bar_count"_s, u"1"_s}})},
        {"退单",
         5,
         {orders(0, {u"A"_s}), gifts(10, {u"O"_s}), gifts(11, {u"N"_s, u"N"_s})},
         params({{u"method"_s, refund},
                 {u"fair_id"_s, fair},
                 {u"num"_s, num},
                 {u"type"_s, u"5"_s},
                 {u"order_num"_s, u"A"_s},
                 {u"refund_bar_code"_s, u"O"_s},
                 {u"refund_bar_count"_s, u"1"_s},
                 {u"in_bar_code"_s, u"N"_s},
                 {u"in_bar_count"_s, u"2"_s}})},
        {"揭奖 with the first and third chosen",
         6,
         {announceOrders, gifts(2, {u"X"_s})},
         params({{u"method"_s, redeemtest::kAnnounce},
                 {u"num"_s, num},
                 {u"order_num"_s, u"A,C"_s},
                 {u"bar_code"_s, u"X"_s},
                 {u"bar_count"_s, u"1"_s}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The ticket number and fair ids are passed the same for every tab.
        const auto built = HLRedeemCommitRequest::commitParams(c.listType, c.groups, num, fair);
        ASSERT_TRUE(built);
        EXPECT_EQ(sent(*built), c.expected);
    }
    // List type 7 has no commit, so nothing is built.
    EXPECT_FALSE(HLRedeemCommitRequest::commitParams(7, {}, num, fair));
}

TEST(RedeemCommitRequest, TheSingleOrderExchangeSaysIOUOnlyOnTheIOUTab) {
    // A single order redeemed on any of these tabs goes to the exchange method with its number.
    // type is 2 only on tab 3, 欠条, and 1 on the rest.
    for (quint64 listType : {0, 1, 3, 4, 5}) {
        const OVBaseReq::RedeemCommit commit =
            HLRedeemCommitRequest::onceRedeemParams(listType, *order(u"A7"_s), u"T1"_s, u"12"_s);
        EXPECT_EQ(sent(commit), params({{u"method"_s, redeemtest::kExchange},
                                {u"fair_id"_s, u"12"_s},
                                {u"num"_s, u"T1"_s},
                                {u"type"_s, listType == 3 ? u"2"_s : u"1"_s},
                                {u"order_num"_s, u"A7"_s}}))
            << listType;
    }
}

}  // namespace
