// The redemption screen's look-ups and prompts against the fake organiser server: what each call
// sends, what each reply puts into the list on show, and what the staff member is asked on the way.
#include "RedeemScreenFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "gifts/HLInputAlertController.h"
#include "gifts/HLRedeemCommitAlerts.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemBrandListItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHUD.h"
#include "support/SentRequests.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace redeemscreen;

namespace {

// The three prompts the tests wait for. asked() only counts one of them while an alert view is
// actually up, so text left on the screen behind it does not match.
const QString kCreateQuestion = u"未找到该手机号的门票，是否为该手机号创建门票？"_s;
const QString kReplaceQuestion = u"切换会清空当前已有数据，您确认切换？"_s;
const QString kDuplicateQuestion = u"该礼品已有，您是继续录入还是误扫？"_s;

// Each helper counts the fake server's calls to one endpoint before acting. It then waits for
// exactly one more call and for a visible change in the list, so it also works after earlier
// look-ups in the same test.
class RedeemLookups : public RedeemScreenFixture {
protected:
    // open() already lands on tab 0, so only a higher index needs a tab switch; noteState and
    // notes go straight through to open().
    void openOnTab(int index, int noteState = 0, const QJsonArray &notes = {}) {
        open(noteState, notes);
        if (index > 0) tab(index);
    }
    // Because ASSERT_TRUE in a void helper only returns from the helper, callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test. The order counts as entered once listOrderCount
    // rises above its earlier value.
    void enterOrder(const QString &number = kOrder) {
        const int before = server.count(kOrderInfo);
        const int listed = list()->listOrderCount();
        type(number);
        ASSERT_TRUE(answered(kOrderInfo, before + 1, [&] { return list()->listOrderCount() > listed; }));
    }
    // A gift new to the list on 兑奖.
    void enterGift(const QString &code = kGift) {
        // Waits for one more gift look-up and for group 2 to hold at least one piece. That wait
        // proves a new gift only when the group was empty before the call.
        const int before = server.count(kGiftInfo);
        type(code);
        ASSERT_TRUE(answered(kGiftInfo, before + 1, [&] { return pieces(list(), 2) > 0; }));
    }
    // Marked nodiscard so every caller has to check the wait's result.
    [[nodiscard]] bool asked(const QString &question) {
        return waitFor([&] { return OVAlertView::currentAlertView() && ui.showsText(question); });
    }
};

// Runs the ticket look-up on each of tabs 0 to 5. The number and the fair ids "12,15" are sent
// every time. gifts_delivery is "1" on tabs 1 and 5 only, and the IOU list is fetched on tab 4
// only.
TEST_F(RedeemLookups, TheTicketLookUpAsksForRedeemedGiftsOnlyOnReturnAndCancelledOrders) {
    // The IOU row carries a readable count of "1", so the tab-4 pass still ends with the ticket
    // entered; rows without a readable count are dropped, as a later test shows.
    QJsonObject iou = giftJson();
    iou.insert(u"gifts_count"_s, u"1"_s);
    server.reply(kIOUGifts, orvotest::ok(QJsonArray{iou}));
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        // Clearing per pass lets each pass expect exactly one ticket look-up.
        server.clearRequests();
        openOnTab(index);
        type(kTicket);
        ASSERT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
        const orvotest::RecordedRequest sent = server.last(kFindTicket);
        EXPECT_EQ(sent.params.value(u"num"_s), kTicket);
        EXPECT_EQ(sent.params.value(u"fair_id"_s), u"12,15"_s);
        // For example, index 1 expects "1" and index 2 expects "0".
        EXPECT_EQ(sent.params.value(u"gifts_delivery"_s), index == 1 || index == 5 ? u"1"_s : u"0"_s);
        EXPECT_EQ(server.count(kIOUGifts), index == 4 ? 1 : 0);
        EXPECT_EQ(screen->currentTicketItem()->ticketNum, kTicket);
        // Leaves the screen and lets the pop finish, so the next pass opens a fresh one.
        navigation().popViewController(false);
        settle(1);
    }
}

