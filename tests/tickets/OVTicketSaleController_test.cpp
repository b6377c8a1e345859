/*
 * Tests the ticket sale screen against a fake server. Opening the screen posts sell-detail for its
 * fire id, and that reply carries three option groups and the first payment code. A chip tap
 * changes one group's choice and posts getPaymentCode with every group's chosen id; the reply's
 * code becomes the QR image under the grid. The look helper reads the code area's state from the
 * indicator and the status label, and pushSale feeds a refresh notice through the shared message
 * parser. Other cases cover option and code failures, unreadable replies, superseded requests, a
 * sale pushed too early and the grid's fixed height.
 */
#include "PaymentFixture.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "push/HLMessageParserManager.h"
#include "support/SentRequests.h"
#include "support/UnreadableReplies.h"
#include "tickets/HLGoodsDetailOptionCell.h"
#include "tickets/HLGoodsDetailOptionHead.h"
#include "tickets/OVTicketSaleController.h"
#include "uikit/HLQRCodeHelper.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// The fake server keys its scripted replies and recorded requests on these method names.
const QString kSellDetail = u"overp.member.ticket.sellDetail"_s;
const QString kPaymentCode = u"overp.member.ticket.getPaymentCode"_s;

// One chip as the server sends it; is_default goes out as the number 1 or 0, not as a JSON bool.
QJsonObject option(const char *id, const QString &title, bool isDefault) {
    return {{"id", id}, {"title", title}, {"is_default", isDefault ? 1 : 0}};
}

// Wraps the three groups and a first code in a success reply, under the keys price, pay_type and
// user_class.
QJsonObject options(const QJsonArray &prices, const QJsonArray &payTypes, const QJsonArray &marks) {
    return ok(QJsonObject{
        {"price", prices}, {"pay_type", payTypes}, {"user_class", marks}, {"code", "first-code"}});
}

// Price has one default, pay type has two defaults (ids 1 and 2), and the mark group has none, so
// each way of choosing can be checked.
QJsonObject standardOptions() {
    return options(
        {option("301", u"单人票"_s, true), option("302", u"双人票"_s, false)},
        {option("1", u"在线支付"_s, true), option("2", u"现金"_s, true), option("3", u"刷卡"_s, false)},
        {option("11", u"新客"_s, false), option("12", u"老客"_s, false)});
}

// The expected bitmap is the text rendered as a 193 by 193 code, compared with the screen's code
// image pixel for pixel.
QImage codeImage(const QString &text) {
    return HLQRCodeHelper::generateQRCode(text, {193, 193})->bitmap();
}

class SaleScreen : public tickettest::PaymentFixture {
protected:
    // fireId is set before push because the first request sends it as fair_id. The method returns
    // once the sell-detail reply has been handled.
    OVTicketSaleController *open() {
        auto *screen = new OVTicketSaleController;
        screen->fireId = u"88"_s;
        push(screen);
        waitForReplies();
        return screen;
    }

    // The flush after the tap lets the selection change, and any request it starts, run before the
    // test checks.
    void tapChip(OVTicketSaleController *screen, int section, int row) {
        ui.tap(screen->collectionView->cellForItem({section, row}));
        ui.flush();
    }

    // The code area's three looks.
    enum class Look { Loading, Shown, Failed };
    // A running indicator counts as loading whatever the label shows; otherwise a visible status
    // label means failed and a hidden one means the code is shown.
    static Look look(OVTicketSaleController *screen) {
        if (screen->loadIndicatorView->isAnimating()) return Look::Loading;
        return screen->loadStatusLabel->isVisible() ? Look::Failed : Look::Shown;
    }

    // The screen treats a notice with code 1 whose content has push_type 5 as a completed sale.
    void pushSale() {
        HLMessageParserManager::shared().msessageTypeOfRefreshNotice(
            {{"code", 1}, {"content", QJsonObject{{"push_type", 5}}}});
        ui.flush();
    }
};

