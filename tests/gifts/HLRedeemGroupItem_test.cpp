// The redemption records: what a reply fills in, how a group adds and removes its entries, and the
// titles and colours every group shows on every tab.
#include "RedeemFixture.h"

#include "gifts/HLRedeemGroupStyle.h"
#include "uikit/UIColor+HLHexString.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using redeemtest::gift;
using redeemtest::order;

namespace {

// The ticket is built from two gift JSON records through the fixture's helpers, and the ticket
// number, mobile and getCount "2" checked here are that helper's fixed values, so a change to the
// fixture must be mirrored in these expectations.
TEST(RedeemRecords, RepliesFillTheRecordsAndLocalFieldsStartAsTheListNeedsThem) {
    const HLRedeemTicketItem ticket = redeemtest::ticket(
        QJsonArray{redeemtest::giftJson(u"1000000001"_s), redeemtest::giftJson(u"1000000002"_s)});
    EXPECT_EQ(ticket.ticketNum, u"T20240501"_s);
    EXPECT_EQ(ticket.contactMobile, u"13800138000"_s);
    ASSERT_EQ(ticket.giftsDelivery.size(), 2);
    EXPECT_EQ(ticket.giftsDelivery.at(1).giftCode, u"1000000002"_s);
    EXPECT_EQ(ticket.giftsDelivery.at(0).getCount, u"2"_s);
    EXPECT_EQ(ticket.giftsDelivery.at(0).currentCount, 1) << "a mapped gift starts as one piece";

    // order() with a number alone leaves the reply keys order_open and new_order absent, so these
    // checks pin the values the local fields take when the reply says nothing.
    const HLRedeemOrderItem plain = *order(u"A1"_s);
    EXPECT_FALSE(plain.shouldDisplayAlert) << "no \"order_open\"";
    EXPECT_EQ(plain.isOrderInput, 0) << "no \"new_order\"";
    EXPECT_FALSE(plain.isSelected);

    // The extra keys mix string and number forms ("2" for is_exchange, 1 for order_type) to check
    // that either form is read: is_exchange "2" becomes orderStatus 2 and order_type 1 becomes
    // orderType 1, and with state "1" the test expects isJieJiangDone set.
    const HLRedeemOrderItem sent = *order(
        u"A2"_s, u"x"_s,
        {{"is_exchange", "2"}, {"order_type", 1}, {"order_open", "1"}, {"new_order", 1}, {"state", "1"}});
    EXPECT_EQ(sent.orderStatus, 2u);
    EXPECT_EQ(sent.orderType, 1u);
    EXPECT_TRUE(sent.shouldDisplayAlert);
    EXPECT_EQ(sent.isOrderInput, 1);
    EXPECT_TRUE(sent.isJieJiangDone);
    EXPECT_EQ(HLRedeemGiftItem().currentCount, 1) << "a gift the app makes starts as one piece too";
}

// Groups 0 and 5 are both order groups; an order number is kept once per group, so the second "A"
// in group 0 is refused even with a different brand, while group 5 still accepts its own "A".
TEST(RedeemGroup, OrdersAreKeptOnceByNumberPerGroup) {
    auto first = HLRedeemGroupItem::factoryGroup(0);
    auto other = HLRedeemGroupItem::factoryGroup(5);
    EXPECT_TRUE(first->isExpand);
    EXPECT_TRUE(first->addOrderItem(order(u"A"_s)));
    EXPECT_FALSE(first->addOrderItem(order(u"A"_s, u"another brand"_s)));
    EXPECT_EQ(first->count(), 1);
    EXPECT_TRUE(other->addOrderItem(order(u"A"_s))) << "the same number in another group";

    // Removal goes by the very record and not by number: a fresh order numbered "A" leaves the
    // count at 1, and only the reference taken from orders.first() removes the entry.
    const HLRedeemOrderRef listed = first->orders.first();
    first->removeOrderItem(order(u"A"_s));
    EXPECT_EQ(first->count(), 1) << "an order goes only as the very record listed";
    first->removeOrderItem(listed);
    EXPECT_EQ(first->count(), 0);
}

// Group 2 merges a repeated code into one entry: three adds of "X" give count() 1 with
// currentCount 3, and the style title counts entries, so it reads 礼品(1) and not 礼品(3).
TEST(RedeemGroup, AGiftCodeAddedAgainRaisesItsPiecesAndRemovalFollowsTheGroupsRule) {
    auto gifts = HLRedeemGroupItem::factoryGroup(2);
    for (int i = 0; i < 3; ++i) gifts->addGiftItem(gift(u"X"_s));
    ASSERT_EQ(gifts->count(), 1);
    EXPECT_EQ(gifts->gifts.first()->currentCount, 3);
    EXPECT_EQ(HLRedeemGroupStyle::forGroup(0, *gifts)->title, u"礼品(1)"_s) << "entries, not pieces";
    gifts->removeGiftItem(gifts->gifts.first());
    EXPECT_EQ(gifts->count(), 0) << "outside the IOU group one removal takes the whole entry";

    // In group 8 removal matches by gift code and takes one piece at a time: from 3 pieces two
    // removals with fresh "Y" records leave 2 and then 1 with the entry still listed, and only the
    // third empties the group.
    auto ious = HLRedeemGroupItem::factoryGroup(8);
    HLRedeemGiftRef owed = gift(u"Y"_s);
    owed->currentCount = 3;
    ious->addGiftItem(owed);
    for (int expected : {2, 1}) {
        ious->removeGiftItem(gift(u"Y"_s));
        ASSERT_EQ(ious->count(), 1);
        EXPECT_EQ(owed->currentCount, expected);
    }
    ious->removeGiftItem(gift(u"Z"_s));
    EXPECT_EQ(ious->count(), 1) << "an unknown code leaves the list";
    ious->removeGiftItem(gift(u"Y"_s));
    EXPECT_EQ(ious->count(), 0);
}

// Sweeps types 0 to 13 and expects isOrderType() only for 0, 1, 5 and 9; the style test below
// relies on this to decide whether a group gets orders or gifts.
TEST(RedeemGroup, OnlyTheFourOrderGroupsHoldOrders) {
    for (quint64 type = 0; type <= 13; ++type) {
        const bool orders = type == 0 || type == 1 || type == 5 || type == 9;
        EXPECT_EQ(HLRedeemGroupItem::factoryGroup(type)->isOrderType(), orders) << type;
    }
}

// Each case pairs a tab (listType) with one group it shows, so one group type can carry different
// titles on different tabs: group 2 reads 礼品 on tabs 0 and 3 but 揭奖礼品 on tab 6.
TEST(RedeemGroupStyle, EachTabNamesAndColoursItsGroups) {
    const struct {
        quint64 listType;
        quint64 groupType;
        QString title;
        QString color;
    } cases[] = {
        {0, 0, u"订单(2)"_s, u"#FF7800"_s},         {0, 2, u"礼品(2)"_s, u"#BB2D99"_s},
        {3, 0, u"订单(2)"_s, u"#FF7800"_s},         {3, 2, u"礼品(2)"_s, u"#BB2D99"_s},
        {1, 3, u"已兑礼品"_s, u"#06BC80"_s},        {1, 4, u"退奖礼品(2)"_s, u"#BB2D99"_s},
        {1, 5, u"退奖订单(2)"_s, u"#FF7800"_s},     {2, 6, u"需更换的礼品(2)"_s, u"#FF7800"_s},
        {2, 7, u"更换后的礼品(2)"_s, u"#BB2D99"_s}, {4, 8, u"欠条(2)"_s, u"#842DBB"_s},
        {4, 9, u"订单(2)"_s, u"#FF7800"_s},         {5, 0, u"订单(2)"_s, u"#FF7800"_s},
        {5, 10, u"原礼品(2)"_s, u"#BB2D99"_s},      {5, 11, u"新礼品(2)"_s, u"#3145E9"_s},
        {6, 1, u"订单(2)"_s, u"#FF7800"_s},         {6, 2, u"揭奖礼品(2)"_s, u"#BB2D99"_s},
    };
    // Order groups get two distinct orders, and gift groups get X once and Y twice, which merge
    // into two entries, so every counted title ends in (2); only group 3's 已兑礼品 shows no count.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " on tab " + std::to_string(c.listType));
        auto group = HLRedeemGroupItem::factoryGroup(c.groupType);
        if (group->isOrderType()) {
            group->addOrderItem(order(u"A"_s));
            group->addOrderItem(order(u"B"_s));
        } else {
            group->addGiftItem(gift(u"X"_s));
            group->addGiftItem(gift(u"Y"_s));
            group->addGiftItem(gift(u"Y"_s));
        }
        const auto style = HLRedeemGroupStyle::forGroup(c.listType, *group);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->title, c.title);
        // Colours are compared as colour values built from the hex string, not as text.
        EXPECT_EQ(style->color, colorWithHexString(c.color));
    }
    // Tab 7 lies past the tabs in the table, and forGroup is expected to give an empty result
    // there, even for order group 0.
    EXPECT_FALSE(HLRedeemGroupStyle::forGroup(7, *HLRedeemGroupItem::factoryGroup(0)));
}

}  // namespace