// Three ways for the look-up to fail. The two refusals show the server's own message as the
// notice; a dropped reply shows the timeout text.
TEST_F(RedeemLookups, AFailedOrLostLookUpShowsWhyAndReArms) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        QString shown;
    } cases[] = {
        {"refused", orvotest::FakeReply::json(orvotest::failure(1, u"未找到该门票"_s)), u"未找到该门票"_s},
        {"unknown phone on 退奖", orvotest::FakeReply::json(orvotest::failure(2, u"未找到该手机号的门票"_s)),
         u"未找到该手机号的门票"_s},
        {"no answer", orvotest::FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The failing reply is set before the screen opens, so the first look-up already gets it.
        server.reply(kFindTicket, c.reply);
        openOnTab(1);
        // Goes through the scanner path, whose delay lock is checked below: off at once, back on
        // after a little over two seconds.
        ASSERT_TRUE(scan(kPhone));
        ASSERT_TRUE(answered(kFindTicket, 1, [&] { return notice() == c.shown; }));
        EXPECT_FALSE(list()->ticketInputed());
        EXPECT_FALSE(OVAlertView::currentAlertView() && ui.showsText(kCreateQuestion));
        EXPECT_FALSE(screen->enalbeScanRusultForDelay());
        settle(2.1);
        EXPECT_TRUE(screen->enalbeScanRusultForDelay()) << "re-armed";
        // A code-2 refusal on tab 1 only shows the notice; it never leads to a phone-to-ticket
        // call.
        EXPECT_TRUE(orvotest::nothingSent(server, kPhoneToTicket));
        navigation().popViewController(false);
        settle(1);
    }
}