TEST_F(SaleScreen, ShowsTheOptionGroupsAndTheCodeThatCameWithThem) {
    server.reply(kSellDetail, standardOptions());
    OVTicketSaleController *screen = open();
    EXPECT_EQ(server.last(kSellDetail).params.value(u"fair_id"_s), u"88"_s);
    ASSERT_EQ(screen->dataList.size(), 3);
    EXPECT_EQ(screen->dataList[0].name, u"票价类型"_s);
    EXPECT_EQ(screen->dataList[1].name, u"支付类型"_s);
    EXPECT_EQ(screen->dataList[2].name, u"备注标记"_s);
    EXPECT_TRUE(ui.showsText(u"票价类型"_s));
    EXPECT_TRUE(ui.showsText(u"使用后无效"_s));
    EXPECT_EQ(screen->codeView->image().bitmap(), codeImage(u"first-code"_s));
    // The code area's container must start 2 points below the grid's bottom edge.
    const QRectF grid = screen->collectionView->geometry();
    EXPECT_EQ(screen->codeView->parentWidget()->geometry().top(), grid.bottom() + 2)
        << "the code sits under the grid";
    EXPECT_EQ(look(screen), Look::Shown);
    EXPECT_TRUE(screen->freshBtn->isVisible());
    // The code in the sell-detail reply is drawn directly, so opening the screen costs only one
    // request.
    EXPECT_TRUE(orvotest::nothingSent(server, kPaymentCode)) << "the first code comes with the options";
    ui.snapshot(u"sale_code"_s);
}

TEST_F(SaleScreen, ChipsAreAtLeastSeventyWideAndMeasuredWithinTheScreen) {
    const double screenWidth = platform::DeviceInfo::screenSize().width();
    const QString longTitle = QString(60, QChar(u'票'));
    server.reply(kSellDetail, options({option("1", u"票"_s, true), option("2", longTitle, false)}, {}, {}));
    OVTicketSaleController *screen = open();
    // A one-character title still gets the cell's minimum width of kMinimumWidth.
    EXPECT_EQ(screen->collectionView->frameForItem({0, 0}).width(), HLGoodsDetailOptionCell::kMinimumWidth);
    // Wrapped within the screen less 30: one line of whole characters, plus the label's margins.
    const double wide = screen->collectionView->frameForItem({0, 1}).width();
    // The long title wraps at the screen width less 30. With 27 for the label's margins and 14 for
    // one character, the chip is at most the wrap width plus margins and less than one character
    // narrower than that.
    EXPECT_LE(wide, screenWidth - 30 + 27);
    EXPECT_GT(wide, screenWidth - 30 - 14 + 27);
    // 28 is the height of one line of chips, the same value gridHeight adds per section.
    EXPECT_EQ(screen->collectionView->frameForItem({0, 0}).height(), 28);
}

TEST_F(SaleScreen, AChipTapAsksTheCodeForTheChosenOptions) {
    server.reply(kSellDetail, standardOptions());
    server.reply(kPaymentCode, ok(QJsonObject{{"code", "second-code"}}));
    OVTicketSaleController *screen = open();

    // Price 301 is chosen already, so tapping it again sends no request.
    tapChip(screen, 0, 0);
    EXPECT_TRUE(orvotest::nothingSent(server, kPaymentCode)) << "a tap on the chosen chip does nothing";

    // Choosing the second mark sends every group's current choice: price stays 301, pay type
    // reports 1 (the first of its two defaults), and user_class is 12.
    tapChip(screen, 2, 1);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 1));
    orvotest::RecordedRequest request = server.last(kPaymentCode);
    EXPECT_EQ(request.params.value(u"price_id"_s), u"301"_s);
    EXPECT_EQ(request.params.value(u"pay_type"_s), u"1"_s) << "of two defaults the first is sent";
    EXPECT_EQ(request.params.value(u"user_class"_s), u"12"_s);
    EXPECT_EQ(screen->codeView->image().bitmap(), codeImage(u"second-code"_s));

    // Pay type 2 also counts as chosen, so tapping it sends nothing. Tapping 3 then leaves only 3
    // chosen, which getKey reports.
    tapChip(screen, 1, 1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kPaymentCode, 1)) << "the second default is chosen already";
    tapChip(screen, 1, 2);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 2));
    EXPECT_EQ(server.last(kPaymentCode).params.value(u"pay_type"_s), u"3"_s) << "the tap leaves one chosen";
    EXPECT_EQ(screen->dataList[1].getKey(), u"3"_s);
}

