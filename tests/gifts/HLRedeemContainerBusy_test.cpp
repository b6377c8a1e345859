// The redemption screen while a code's look-up is out, by the staff member's timing: the reply is held,
// something else happens meanwhile, then the reply comes. The screen goes by its own busy state, not by
// the waiting message on show; one piece read twice is one entry; a bound order is listed at once.
#include "RedeemScreenFixture.h"

#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemBrandListItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "support/SentRequests.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace redeemscreen;
using orvotest::ok;

namespace {

// The number under a product's own barcode: no code the screen takes.
const QString kProductCode = u"6901234567892"_s;

class RedeemBusy : public RedeemScreenFixture {
protected:
    // The camera keeps the code in view for that long, a frame every 0.1 s.
    void keepInView(const QString &code, double seconds) {
        for (int frame = 0; frame < qRound(seconds * 10); ++frame) {
            scan(code);
            settle(0.1);
        }
    }
    // An unofficial order looked up on 兑奖, its brand chosen and the bind's reply held, then let go:
    // the brands show "成功".
    HLRedeemBrandListController *bindUnofficialOrder(const QJsonObject &extra = {}) {
        QJsonObject unofficial{{"order_type", 1}, {"brand_id", "0"}, {"brand_name", ""}};
        for (auto it = extra.begin(); it != extra.end(); ++it) unofficial.insert(it.key(), it.value());
        server.reply(kOrderInfo, ok(orderJson(kOrder, unofficial)));
        server.reply(kPrefix + u"jp_brandname"_s, ok(QJsonArray()));
        server.reply(kBind, held(ok()));
        open();
        enterTicket();
        type(kOrder);
        EXPECT_TRUE(answered(kOrderInfo, 1, [&] { return top<HLRedeemBrandListController>() != nullptr; }));
        settle(1);
        auto *brands = top<HLRedeemBrandListController>();
        if (!brands) return nullptr;
        HLRedeemBrandListItem brand;
        brand.brandId = u"408"_s;
        brand.brandName = u"方太厨电"_s;
        brands->reqForBind(brand);
        EXPECT_TRUE(waitFor([&] { return server.count(kBind) == 1; }));
        server.release();
        EXPECT_TRUE(waitFor([&] { return ui.hudText(brands->view()) == u"成功"_s; }));
        return brands;
    }
};

// ---- A look-up out holds the commit, the tabs and new codes

TEST_F(RedeemBusy, ALookUpOutHoldsTheCommitAndTheTabsWhateverTakesTheWaitingMessageDown) {
    const struct {
        const char *name;
        bool scanned;  // the gift came by the camera, while a ticket was being typed
        std::function<void()> meanwhile;
    } cases[] = {
        {"a product's barcode read", false, [this] { scan(kProductCode); }},
        {"a notice over the waiting message", false,
         [this] { hl_showMessageWithGestureEnable(screen->view(), u"请稍后"_s); }},
        {"a notice while the camera's gift is looked up", true,
         [this] { hl_showMessageWithGestureEnable(screen->view(), u"请稍后"_s); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
        const int reported = server.count(kExchange);
        const int tickets = server.count(kFindTicket);
        server.reply(kGiftInfo, held(ok(giftJson())));
        if (c.scanned) {
            ui.type(screen->searchTextField(), kTicket2.left(6));
            ASSERT_TRUE(scan(kGift));
        } else {
            type(kGift);
        }
        ASSERT_TRUE(waitFor([&] { return server.count(kGiftInfo) == 1; }));

        c.meanwhile();
        if (c.scanned) {
            ui.typeIntoFocus(kTicket2.mid(6));
            ui.pressReturn();
        }
        commit();
        tab(3);
        // As a person would answer a question about the switch, if one came.
        if (OVAlertView::currentAlertView()) ui.tap(u"确定"_s);
        settle(0.5);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kExchange, reported)) << "no commit without the gift";
        EXPECT_EQ(screen->categoryView()->selectedIndex(), 0);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kFindTicket, tickets));

        server.release();
        ASSERT_TRUE(waitFor([&] { return entries(list(), 2) == 1; }));
        EXPECT_EQ(list()->ticketItem->ticketNum, kTicket);
        EXPECT_EQ(entries(list(), 0), 1);
        if (c.scanned) {
            EXPECT_EQ(screen->searchTextField()->text(), kTicket2) << "the typed ticket waits for after it";
        }

        settle(2.1);
        commit();
        ASSERT_TRUE(waitFor([&] { return ui.showsText(u"兑奖成功"_s); }));
        const orvotest::RecordedRequest sent = server.last(kExchange);
        EXPECT_EQ(sent.params.value(u"order_num"_s), kOrder);
        EXPECT_EQ(sent.params.value(u"bar_code"_s), kGift);