// On tabs 0 and 3 a code-2 refusal for a phone asks whether to create a ticket, and 创建 makes the
// phone-to-ticket call. Of these cases, only tab 0 with note state 1 and a non-empty note list
// brings up the note card afterwards.
TEST_F(RedeemLookups, AnUnknownPhoneAsksBeforeATicketIsMadeForIt) {
    server.reply(kFindTicket, orvotest::failure(2, u"未找到该手机号的门票"_s));
    server.reply(kPhoneToTicket, orvotest::ok(ticketJson(u"202410120009"_s)));
    const QJsonArray notes{u"朋友介绍"_s, u"电视广告"_s};
    const struct {
        const char *name;
        int tab;
        int noteState;
        QJsonArray notes;
        bool card;
    } cases[] = {
        {"兑奖, notes asked", 0, 1, notes, true},
        {"欠条, notes off", 3, 0, notes, false},
        {"兑奖, note state 1 but no notes", 0, 1, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        openOnTab(c.tab, c.noteState, c.notes);
        type(kPhone);
        ASSERT_TRUE(asked(kCreateQuestion));
        EXPECT_TRUE(ui.showsText(u"提示"_s));
        // The look-up's HUD is already gone when the question appears.
        EXPECT_EQ(ui.hudText(screen->view()), QString()) << "the HUD went first";
        ui.snapshot(u"redeem_create_ticket_question"_s);
        ui.tap(u"创建"_s);
        ASSERT_TRUE(answered(kPhoneToTicket, 1, [&] { return list()->ticketInputed(); }));
        const orvotest::RecordedRequest sent = server.last(kPhoneToTicket);
        EXPECT_EQ(sent.params.value(u"mobile"_s), kPhone);
        EXPECT_EQ(sent.params.value(u"fair_id"_s), u"12,15"_s);
        EXPECT_EQ(list()->ticketItem->ticketNum, u"202410120009"_s);
        // Gives the note card time to be presented before checking for it.
        settle(0.5);
        auto *card = presented<HLInputAlertController>();
        // Whether the card exists must match the case.
        EXPECT_EQ(card != nullptr, c.card);
        if (card) {
            EXPECT_EQ(card->duijiangNoteList, (QStringList{u"朋友介绍"_s, u"电视广告"_s}));
            EXPECT_EQ(card->ticketNum, u"202410120009"_s);
            EXPECT_EQ(card->fairIds, u"12,15"_s);
            ui.snapshot(u"redeem_note_card"_s);
            // Dismisses the card so the pop below reaches the screen.
            card->dismissViewController(false);
            settle(0.5);
        }
        navigation().popViewController(false);
        settle(1);
    }
}

// Cancelling the create question keeps the ticket already shown and sends no phone-to-ticket call.
// The scan lock still re-arms after about two seconds.
TEST_F(RedeemLookups, CancellingTheTicketQuestionKeepsTheTicketShownAndSendsNothingMore) {
    openOnTab(0);
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    // Set only after enterTicket, so the first ticket was looked up with the fixture's usual
    // reply.
    server.reply(kFindTicket, orvotest::failure(2, u"未找到该手机号的门票"_s));
    ASSERT_TRUE(scan(u"13987654321"_s));
    ASSERT_TRUE(asked(kCreateQuestion));
    ui.tap(u"取消"_s);
    settle(0.5);
    EXPECT_EQ(list()->ticketItem->ticketNum, kTicket);
    EXPECT_FALSE(screen->enalbeScanRusultForDelay());
    settle(2.1);
    EXPECT_TRUE(screen->enalbeScanRusultForDelay()) << "取消 re-arms";
    EXPECT_TRUE(orvotest::nothingSent(server, kPhoneToTicket));
}

// Once the list holds an entry, a second ticket asks before replacing it. 取消 sends no look-up and
// keeps everything. 确定 looks the ticket up and then empties group 0.
TEST_F(RedeemLookups, ASecondTicketAfterEntriesAsksBeforeTheListIsEmptied) {
    openOnTab(0);
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    ASSERT_NO_FATAL_FAILURE(enterOrder());
    ASSERT_EQ(entries(list(), 0), 1);
    server.reply(kFindTicket, orvotest::ok(ticketJson(kTicket2)));
    // Counts the first ticket's look-up, so "before" shows whether the second ticket was looked up
    // at all.
    const int before = server.count(kFindTicket);
    type(kTicket2);
    ASSERT_TRUE(asked(kReplaceQuestion));
    ui.tap(u"取消"_s);
    settle(0.5);
    // The question comes before any look-up, so cancelling leaves the call count unchanged.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFindTicket, before)) << "nothing looked up";
    EXPECT_EQ(list()->ticketItem->ticketNum, kTicket);
    EXPECT_EQ(entries(list(), 0), 1);

    // Waits out the re-arm delay before the same number is entered again.
    settle(2.1);
    type(kTicket2);
    ASSERT_TRUE(asked(kReplaceQuestion));
    ui.tap(u"确定"_s);
    ASSERT_TRUE(answered(kFindTicket, before + 1, [&] { return list()->ticketItem->ticketNum == kTicket2; }));
    EXPECT_EQ(entries(list(), 0), 0);
}

// Three owed rows with counts 2, 1 and 3 become three entries in group 8, in the same order. An
// empty reply instead shows the no-IOU notice and leaves no ticket entered.
TEST_F(RedeemLookups, IOUGiftsComeWithTheirOwedCountsOrNothingIsShown) {
    server.reply(kIOUGifts, orvotest::ok(QJsonArray{
                                QJsonObject{{"bar_code", "6901234511"}, {"gift_name", "电饭煲"}, {"gifts_count", "2"}},
                                QJsonObject{{"bar_code", "6901234512"}, {"gift_name", "空气炸锅"}, {"gifts_count", "1"}},
                                QJsonObject{{"bar_code", "6901234513"}, {"gift_name", "收纳箱"}, {"gifts_count", "3"}}}));
    openOnTab(4);
    type(kTicket);
    ASSERT_TRUE(answered(kIOUGifts, 1, [&] { return entries(list(), 8) == 3; }));
    EXPECT_EQ(server.last(kIOUGifts).params.value(u"num"_s), kTicket);
    EXPECT_EQ(server.last(kIOUGifts).params.value(u"fair_id"_s), u"12,15"_s);
    EXPECT_TRUE(list()->ticketInputed());
    QList<int> counts;
    // Reads the counts from group 8 only, in list order.
    for (const HLRedeemGroupRef &group : list()->dataList)
        if (group->groupType == 8)
            for (const HLRedeemGiftRef &gift : group->gifts) counts.append(gift->currentCount);
    EXPECT_EQ(counts, (QList<int>{2, 1, 3}));
    ui.snapshot(u"redeem_change_iou"_s);
    navigation().popViewController(false);
    settle(1);

    // Same ticket and tab, but the server now owes nothing.
    server.reply(kIOUGifts, orvotest::ok(QJsonArray()));
    openOnTab(4);
    type(kTicket);
    // This is the second IOU call of the test, hence the count of 2.
    ASSERT_TRUE(answered(kIOUGifts, 2, [&] { return notice() == u"暂无欠条信息"_s; }));
    EXPECT_FALSE(list()->ticketInputed());
}

// An owed count the screen cannot read is never listed, so it can never be committed as "0", "-2" or a
// count the server did not give; when no row is left the ticket reads as one without IOUs.
TEST_F(RedeemLookups, IOUGiftsWithoutAReadableCountAreLeftOut) {
    // Covers a missing key, zero, negatives as string and number, non-numeric strings, fractions,
    // an empty string, values past the 32-bit range and JSON null. For example, 99999999999 is
    // larger than 2147483647.
    const QJsonValue unreadable[] = {
        QJsonValue(), u"0"_s,           u"-2"_s,          -2,
        u"abc"_s,     u"3abc"_s,        u"2.5"_s,         2.5,
        u""_s,        u"99999999999"_s, QJsonValue(1e30), QJsonValue(QJsonValue::Null)};
    QJsonArray rows;
    // Each row gets a distinct bar code; i = 0 gives "6901234520" and i = 11 gives "6901234531".
    for (int i = 0; i < int(std::size(unreadable)); ++i) {
        QJsonObject row{{"bar_code", u"69012345%1"_s.arg(20 + i)}, {"gift_name", u"礼品%1"_s.arg(i)}};
        // The undefined QJsonValue leaves the key out, while QJsonValue::Null is inserted as an
        // explicit JSON null.
        if (!unreadable[i].isUndefined()) row.insert(u"gifts_count"_s, unreadable[i]);
        rows.append(row);
    }
    server.reply(kIOUGifts, orvotest::ok(rows));
    openOnTab(4);
    type(kTicket);
    // With every row dropped, the result reads the same as an empty reply.
    ASSERT_TRUE(answered(kIOUGifts, 1, [&] { return notice() == u"暂无欠条信息"_s; }));
    EXPECT_FALSE(list()->ticketInputed());
    EXPECT_EQ(entries(list(), 8), 0);
    navigation().popViewController(false);
    settle(1);

    // One readable row, sent as the number 2, is added after the twelve unreadable ones. It must
    // be the only entry.
    rows.append(QJsonObject{{"bar_code", "6901234511"}, {"gift_name", "电饭煲"}, {"gifts_count", 2}});
    server.reply(kIOUGifts, orvotest::ok(rows));
    openOnTab(4);
    type(kTicket);
    ASSERT_TRUE(answered(kIOUGifts, 2, [&] { return entries(list(), 8) == 1; }));
    EXPECT_TRUE(list()->ticketInputed());
    // Checks that the single group-8 gift is that row, with its count intact.
    for (const HLRedeemGroupRef &group : list()->dataList)
        if (group->groupType == 8)
            for (const HLRedeemGiftRef &gift : group->gifts) {
                EXPECT_EQ(gift->giftCode, u"6901234511"_s);
                EXPECT_EQ(gift->currentCount, 2);
            }
}

// The redemption's questions belong to its screen: a new root (a sign-out, a sign-in elsewhere) takes them
// away with the old one, and nothing of them stays over the new root.
TEST_F(RedeemLookups, ANewRootTakesTheOpenQuestionAway) {
    // The create question is reached through an unknown phone, and the duplicate question by
    // entering an already listed gift a second time.
    for (const QString &question : {kCreateQuestion, kDuplicateQuestion}) {
        SCOPED_TRACE(question.toStdString());
        openOnTab(0);
        if (question == kDuplicateQuestion) {
            ASSERT_NO_FATAL_FAILURE(enterTicket());
            ASSERT_NO_FATAL_FAILURE(enterOrder());
            ASSERT_NO_FATAL_FAILURE(enterGift());
            // Waits out the scan delay before the same gift is entered again.
            settle(2.1);
            type(kGift);
        } else {
            server.reply(kFindTicket, orvotest::failure(2, u"未找到该手机号的门票"_s));
            type(kPhone);
        }
        ASSERT_TRUE(asked(question));
        // Showing a plain view controller replaces the root while the question is still open.
        show(new platform::ViewController);
        settle(1);
        EXPECT_FALSE(ui.showsText(question));
        EXPECT_FALSE(OVAlertView::currentAlertView() && OVAlertView::currentAlertView()->isVisible());
        // Puts the ticket reply back to success so the next pass's enterTicket can succeed after
        // this pass's refusal.
        server.reply(kFindTicket, orvotest::ok(ticketJson()));
    }
}

// Runs both answers to the duplicate question. 继续录入 adds a second piece and 取消 keeps one. Either
// way the spinner and the notice go and scanning re-arms.
TEST_F(RedeemLookups, AGiftAlreadyListedAsksWhetherItIsASecondPiece) {
    for (const bool more : {true, false}) {
        SCOPED_TRACE(more ? "继续录入" : "取消");
        openOnTab(0);
        ASSERT_NO_FATAL_FAILURE(enterTicket());
        ASSERT_NO_FATAL_FAILURE(enterOrder());
        ASSERT_NO_FATAL_FAILURE(enterGift());
        ASSERT_EQ(pieces(list(), 2), 1);
        EXPECT_EQ(server.last(kGiftInfo).params.value(u"bar_code"_s), kGift);
        settle(2.1);
        type(kGift);
        ASSERT_TRUE(asked(kDuplicateQuestion));
        ui.snapshot(u"redeem_duplicate_gift"_s);
        settle(0.5);
        // Held in a QPointer because the HUD may be deleted once hidden; a null pointer counts as
        // finished below.
        const QPointer<platform::ProgressHUD> spinner = platform::ProgressHUD::HUDForView(screen->view());
        EXPECT_TRUE(spinner && spinner->isWaiting()) << "the spinner stays up behind the question";
        ui.tap(more ? u"继续录入"_s : u"取消"_s);
        settle(0.5);
        EXPECT_EQ(pieces(list(), 2), more ? 2 : 1);
        EXPECT_TRUE(!spinner || spinner->isFinished()) << "either button takes it down";
        EXPECT_EQ(notice(), QString()) << "the HUD goes";
        settle(2.1);
        EXPECT_TRUE(screen->enalbeScanRusultForDelay());
        navigation().popViewController(false);
        settle(1);
    }
}

// On tabs 2 and 5 a scanned gift asks which kind it is. Each button puts the gift into the group
// named in its case, and closing puts it into none of them.
TEST_F(RedeemLookups, TheGiftKindButtonsPutTheGiftIntoTheirGroups) {
    const struct {
        const char *name;
        int tab;
        QString button;
        std::optional<quint64> group;
    } cases[] = {
        {"换奖 left", 2, u"需更换的礼品"_s, 6},
        {"换奖 right", 2, u"更换后的礼品"_s, 7},
        {"换奖 close", 2, QString(), std::nullopt},
        {"退单 left", 5, u"原礼品"_s, 10},
        {"退单 right", 5, u"新礼品"_s, 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openOnTab(c.tab);
        ASSERT_NO_FATAL_FAILURE(enterTicket());
        // On tab 5 the test lists an order before the gift is scanned.
        if (c.tab == 5) ASSERT_NO_FATAL_FAILURE(enterOrder());
        settle(2.1);
        type(kGift);
        // Expects the first gift look-up because the previous pass cleared the recorded requests
        // at its end.
        ASSERT_TRUE(answered(kGiftInfo, 1, [&] { return screen->currentAlert() != nullptr; }));
        settle(0.5);
        EXPECT_TRUE(ui.showsText(u"当前扫描的是不粘锅套装\n请选择礼品类别"_s));
        // Scanning stays locked while the kind alert is up and comes back once it closes.
        EXPECT_FALSE(screen->enalbeScanRusultForAlert());
        ui.snapshot(c.tab == 2 ? u"redeem_gift_kind_change"_s : u"redeem_gift_kind_chargeback"_s);
        if (c.button.isEmpty())
            screen->alertCancelClick();  // the close button's action
        else
            ui.tap(c.button);
        settle(0.5);
        EXPECT_TRUE(screen->enalbeScanRusultForAlert());
        EXPECT_FALSE(screen->currentAlert());
        // Checks all four kind groups, so a gift landing in the wrong one also fails.
        for (quint64 group : {6, 7, 10, 11})
            EXPECT_EQ(entries(list(), group), c.group == group ? 1 : 0) << group;
        settle(2.1);
        EXPECT_TRUE(screen->enalbeScanRusultForDelay());
        navigation().popViewController(false);
        settle(1);
        // Cleared at the end rather than the start, so the next pass counts gift look-ups from
        // zero.
        server.clearRequests();
    }
}

// An order with order_open 1 brings up the amounts alert each time it is entered, yet it is listed
// only once.
TEST_F(RedeemLookups, AnOpenOrderAsksForItsAmountsEvenWhenAlreadyListed) {
    server.reply(kOrderInfo, orvotest::ok(orderJson(kOrder, {{"order_open", 1}})));
    openOnTab(0);
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    type(kOrder);
    ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return screen->currentAlert() != nullptr; }));
    EXPECT_EQ(entries(list(), 0), 1);
    // Closes the amounts alert through the commit alerts, then waits out the scan delay before the
    // order is entered again.
    screen->commitAlerts().inputAlertCloseClick();
    settle(2.1);
    EXPECT_FALSE(screen->currentAlert());
    type(kOrder);
    ASSERT_TRUE(answered(kOrderInfo, 2, [&] { return screen->currentAlert() != nullptr; }));
    EXPECT_EQ(entries(list(), 0), 1) << "listed once";
    EXPECT_EQ(screen->currentOrderItem()->orderNum, kOrder);
}

