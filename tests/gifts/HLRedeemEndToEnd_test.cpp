// A whole redemption as staff do it: codes shown to the camera (through the real decoder) or typed, the
// prompts answered, the commit, and on to the announcement and back.
#include "RedeemScreenFixture.h"

#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemBrandListItem.h"
#include "gifts/HLRedeemCommitView.h"
#include "platform/foundation/Logger.h"
#include "platform/ui/Button.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

using namespace Qt::StringLiterals;
using namespace redeemscreen;

namespace {

// SetUp answers this order as an open order and any other order number as an unofficial one with
// no brand.
const QString kOpenOrder = u"10241012001"_s;
const QString kUnofficial = u"10241012002"_s;
const QString kGift2 = u"6901234502"_s;

// Every line the app logs while it lives.
class ConsoleCapture {
public:
    // The sink writes into lines_ and is appended to the app's logger, so everything logged while
    // the capture lives ends up in text().
    ConsoleCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)) {
        platform::log::logger()->sinks().push_back(sink_);
    }
    // Removes the last sink, which is this one only if no other sink was appended after it;
    // captures must end in reverse order of creation.
    ~ConsoleCapture() { platform::log::logger()->sinks().pop_back(); }
    QString text() const { return QString::fromStdString(lines_.str()); }

private:
    // Declared before sink_, so it is constructed first and outlives the sink that writes into it.
    std::ostringstream lines_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

class RedeemEndToEnd : public RedeemScreenFixture {
protected:
    void SetUp() override {
        RedeemScreenFixture::SetUp();
        // Handlers choose the reply from the request parameters, so one test can look up several
        // orders and gifts with different outcomes.
        server.handle(kOrderInfo, [](const orvotest::RecordedRequest &request) {
            const QString number = request.params.value(u"num"_s);
            if (number == kOpenOrder) return orvotest::FakeReply::json(orvotest::ok(orderJson(number, {{"order_open", 1}})));
            return orvotest::FakeReply::json(orvotest::ok(
                orderJson(number, {{"order_type", 1}, {"brand_id", "0"}, {"brand_name", ""}})));
        });
        server.handle(kGiftInfo, [](const orvotest::RecordedRequest &request) {
            const QString code = request.params.value(u"bar_code"_s);
            return orvotest::FakeReply::json(
                orvotest::ok(giftJson(code, code == kGift ? u"不粘锅套装"_s : u"定制抱枕"_s)));
        });
        server.reply(kPrefix + u"set_order_price"_s, orvotest::ok());
        server.reply(kPrefix + u"jp_brandname"_s, orvotest::ok(QJsonArray()));
        server.reply(kPrefix + u"set_unofficial_order"_s, orvotest::ok());
        server.handle(kExchange, [](const orvotest::RecordedRequest &request) {
            // The report of a newly listed order carries no gifts; the commit asks for the announcement.
            const bool commit = request.params.contains(u"bar_code"_s);
            return orvotest::FakeReply::json(
                orvotest::ok(QJsonObject{{"announce_state", commit ? 1 : 0}}));
        });
        // Two orders for the announce list; the tests wait for list 6 to show both.
        server.reply(kAnnounceList, orvotest::ok(QJsonArray{orderJson(kOpenOrder), orderJson(kUnofficial)}));
    }
    // Counts the method first, so the wait needs one new request beyond those already made; false
    // also when the scan is not taken.
    [[nodiscard]] bool scanAndWait(const QString &code, const QString &method, const std::function<bool()> &shown) {
        const int before = server.count(method);
        if (!scan(code)) return false;
        return answered(method, before + 1, shown);
    }
};