TEST_F(SaleScreen, AGroupWithoutAChoiceSendsNoValue) {
    server.reply(kSellDetail, standardOptions());
    server.reply(kPaymentCode, ok(QJsonObject{{"code", "c"}}));
    OVTicketSaleController *screen = open();
    // No mark is chosen, so user_class is left out of the params altogether rather than sent
    // empty.
    tapChip(screen, 0, 1);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 1));
    const orvotest::RecordedRequest request = server.last(kPaymentCode);
    EXPECT_EQ(request.params.value(u"price_id"_s), u"302"_s);
    EXPECT_FALSE(request.params.contains(u"user_class"_s));
}

TEST_F(SaleScreen, OnlyTheLastOfTwoQuickTapsFillsTheCode) {
    server.reply(kSellDetail, standardOptions());
    // Requests for price 302 are held until release while all others are answered at once, so the
    // first tap's reply arrives after the second tap's reply.
    server.handle(kPaymentCode, [](const orvotest::RecordedRequest &request) {
        const QString price = request.params.value(u"price_id"_s);
        return FakeReply::json(ok(QJsonObject{{"code", u"code-"_s + price}}),
                               price == u"302"_s ? FakeReply::Mode::Hold : FakeReply::Mode::Answer);
    });
    OVTicketSaleController *screen = open();
    tapChip(screen, 0, 1);
    ASSERT_TRUE(waitFor([&] { return server.count(kPaymentCode) == 1; }));
    EXPECT_EQ(look(screen), Look::Loading);
    ui.snapshot(u"sale_loading"_s);
    // The second tap replaces the pending request for 302 with one for 301.
    tapChip(screen, 0, 0);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 2));
    // The held reply for 302 now arrives last. The image must still show 301's code with no
    // failure look, so that late reply has to be dropped.
    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_EQ(screen->codeView->image().bitmap(), codeImage(u"code-301"_s));
    EXPECT_EQ(look(screen), Look::Shown) << "the replaced request shows no failure";
}

TEST_F(SaleScreen, APushedSaleRenewsTheCodeAndLeavesTheScreenUsable) {
    server.reply(kSellDetail, standardOptions());
    // Every payment-code reply is held, so the requests stay open together until release.
    server.reply(kPaymentCode,
                 FakeReply::json(ok(QJsonObject{{"code", "after-sale"}}), FakeReply::Mode::Hold));
    OVTicketSaleController *screen = open();
    tapChip(screen, 0, 1);
    ASSERT_TRUE(waitFor([&] { return server.count(kPaymentCode) == 1; }));

    // The sale notice shows a message and asks for a new code even though the tap's request is
    // still open.
    pushSale();
    EXPECT_EQ(ui.hudText(screen->view()), u"已购买成功，二维码即将刷新"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kPaymentCode) == 2; }));
    tapChip(screen, 2, 0);  // the notice lets taps through
    ASSERT_TRUE(waitFor([&] { return server.count(kPaymentCode) == 3; }));
    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_EQ(look(screen), Look::Shown);
    EXPECT_EQ(screen->codeView->image().bitmap(), codeImage(u"after-sale"_s));
}

TEST_F(SaleScreen, APushedSaleBeforeTheOptionsIsIgnored) {
    // The options reply is held, so the push arrives while dataList is still empty. No code may be
    // requested then, and the late options must still fill all three groups.
    server.reply(kSellDetail, FakeReply::json(standardOptions(), FakeReply::Mode::Hold));
    auto *screen = push(new OVTicketSaleController);
    ASSERT_TRUE(waitFor([&] { return server.count(kSellDetail) == 1; }));
    pushSale();
    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_TRUE(orvotest::nothingSent(server, kPaymentCode));
    EXPECT_EQ(screen->dataList.size(), 3);
}