// An order with order_type 1 and brand id "0" opens the brand list instead of being listed.
// Binding a brand sends set_unofficial_order, returns to the screen and lists the order under that
// brand.
TEST_F(RedeemLookups, AnUnofficialOrderEntersOnlyAfterItsBrandIsBound) {
    server.reply(kOrderInfo, orvotest::ok(orderJson(kOrder, {{"order_type", 1}, {"brand_id", "0"}, {"brand_name", ""}})));
    server.reply(kPrefix + u"jp_brandname"_s, orvotest::ok(QJsonArray()));
    server.reply(kPrefix + u"set_unofficial_order"_s, orvotest::ok());
    openOnTab(0);
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    type(kOrder);
    ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return top<HLRedeemBrandListController>() != nullptr; }));
    auto *brands = top<HLRedeemBrandListController>();
    EXPECT_EQ(brands->ticketNum, kTicket);
    EXPECT_EQ(brands->orderNum, kOrder);
    settle(1);
    // The brand list reply is empty, so the brand to bind is built by hand.
    HLRedeemBrandListItem brand;
    brand.brandId = u"408"_s;
    brand.brandName = u"方太厨电"_s;
    brands->reqForBind(brand);
    ASSERT_TRUE(waitFor([&] { return server.count(kPrefix + u"set_unofficial_order"_s) == 1; }));
    settle(0.1);
    // Settles inside each poll so the return animation can finish.
    ASSERT_TRUE(waitFor([&] {
        settle(0.2);
        return top<HLRedeemContainerController>() == screen;
    }));
    settle(1);
    ASSERT_EQ(entries(list(), 0), 1);
    EXPECT_EQ(list()->dataList.first()->orders.first()->brandName, u"方太厨电"_s);
    EXPECT_EQ(list()->dataList.first()->orders.first()->brandId, u"408"_s);
    EXPECT_TRUE(ui.showsText(u"方太厨电"_s));
}