TEST_F(RedeemEndToEnd, ATicketOrdersAndGiftsAreRedeemedAndAnnounced) {
    ConsoleCapture console;
    open();
    settle(0.5);

    ASSERT_TRUE(scanAndWait(kTicket, kFindTicket, [&] { return list()->ticketInputed(); }));
    EXPECT_TRUE(ui.showsText(u"王先生"_s)) << "the ticket panel";
    settle(2.1);

    // An open order: its amounts are asked.
    ASSERT_TRUE(scanAndWait(kOpenOrder, kOrderInfo, [&] { return screen->currentAlert() != nullptr; }));
    settle(0.5);
    EXPECT_EQ(server.last(kOrderInfo).params.value(u"fair_id"_s), u"12"_s) << "the ticket's fair";
    // Order amount unknown and paid amount 20 are enough to send set_order_price.
    ui.tap(screen->unKnowBtn());
    ui.type(screen->payInputTextField(), u"20"_s);
    ui.tap(screen->orderInputRightBtn());
    ASSERT_TRUE(waitFor([&] { return server.count(kPrefix + u"set_order_price"_s) == 1; }));
    settle(2);
    EXPECT_FALSE(screen->currentAlert());
    // With the card gone, scan results are taken again.
    EXPECT_TRUE(screen->enalbeScanRusultForAlert());

    // An unofficial order: its brand is bound first.
    type(kUnofficial);
    ASSERT_TRUE(answered(kOrderInfo, 2, [&] { return top<HLRedeemBrandListController>() != nullptr; }));
    settle(1);
    HLRedeemBrandListItem brand;
    brand.brandId = u"408"_s;
    brand.brandName = u"方太厨电"_s;
    top<HLRedeemBrandListController>()->reqForBind(brand);
    // Each check settles 0.2 s, so the bind's toast can end and pop the brand list back to this
    // screen.
    ASSERT_TRUE(waitFor([&] {
        settle(0.2);
        return top<HLRedeemContainerController>() == screen;
    }));
    settle(1);
    // Both the open and the unofficial order are listed.
    ASSERT_EQ(entries(list(), 0), 2);

    // Two gifts.
    settle(2.1);
    ASSERT_TRUE(scanAndWait(kGift, kGiftInfo, [&] { return entries(list(), 2) == 1; }));
    settle(2.1);
    ASSERT_TRUE(scanAndWait(kGift2, kGiftInfo, [&] { return entries(list(), 2) == 2; }));
    settle(1);
    ui.snapshot(u"redeem_with_ticket_entries_and_bar"_s);

    // The commit asks for the announcement.
    ui.tap(list()->commitView->commitBtn);
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"是否揭奖"_s); }));
    settle(0.5);
    ui.snapshot(u"redeem_announce_question"_s);
    // The commit left the ticket and order that the announce screen is opened with.
    ASSERT_FALSE(screen->listCommitBackParamer().isEmpty());
    EXPECT_EQ(screen->listCommitBackParamer().value(u"num"_s).toString(), kTicket);
    ui.tap(u"去揭奖"_s);
    settle(1);
    auto *announce = top<HLRedeemContainerController>();
    ASSERT_NE(announce, screen);
    EXPECT_EQ(announce->redeemCtlType(), HLRedeemContainerController::Announce);
    EXPECT_EQ(announce->categoryView()->titles(), QStringList{u"揭奖"_s});
    // listCtl(6) can be null before the announce screen builds it, hence the check before
    // counting.
    ASSERT_TRUE(waitFor([&] { return announce->listCtl(6) && announce->listCtl(6)->listOrderCount() == 2; }));
    const orvotest::RecordedRequest listed = server.last(kAnnounceList);
    EXPECT_EQ(listed.params.value(u"num"_s), kTicket);
    EXPECT_EQ(listed.params.value(u"order_num"_s), screen->listCommitBackParamer().value(u"order_num"_s).toString());
    EXPECT_FALSE(listed.params.contains(u"fair_id"_s));

    // On the announce screen: an order chosen, a gift, the commit.
    screen = announce;
    // On the announce screen a ticket is not a new entry; a prompt to enter the gift is shown.
    EXPECT_TRUE(scan(kTicket));
    EXPECT_EQ(notice(), u"请录入礼品"_s);
    settle(2.1);
    // An order is chosen by tapping its row, found by its text.
    ui.tap(u"订单编号:%1"_s.arg(kOpenOrder));
    settle(0.5);
    ASSERT_TRUE(scanAndWait(kGift, kGiftInfo, [&] { return entries(list(), 2) == 1; }));
    settle(1);
    ui.snapshot(u"redeem_announce_screen"_s);
    ui.tap(list()->commitView->commitBtn);
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"揭奖成功"_s); }));
    settle(0.5);
    ui.snapshot(u"redeem_announce_done"_s);
    EXPECT_EQ(server.last(kAnnounce).params.value(u"order_num"_s), kOpenOrder);
    ui.tap(u"继续兑奖"_s);
    settle(1);
    EXPECT_NE(top<HLRedeemContainerController>(), announce);
    EXPECT_EQ(top<HLRedeemContainerController>()->redeemCtlType(), HLRedeemContainerController::Ordinary);

    // The log names methods and reply codes, never the codes typed or scanned.
    const QString log = console.text();
    for (const QString &code : {kTicket, kOpenOrder, kUnofficial, kGift, kGift2, kPhone})
        EXPECT_FALSE(log.contains(code)) << code.toStdString();
}

TEST_F(RedeemEndToEnd, TheAnnounceScreenGoesHomeFromItsDoneAlert) {
    open();
    // Called directly with state 1, it shows the announce question without a real commit.
    screen->shouldDisplaySuccessAlertCtl(1, {{u"num"_s, kTicket}, {u"order_num"_s, kOpenOrder}});
    settle(0.5);
    ui.tap(u"去揭奖"_s);
    settle(1);
    auto *announce = top<HLRedeemContainerController>();
    ASSERT_TRUE(waitFor([&] { return announce->listCtl(6) && announce->listCtl(6)->listOrderCount() == 2; }));
    // State 0 on the announce screen shows its done alert, whose 返回首页 must go back to the home
    // screen.
    announce->shouldDisplaySuccessAlertCtl(0, {});
    settle(0.5);
    EXPECT_TRUE(ui.showsText(u"揭奖成功"_s));
    ui.tap(u"返回首页"_s);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), home);
}

TEST_F(RedeemEndToEnd, AGiftCodeBeforeAnyOrderReloadsTheAnnounceListFirst) {
    // An empty announce list, so no order can be chosen before the gift is scanned.
    server.reply(kAnnounceList, orvotest::ok(QJsonArray()));
    open();
    screen->shouldDisplaySuccessAlertCtl(1, {{u"num"_s, kTicket}, {u"order_num"_s, kOpenOrder}});
    settle(0.5);
    ui.tap(u"去揭奖"_s);
    settle(1);
    screen = top<HLRedeemContainerController>();
    ASSERT_TRUE(waitFor([&] { return server.count(kAnnounceList) == 1; }));
    settle(0.5);
    // The gift first makes the screen request the announce list again, a second request, and then
    // ask for an order; no gift look-up is sent.
    ASSERT_TRUE(scanAndWait(kGift, kAnnounceList, [&] { return notice() == u"请先录入订单信息"_s; }));
    EXPECT_EQ(server.count(kAnnounceList), 2);
    EXPECT_TRUE(orvotest::nothingSent(server, kGiftInfo));
}

}  // namespace