TEST_F(SaleScreen, FailedOptionsCoverTheScreenAndATapRetries) {
    // A sell-detail failure covers the view with a placeholder that shows the server's message.
    // Tapping the text posts sell-detail again, and the cover goes away once options arrive.
    server.reply(kSellDetail, orvotest::failure(4001, u"活动未开始"_s));
    OVTicketSaleController *screen = open();
    ASSERT_NE(vq_placeholderContainer(screen->view()), nullptr);
    EXPECT_TRUE(ui.showsText(u"活动未开始"_s));
    EXPECT_TRUE(screen->dataList.isEmpty());

    server.reply(kSellDetail, standardOptions());
    ui.tap(u"活动未开始"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellDetail, 2));
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
    EXPECT_EQ(screen->dataList.size(), 3);
}

TEST_F(SaleScreen, AFailedCodeShowsTheFailureAndRefreshRetries) {
    server.reply(kSellDetail, standardOptions());
    // A payment-code failure puts the code area into its failed look with a refresh prompt, and
    // shows no toast.
    server.reply(kPaymentCode, orvotest::failure(4002, u"票价已下架"_s));
    OVTicketSaleController *screen = open();
    tapChip(screen, 0, 1);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 1));
    EXPECT_EQ(look(screen), Look::Failed);
    EXPECT_TRUE(ui.showsText(u"加载失败"_s));
    EXPECT_TRUE(ui.showsText(u"点击刷新"_s));
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "no toast";
    ui.snapshot(u"sale_failed"_s);

    server.reply(kPaymentCode, ok(QJsonObject{{"code", "again"}}));
    // The prompt posts the payment code again with the same choices, and the success reply brings
    // the shown look back.
    ui.tap(u"点击刷新"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPaymentCode, 2));
    EXPECT_EQ(look(screen), Look::Shown);
    EXPECT_EQ(screen->codeView->image().bitmap(), codeImage(u"again"_s));
}

// The parser hands such replies on with code 0; both of the screen's posts take them as failures.
TEST_F(SaleScreen, UnreadableRepliesAreFailures) {
    // Each unreadable reply is tried first on sell-detail and then on getPaymentCode. The test
    // pops to the root in between so every open starts a new screen.
    for (const orvotest::UnreadableReply &unreadable : orvotest::unreadableReplies()) {
        SCOPED_TRACE(unreadable.name);
        navigation().popToRootViewController(false);
        server.reply(kSellDetail, unreadable.reply);
        OVTicketSaleController *failed = open();
        EXPECT_TRUE(ui.showsText(u"请求失败，请稍后重试"_s)) << "the options' placeholder";
        EXPECT_TRUE(failed->dataList.isEmpty());

        navigation().popToRootViewController(false);
        server.reply(kSellDetail, standardOptions());
        server.reply(kPaymentCode, ok(QJsonObject{{"code", "first"}}));
        OVTicketSaleController *screen = open();
        // This is scripted after open, so only the following tap's request meets the unreadable
        // reply; the opening request still gets a good code.
        server.reply(kPaymentCode, unreadable.reply);
        tapChip(screen, 0, 1);
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
        EXPECT_EQ(look(screen), Look::Failed);
        EXPECT_TRUE(ui.showsText(u"加载失败"_s));
    }
}

TEST_F(SaleScreen, TheGridKeepsItsFirstHeight) {
    server.reply(kSellDetail, standardOptions());
    server.reply(kPaymentCode, ok(QJsonObject{{"code", "c"}}));
    OVTicketSaleController *screen = open();
    // gridHeight is measured once the options have arrived; the collection view's frame must
    // already have that height.
    const double height = screen->gridHeight();
    EXPECT_GT(height, 0);
    EXPECT_EQ(screen->collectionView->frame().height(), height);
    // Three sections: header 38, insets 10 and 27, one line of chips 28 each.
    EXPECT_EQ(height, 3 * (38 + 10 + 28 + 27));

    // Doubling the mark group three times turns 2 chips into 16, enough for several lines. The
    // grid must still keep the height it measured first.
    screen->dataList[2].subList.append(screen->dataList[2].subList);
    screen->dataList[2].subList.append(screen->dataList[2].subList);
    screen->dataList[2].subList.append(screen->dataList[2].subList);
    tapChip(screen, 0, 1);
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_EQ(screen->gridHeight(), height);
    EXPECT_EQ(screen->collectionView->frame().height(), height);
}

}  // namespace