// An empty brand id also opens the brand list. Going back from it without binding lists no order.
TEST_F(RedeemLookups, GoingBackFromTheBrandListLeavesTheOrderOut) {
    server.reply(kOrderInfo, orvotest::ok(orderJson(kOrder, {{"order_type", 1}, {"brand_id", ""}})));
    server.reply(kPrefix + u"jp_brandname"_s, orvotest::ok(QJsonArray()));
    openOnTab(0);
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    type(kOrder);
    ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return top<HLRedeemBrandListController>() != nullptr; }));
    settle(1);
    navigation().popViewController(false);
    settle(1);
    EXPECT_EQ(entries(list(), 0), 0);
}

// A look-up still out when the screen goes is cancelled with it: the connection is given up at once, and
// the reply the server sends later reaches nothing.
TEST_F(RedeemLookups, LeavingWithALookUpOutCancelsIt) {
    // Hold mode keeps the reply back until release() is called.
    server.reply(kFindTicket, orvotest::FakeReply::json(orvotest::ok(ticketJson()), orvotest::FakeReply::Mode::Hold));
    openOnTab(0);
    // The QPointer turns null once the screen is destroyed, which is how its departure is seen.
    QPointer<HLRedeemContainerController> gone = screen;
    type(kTicket);
    ASSERT_TRUE(waitFor([&] { return server.count(kFindTicket) == 1; }));
    navigation().popViewController(false);
    ASSERT_TRUE(waitFor([&] { return !gone; }));
    // An empty task list shows the request was cancelled, not merely ignored.
    EXPECT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); })) << "cancelled, not left to run";
    // The held reply is released only after the screen is gone; it must leave the home screen
    // without a HUD.
    server.release();
    settle(1);
    EXPECT_EQ(navigation().topViewController(), home);
    EXPECT_EQ(ui.hudText(home->view()), QString());
}