        if (auto *shown = presented<platform::ViewController>()) shown->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

// ---- A code typed while the spinner is up waits in the field

TEST_F(RedeemBusy, ACodeTypedWhileTheSpinnerIsUpWaitsInTheFieldForAfterTheAnswer) {
    const QString gift2 = u"6901234502"_s;
    const struct {
        const char *name;
        bool sent;  // Return pressed while the spinner is up
    } cases[] = {{"typed and sent", true}, {"typed only", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
        server.reply(kGiftInfo, held(ok(giftJson())));
        type(kGift);
        ASSERT_TRUE(waitFor([&] { return server.count(kGiftInfo) == 1; }));

        ui.type(screen->searchTextField(), gift2);
        if (c.sent) ui.pressReturn();
        settle(0.5);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kGiftInfo, 1, 1))
            << "nothing more asked while the spinner is up";

        server.release();
        ASSERT_TRUE(waitFor([&] { return entries(list(), 2) == 1; }));
        settle(0.5);
        EXPECT_EQ(screen->searchTextField()->text(), gift2) << "the second code waits in the field";
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kGiftInfo, 1)) << "until the person sends it";

        server.reply(kGiftInfo, ok(giftJson(gift2, u"电饭煲"_s)));
        ui.tap(screen->searchTextField());
        ui.pressReturn();
        ASSERT_TRUE(answered(kGiftInfo, 2, [&] { return entries(list(), 2) == 2; }));
        EXPECT_EQ(server.last(kGiftInfo).params.value(u"bar_code"_s), gift2);
        EXPECT_EQ(screen->searchTextField()->text(), QString());

        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

// ---- One piece read twice is one entry

TEST_F(RedeemBusy, AGiftTypedWhileTheCameraHoldsItIsLookedUpOnce) {
    const struct {
        const char *name;
        bool cameraFirst;
    } cases[] = {{"read, then typed", true}, {"typed, then read", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
        server.reply(kGiftInfo, held(ok(giftJson())));
        if (c.cameraFirst) {
            ui.type(screen->searchTextField(), kGift.left(6));
            ASSERT_TRUE(scan(kGift));
            ui.typeIntoFocus(kGift.mid(6));
            ui.pressReturn();
        } else {
            type(kGift);
            ASSERT_TRUE(waitFor([&] { return server.count(kGiftInfo) == 1; }));
            scan(kGift);
        }
        settle(0.5);

        server.release();
        ASSERT_TRUE(waitFor([&] { return entries(list(), 2) == 1; }));
        // The gift stays in front of the camera past the re-arm.
        keepInView(kGift, 3);
        EXPECT_EQ(server.count(kGiftInfo), 1);
        EXPECT_EQ(pieces(list(), 2), 1);
        EXPECT_EQ(OVAlertView::currentAlertView(), nullptr) << "no question about a second piece";
        EXPECT_EQ(screen->searchTextField()->text(), QString());

        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

// ---- A bound order is listed at once

TEST_F(RedeemBusy, GoingBackDuringTheBindsSuccessKeepsTheBoundOrder) {
    const QPointer<HLRedeemBrandListController> brands = bindUnofficialOrder();
    ui.tap(navigation().navigationBar()->backButton());
    ASSERT_TRUE(settleWhile([&] { return !brands.isNull(); }, 1.0)) << "gone before its toast ends";
    EXPECT_EQ(top<HLRedeemContainerController>(), screen);
    settle(2);
    ASSERT_EQ(entries(list(), 0), 1);
    EXPECT_EQ(list()->dataList.first()->orders.first()->brandId, u"408"_s);
    EXPECT_TRUE(ui.showsText(u"方太厨电"_s));
    EXPECT_EQ(top<HLRedeemContainerController>(), screen) << "the toast's end pops nothing more";
}

TEST_F(RedeemBusy, ABoundOpenOrderAsksItsAmountsAtOnceWhileTheBrandsLeaveBeneath) {
    const QPointer<HLRedeemBrandListController> brands = bindUnofficialOrder({{"order_open", 1}});
    EXPECT_NE(screen->currentAlert(), nullptr);
    EXPECT_EQ(entries(list(), 0), 1);
    ASSERT_TRUE(settleWhile([&] { return !brands.isNull(); }, 3.0))
        << "the toast's end still pops the brands";
    EXPECT_EQ(top<HLRedeemContainerController>(), screen);
    EXPECT_NE(screen->currentAlert(), nullptr) << "the amounts are still asked";
    EXPECT_EQ(screen->currentOrderItem()->orderNum, kOrder);
}

}  // namespace
