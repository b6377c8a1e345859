// What the redemption screen makes of a code: by its length and digits, the mode, the tab and what the
// list on show holds.
#include "gifts/HLRedeemCodeDispatch.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Action = HLRedeemCodeDispatch::Action;
using State = HLRedeemCodeDispatch::State;

namespace {

// Each code has the form of one kind: 12 and 18 digits for tickets, 11 digits starting 13 for a
// phone, 11 digits starting 10 for an order and 10 digits for a gift.
const QString kTicket12 = u"202410120001"_s;
const QString kTicket18 = u"202410120001000018"_s;
const QString kPhone = u"13912345678"_s;
const QString kOrder = u"10241012001"_s;
const QString kGift = u"6901234501"_s;
const QString kWrong = u"请输入正确的门票/订单/礼品编码"_s;
const QString kNoTicket = u"请先录入门票编号"_s;

// Expected decisions: a message carries the text to show, a lookup action carries no text.
HLRedeemCodeDispatch message(const QString &text) {
    return {Action::Message, text};
}
HLRedeemCodeDispatch action(Action a) {
    return {a, {}};
}

// A state for one of the tabs 0 to 5. ticket says a ticket is entered, and giftInput is true in
// the cases below where an order is already entered.
State tab(quint64 type, bool ticket, bool giftInput = false) {
    return {.announce = false, .listType = type, .ticketInputed = ticket, .enableGiftInput = giftInput};
}
// Announce mode is list type 6, where only the number of listed orders matters.
State announce(int orders) {
    return {.announce = true, .listType = 6, .listOrderCount = orders};
}

TEST(RedeemCodeDispatch, CodesOfTheWrongFormAreRefusedWhateverTheState) {
    // Empty, 14 digits, a letter, a trailing space, 3 digits and full-width digits all fail. With
    // a line break added, 690123450 plus the break has ten characters like a gift code, but its
    // last is no digit, so it is refused too.
    for (const QString &code :
         {QString(), u"12345678901234"_s, u"690123450A"_s, u"1391234567 "_s, u"123"_s,
          u"１３９１２３４５６７８"_s,
          // a scanner's line break is part of the code, not its end
          u"690123450\n"_s, u"20241012000\n"_s, u"1391234567\n"_s, u"2024101200\r\n"_s}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(HLRedeemCodeDispatch::decide(code, announce(3)), message(kWrong));
        // Every tab 0 to 5 is tried with a ticket and gift input on, the state that lets most
        // codes through, and each still refuses.
        for (quint64 type = 0; type < 6; ++type)
            EXPECT_EQ(HLRedeemCodeDispatch::decide(code, tab(type, true, true)), message(kWrong));
    }
}

TEST(RedeemCodeDispatch, AnnounceModeTakesOnlyGiftsOnceOrdersAreListed) {
    // Once orders are listed, tickets, phones and order numbers are all turned away with a request
    // for a gift.
    for (const QString &code : {kTicket12, kTicket18, kPhone, kOrder})
        EXPECT_EQ(HLRedeemCodeDispatch::decide(code, announce(2)), message(u"请录入礼品"_s))
            << code.toStdString();
    // A gift needs at least one listed order: with 0 it is refused, with 1 it is looked up.
    EXPECT_EQ(HLRedeemCodeDispatch::decide(kGift, announce(0)), message(u"请先录入订单信息"_s));
    EXPECT_EQ(HLRedeemCodeDispatch::decide(kGift, announce(1)), action(Action::GiftLookup));
}

TEST(RedeemCodeDispatch, EachTabByTicketAndOrderState) {
    const struct {
        const char *name;
        QString code;
        State state;
        HLRedeemCodeDispatch expected;
    } cases[] = {
        // Tickets and phone numbers are looked up on every tab, with or without a ticket.
        {"12 digits on 兑奖", kTicket12, tab(0, false), action(Action::TicketLookup)},
        {"18 digits on 换奖 with a ticket", kTicket18, tab(2, true), action(Action::TicketLookup)},
        {"phone on 退奖", kPhone, tab(1, false), action(Action::PhoneLookup)},
        {"phone on 退单 with a ticket", kPhone, tab(5, true, true), action(Action::PhoneLookup)},
        // Order numbers need a ticket, and 换奖 takes none.
        {"order without ticket on 兑奖", kOrder, tab(0, false), message(kNoTicket)},
        {"order without ticket on 换欠条", kOrder, tab(4, false), message(kNoTicket)},
        {"order without ticket on 换奖", kOrder, tab(2, false), message(kNoTicket)},
        {"order on 兑奖", kOrder, tab(0, true), action(Action::OrderLookup)},
        {"order on 退奖", kOrder, tab(1, true), action(Action::OrderLookup)},
        {"order on 换奖", kOrder, tab(2, true), message(u"请录入礼品编号"_s)},
        // Gifts need a ticket, and on 兑奖, 欠条 and 退单 an order first.
        {"gift without ticket on 退奖", kGift, tab(1, false), message(kNoTicket)},
        {"gift on 兑奖 before an order", kGift, tab(0, true, false), message(u"请先录入订单编号"_s)},
        {"gift on 欠条 before an order", kGift, tab(3, true, false), message(u"请先录入订单编号"_s)},
        {"gift on 兑奖 after an order", kGift, tab(0, true, true), action(Action::GiftLookup)},
        {"gift on 退奖", kGift, tab(1, true, true), action(Action::GiftLookup)},
        {"gift on 换奖", kGift, tab(2, true, true), action(Action::GiftLookup)},
    };
    // Each case is traced by its name so a failing row can be found.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HLRedeemCodeDispatch::decide(c.code, c.state), c.expected);
    }
}

TEST(RedeemCodeDispatch, ElevenDigitsAreAPhoneNumberOnlyFrom13To19) {
    for (int second = 0; second <= 9; ++second) {
        // Builds eleven digits from 1, then second, then 912345678. Second 2 gives 12912345678, an
        // order, and second 3 gives 13912345678, a phone.
        const QString code = u"1"_s + QString::number(second) + u"912345678"_s;
        const Action expected = second >= 3 ? Action::PhoneLookup : Action::OrderLookup;
        EXPECT_EQ(HLRedeemCodeDispatch::decide(code, tab(0, true)).action, expected) << code.toStdString();
    }
    // A leading 2 makes these eleven digits an order number.
    EXPECT_EQ(HLRedeemCodeDispatch::decide(u"23912345678"_s, tab(0, true)).action, Action::OrderLookup);
}

}  // namespace