// On 揭奖 with no order listed, a scanned code reloads the announce list under a spinner and is then
// refused with a notice: the spinner comes down with the list's call, and the back button works again.
TEST_F(RedeemLookups, AnAnnounceCodeRefusedAfterTheListReloadsLeavesNoSpinner) {
    // Each code has its own refusal. Each is tried twice: once with the first list call answered
    // empty, once with it still held.
    const struct {
        QString code;
        QString refusal;
    } codes[] = {
        {kGift, u"请先录入订单信息"_s},
        {kTicket, u"请录入礼品"_s},
        {u"12345"_s, u"请输入正确的门票/订单/礼品编码"_s},
    };
    for (const auto &c : codes)
        for (const bool firstListAnswered : {true, false}) {
            SCOPED_TRACE(c.refusal.toStdString() + (firstListAnswered ? ", list empty" : ", list not yet answered"));
            server.clearRequests();
            server.reply(kAnnounceList, firstListAnswered ? orvotest::FakeReply::json(orvotest::ok(QJsonArray()))
                                                          : held(orvotest::ok(QJsonArray())));
            // Builds an Announce screen directly with a ticket number and an order number, instead
            // of going through open().
            home = show(new platform::ViewController);
            screen = new HLRedeemContainerController(HLRedeemContainerController::Announce,
                                                     {{u"num"_s, kTicket}, {u"order_num"_s, kOrder}});
            navigation().pushViewController(screen, false);
            settle(0.5);
            ASSERT_TRUE(waitFor([&] { return server.count(kAnnounceList) == 1; }));
            settle(0.5);

            // Holding the reload keeps its spinner up long enough to be inspected.
            server.reply(kAnnounceList, held(orvotest::ok(QJsonArray())));
            ASSERT_TRUE(scan(c.code));
            ASSERT_TRUE(waitFor([&] { return server.count(kAnnounceList) == 2; }));
            const QPointer<platform::ProgressHUD> spinner = platform::ProgressHUD::HUDForView(screen->view());
            ASSERT_TRUE(spinner && spinner->isWaiting()) << "the reload shows its spinner";

            server.release();
            ASSERT_TRUE(waitFor([&] { return notice() == c.refusal; }));
            EXPECT_TRUE(!spinner || spinner->isFinished()) << "the spinner ends with the list's call";
            settle(0.5);
            // Tapping back proves nothing left over still blocks the navigation bar.
            ui.tap(navigation().navigationBar()->backButton());
            settle(1);
            EXPECT_EQ(navigation().topViewController(), home) << "the back button takes the tap";
        }
}

// A code that came before the fairs waits for them and then for its own look-up under one spinner,
// never hidden and shown again between the two calls.
TEST_F(RedeemLookups, ACodeThatWaitsForTheFairsKeepsOneSpinnerIntoItsLookUp) {
    // The first fair list fails, so the screen shows that notice; settle(2) lets it clear.
    server.reply(kFairList, orvotest::failure(1, u"暂无活动"_s));
    server.reply(kFindTicket, held(orvotest::ok(ticketJson())));
    open(0, {}, false);
    ASSERT_TRUE(waitFor([&] { return notice() == u"暂无活动"_s; }));
    settle(2);

    // The second fair list is held and returns one fair with id 12.
    server.reply(kFairList, held(orvotest::ok(QJsonArray{QJsonObject{{"id", 12}}})));
    // A ticket scanned now has to wait for the fair list, which it asks for again.
    ASSERT_TRUE(scan(kTicket));
    ASSERT_TRUE(waitFor([&] { return server.count(kFairList) == 2; }));
    const QPointer<platform::ProgressHUD> spinner = platform::ProgressHUD::HUDForView(screen->view());
    ASSERT_TRUE(spinner && spinner->isWaiting());
    server.release();
    // Once the fairs are released, the ticket look-up is sent. The same HUD stays up, and it is
    // the only one on the view.
    ASSERT_TRUE(waitFor([&] { return server.count(kFindTicket) == 1; }));
    settle(platform::ProgressHUD::animationDuration);
    EXPECT_TRUE(spinner && !spinner->isFinished()) << "the fairs' answer leaves the spinner up";
    EXPECT_EQ(platform::ProgressHUD::HUDsForView(screen->view()).size(), 1);

    // Releases the held ticket look-up; only then does the spinner finish.
    server.release();
    ASSERT_TRUE(waitFor([&] { return list()->ticketInputed(); }));
    EXPECT_TRUE(!spinner || spinner->isFinished());
}

}  // namespace
