/*
 * Tests OVAlertFactory's text helpers and the alerts it builds, then how
 * HLRedeemContainerController uses them. The text tests call the static helpers on their own.
 * AlertFactoryTest shows a counting Target screen and presents each alert on it the way present()
 * does. It then reads frames, colours, label texts and screen pixels, and taps buttons and the
 * background, checking that taps run the given blocks without dismissing. The gift picture test
 * serves pictures from a FakeOrganiserServer and watches the image view and the console log, and
 * RedeemScreenTest pushes the real controller to check that only an alert's action dismisses it
 * and that a new alert replaces the last.
 */
#include "WidgetGallery.h"

#include "gifts/HLRedeemContainerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/ConsoleLog.h"
#include "support/FakeOrganiserServer.h"
#include "support/HeicWriter.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

#include <gtest/gtest.h>
#include <QBuffer>

using namespace Qt::StringLiterals;
using platform::CustomAlertController;

namespace {

TEST(CouponTexts, TheAmountIsTheWholeNumberAndTheThresholdItsOwnText) {
    // The amount keeps only the whole part after a ¥ sign: 50.80 becomes ¥50, and empty text or
    // text that is not a number counts as 0.
    const std::pair<QString, QString> amounts[] = {{u"50.80"_s, u"¥50"_s},
                                                   {u"0"_s, u"¥0"_s},
                                                   {u"abc"_s, u"¥0"_s},
                                                   {u""_s, u"¥0"_s},
                                                   {u"200"_s, u"¥200"_s}};
    for (const auto &[money, text] : amounts)
        EXPECT_EQ(OVAlertFactory::couponAmountText(money).string(), text) << money.toStdString();
    // A threshold of zero or less, an empty one, or one that is not a number gives the
    // no-threshold text; a positive threshold is written as given, so 99.5 keeps its decimal.
    const std::pair<QString, QString> thresholds[] = {
        {u"0"_s, u"无门槛"_s},   {u"0.00"_s, u"无门槛"_s},   {u""_s, u"无门槛"_s},
        {u"abc"_s, u"无门槛"_s}, {u"100"_s, u"满100可用"_s}, {u"99.5"_s, u"满99.5可用"_s},
        {u"-5"_s, u"无门槛"_s}};
    for (const auto &[money, text] : thresholds)
        EXPECT_EQ(OVAlertFactory::thresholdText(money), text) << money.toStdString();
}

TEST(CouponTexts, TheAmountIsWrittenSmallThenBold) {
    const platform::AttributedString text = OVAlertFactory::couponAmountText(u"50"_s);
    // Character 0, the currency sign, is at 16; from character 1 on, the digits are bold at 34 in
    // white.
    EXPECT_EQ(text.attributesAt(0).font->pointSizeF(), platform::Font::system(16).pointSizeF());
    EXPECT_EQ(text.attributesAt(1).font->pointSizeF(), platform::Font::boldSystem(34).pointSizeF());
    EXPECT_TRUE(text.attributesAt(1).font->bold());
    EXPECT_EQ(*text.attributesAt(1).color, QColor(Qt::white));
}

// A screen that only counts its actions: the alert must stay up whatever is tapped.
class Target : public widgettest::GalleryScreen {
public:
    // The builder is empty, so the screen adds no views of its own, only the three counters the
    // alert blocks bump.
    Target() : GalleryScreen([](platform::View *) {}) {}
    int left = 0, right = 0, cancel = 0;
};

class AlertFactoryTest : public widgettest::WidgetGallery {
protected:
    Target *target = nullptr;

    void SetUp() override {
        WidgetGallery::SetUp();
        // show takes the new screen, and settle lets it finish appearing before any alert is
        // presented.
        target = show(new Target);
        settle();
    }
    // As the callers do: the full-screen rule off, the custom style, presented animated.
    CustomAlertController *present(CustomAlertController *alert) {
        setHl_automaticallySetModalPresentationStyle(alert, false);
        alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
        target->presentViewController(alert, true);
        settle();
        return alert;
    }
    // x 8 lies within the 43 and 30 edge margins the alerts keep, so this tap lands on the
    // background beside the card.
    void tapBackground() { ui.tapAt(QPointF(8, 120)); }
    // The two hairlines of a redemption card: 0.5 high and 0.5 wide.
    std::pair<platform::View *, platform::View *> lines(CustomAlertController *alert) const {
        platform::View *horizontal = nullptr, *vertical = nullptr;
        // Every view under the content view is checked; if several match, the last one found wins.
        for (auto *view : alert->contentView()->findChildren<platform::View *>()) {
            if (view->frame().height() == 0.5) horizontal = view;
            if (view->frame().width() == 0.5) vertical = view;
        }
        return {horizontal, vertical};
    }
    platform::View *card(platform::Label *title) const {
        // The card is taken to be the title label's direct parent.
        return qobject_cast<platform::View *>(title->parentWidget());
    }
};

TEST_F(AlertFactoryTest, TheGiftChoiceStaysUpUntilItsTargetActs) {
    auto *alert = OVAlertFactory::giftChooseStyleWithTitle(
        platform::AttributedString(u"请选择扫描的礼品类型"_s), u"需更换的礼品"_s, u"更换后的礼品"_s, target,
        [this] { ++target->left; }, [this] { ++target->right; }, [this] { ++target->cancel; });
    EXPECT_EQ(alert->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
    EXPECT_EQ(alert->minimumDistanceToEdges(), 43);
    EXPECT_EQ(alert->animation(), CustomAlertController::Animation::Shrink);
    // Background taps do not dismiss, so tapBackground below must leave the alert up.
    EXPECT_FALSE(alert->dismissesOnBackgroundTap());
    present(alert);
    ui.snapshot(u"widgets-alert-gift-choice"_s);
    ui.tap(u"需更换的礼品"_s);
    ui.tap(u"更换后的礼品"_s);
    tapBackground();
    settle();
    EXPECT_EQ(target->left, 1);
    EXPECT_EQ(target->right, 1);
    EXPECT_EQ(target->presentedViewController(), alert) << "taps never dismiss the alert by themselves";
    // Here the vertical hairline between the two buttons is visible in the given hex colour,
    // unlike in the finished-redemption alert.
    const auto [horizontal, vertical] = lines(alert);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(vertical->backgroundColor(), colorWithHexString(u"#18B4ED"_s));
    EXPECT_TRUE(vertical->isVisible());
}

TEST_F(AlertFactoryTest, ALongGiftChoiceTitleWrapsAndTheCardGrows) {
    // Presents a gift choice with the title, measures the card holding its label, then dismisses
    // it again; returns 0 if the title is not found.
    auto heightFor = [this](const QString &title) {
        present(OVAlertFactory::giftChooseStyleWithTitle(platform::AttributedString(title), u"原礼品"_s,
                                                         u"新礼品"_s, target, {}, {}, {}));
        auto *label = qobject_cast<platform::Label *>(ui.findText(title));
        const double height = label ? card(label)->frame().height() : 0;
        target->dismissViewController(false);
        settle();
        return height;
    };
    const double shortCard = heightFor(u"选择礼品"_s);
    const double longCard = heightFor(QString(60, u'礼'));
    // The short card must be taller than 23 + 23 + 45 = 91; a 60-character title wraps and adds
    // more than 20 to that.
    EXPECT_GT(shortCard, 23 + 23 + 45);
    EXPECT_GT(longCard, shortCard + 20);
}

TEST_F(AlertFactoryTest, TheFinishedRedemptionKeepsItsTitleOnOneLineAndHidesTheVerticalLine) {
    auto *alert = present(OVAlertFactory::redeemDoneStyleWithTitle(u"兑奖成功"_s, u"返回首页"_s,
                                                                   u"继续兑奖"_s, target, {}, {}));
    ui.snapshot(u"widgets-alert-redeem-done"_s);
    auto *title = qobject_cast<platform::Label *>(ui.findText(u"兑奖成功"_s));
    ASSERT_TRUE(title);
    // The title is 26 high on one line and starts at 28 + 69 + 11 = 108, below the picture the
    // reminder lacks.
    EXPECT_EQ(title->frame().height(), 26);
    EXPECT_EQ(title->numberOfLines(), 1);
    EXPECT_EQ(title->frame().top(), 28 + 69 + 11);
    const auto [horizontal, vertical] = lines(alert);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(horizontal->backgroundColor(), colorWithHexString(u"#F3F3F3"_s));
    // The vertical hairline is there but fully transparent, which hides it, while the horizontal
    // one keeps its grey.
    EXPECT_EQ(vertical->backgroundColor().alpha(), 0);
    // 28 + 69 + 11 + 26 + 36 + 45 = 215.
    EXPECT_EQ(card(title)->frame().height(), 28 + 69 + 11 + 26 + 36 + 45);
}

TEST_F(AlertFactoryTest, TheReminderHasNoPicture) {
    present(OVAlertFactory::redeemRemindStyleWithTitle(u"是否揭奖"_s, u"返回首页"_s, u"去揭奖"_s, target, {},
                                                       {}));
    ui.snapshot(u"widgets-alert-redeem-remind"_s);
    auto *title = qobject_cast<platform::Label *>(ui.findText(u"是否揭奖"_s));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame().top(), 28);
    // 28 + 26 + 36 + 45 = 135, which is the done alert's 215 less the 69 and 11 above its title.
    EXPECT_EQ(card(title)->frame().height(), 28 + 26 + 36 + 45);
}

HLWelfareItem voucher() {
    HLWelfareItem item;
    item.title = u"家博会满减券"_s;
    // Use times are whole seconds since the epoch, written as text; the alerts format them into
    // the validity line.
    item.use_start_time = QString::number(QDateTime(QDate(2023, 3, 5), QTime(9, 5)).toSecsSinceEpoch());
    item.use_end_time = QString::number(QDateTime(QDate(2023, 12, 10), QTime(18, 0)).toSecsSinceEpoch());
    item.coupon_money = u"50.80"_s;
    item.full_money = u"100"_s;
    // Not a web address, so the gift picture stays on its placeholder.
    item.gift_img = u"not a web address"_s;
    return item;
}

TEST_F(AlertFactoryTest, TheCouponConfirmationShowsAmountThresholdAndValidity) {
    auto *alert = present(OVAlertFactory::factoryWelfareCouponConfirmAlert(
        voucher(), target, [this] { ++target->cancel; }, [this] { ++target->right; }));
    ui.snapshot(u"widgets-alert-welfare-coupon"_s);
    EXPECT_FALSE(hl_automaticallySetModalPresentationStyle(alert));
    // A 30 margin, rather than the 43 of the gift choice.
    EXPECT_EQ(alert->minimumDistanceToEdges(), 30);
    EXPECT_FALSE(alert->dismissesOnBackgroundTap());
    for (const QString &text : {u"核销确认"_s, u"当前核销的优惠券为："_s, u"家博会满减券"_s, u"¥50"_s,
                                u"满100可用"_s, u"有效期2023.3.5-2023.12.10"_s, u"是否确认核销？"_s})
        EXPECT_TRUE(ui.showsText(text)) << text.toStdString();
    // Confirm bumps right and cancel bumps cancel; the background tap runs neither, and the alert
    // stays up.
    ui.tap(u"确认"_s);
    ui.tap(u"取消"_s);
    tapBackground();
    settle();
    EXPECT_EQ(target->right, 1);
    EXPECT_EQ(target->cancel, 1);
    EXPECT_EQ(target->presentedViewController(), alert);
}

TEST_F(AlertFactoryTest, TheDashedLineAboveTheValidityShowsInTheSeparatorColour) {
    // Both welfare alerts draw the same dashed line, and SCOPED_TRACE labels any failure by kind.
    for (const bool gift : {false, true}) {
        SCOPED_TRACE(gift ? "gift" : "coupon");
        auto *alert =
            present(gift ? OVAlertFactory::factoryWelfareGiftConfirmAlert(voucher(), target, {}, {})
                         : OVAlertFactory::factoryWelfareCouponConfirmAlert(voucher(), target, {}, {}));
        platform::View *dash = nullptr;
        // The dash is the one image view exactly 1 high.
        for (auto *view : alert->contentView()->findChildren<platform::ImageView *>())
            if (view->frame().height() == 1) dash = view;
        ASSERT_NE(dash, nullptr);
        ui.snapshot(gift ? u"widgets-alert-welfare-gift-dash"_s : u"widgets-alert-welfare-coupon-dash"_s);
        // One row of the window's picture along the line: dashes in E5E5E5, gaps in the card's colour.
        const QColor card = qobject_cast<platform::View *>(dash->parentWidget())->backgroundColor();
        const QImage screen = window->grab().toImage();
        const QRect line = platform::rectInAncestor(dash, window.get()).toAlignedRect();
        int dashPixels = 0, gapPixels = 0, others = 0;
        // The scan skips 2 pixels at the left end and 16 at the right, and counts only the run
        // between.
        for (int x = line.left() + 2; x < line.right() - 16; ++x) {
            const QColor pixel = screen.pixelColor(x, line.top());
            if (pixel == QColor(0xE5, 0xE5, 0xE5)) {
                ++dashPixels;
            } else if (pixel == card) {
                ++gapPixels;
            } else {
                ++others;
            }
        }
        // Each colour must cover more than a third of the line's width, and any pixel of another
        // colour fails the test.
        EXPECT_GT(dashPixels, line.width() / 3) << "dashes in the separator colour itself";
        EXPECT_GT(gapPixels, line.width() / 3);
        EXPECT_EQ(others, 0) << "no faded half-covered pixels";
        alert->dismissViewController(false);
        settle();
    }
}

TEST_F(AlertFactoryTest, ALargeCouponAmountShrinksToTheBadgesWidth) {
    HLWelfareItem item = voucher();
    item.coupon_money = u"123456789"_s;
    present(OVAlertFactory::factoryWelfareCouponConfirmAlert(item, target, {}, {}));
    ui.snapshot(u"widgets-alert-welfare-coupon-large"_s);
    auto *amount = qobject_cast<platform::Label *>(ui.findText(u"¥123456789"_s));
    ASSERT_TRUE(amount);
    // The amount label is 108 wide less 5 on each side, which gives 98.
    EXPECT_EQ(amount->frame().width(), 108 - 2 * 5);
    EXPECT_GT(amount->intrinsicContentSize().width(), amount->frame().width()) << "too wide at full size";
    // The amount fits by shrinking its font on one line, not by wrapping.
    EXPECT_TRUE(amount->adjustsFontSizeToFitWidth());
    EXPECT_EQ(amount->numberOfLines(), 1);
}

TEST_F(AlertFactoryTest, TheGiftConfirmationKeepsItsPlaceholderForAnAddressThatIsNotOne) {
    present(OVAlertFactory::factoryWelfareGiftConfirmAlert(voucher(), target, {}, {}));
    ui.snapshot(u"widgets-alert-welfare-gift"_s);
    for (const QString &text : {u"当前核销的产品为："_s, u"礼品福利"_s, u"有效期2023.3.5-2023.12.10"_s})
        EXPECT_TRUE(ui.showsText(text)) << text.toStdString();
    // The gift form shows no coupon amount.
    EXPECT_FALSE(ui.showsText(u"¥50"_s));
}

// Encodes a picture as PNG bytes in memory for the fake server to send.
QByteArray png(const QImage &picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The gift's picture comes from the server's data: it goes through the one decoder, so a HEIC picture
// shows, and one past the pixel cap (or a HEIC grid larger than it declares) is refused by the cap with its
// log line and leaves the placeholder.
TEST_F(AlertFactoryTest, TheGiftPictureGoesThroughTheOneDecoderAndItsCap) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    // 72 million pixels of one bit each: a few KiB to send.
    QImage huge(9000, 8000, QImage::Format_Mono);
    // fill(0) sets every pixel to colour index 0, so the whole bitmap is one colour.
    huge.fill(0);
    QImage gift(30, 20, QImage::Format_RGB32);
    gift.fill(Qt::red);
    orvotest::FakeOrganiserServer server;
    // Each route returns the given bytes with an image/png content type, the HEIC bodies included.
    const auto serve = [&server](const QString &path, const QByteArray &bytes) {
        server.route(path, [bytes](const orvotest::RecordedRequest &) {
            orvotest::FakeReply reply;
            reply.body = bytes;
            reply.contentType = "image/png";
            return reply;
        });
    };
    serve(u"/gift.png"_s, png(gift));
    serve(u"/gift.heic"_s, orvotest::HeicWriter::encode(gift));
    serve(u"/huge.png"_s, png(huge));
    // A HEIC file whose picture claims 321 x 241 while its grid claims 9000 x 9000.
    serve(u"/grid.heic"_s, orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {9000, 9000}));
    // The placeholder the image view shows until a picture decodes, and keeps when one is refused.
    const QImage placeholder = hl_imageWithColor(commonBackgroundColor()).bitmap();
    const struct {
        QString path;
        const char *refusal;  // nullptr: the picture shows
    } cases[] = {
        {u"/gift.png"_s, nullptr},
        {u"/gift.heic"_s, nullptr},
        {u"/huge.png"_s, "picture of 9000 x 8000 pixels not decoded"},
        {u"/grid.heic"_s,
         "HEIC picture of 321 x 241 pixels not decoded: its boxes declare no main picture it can make"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case gets a fresh log, so it looks only at its own lines.
        const orvotest::ConsoleLog log;
        HLWelfareItem item = voucher();
        item.gift_img = server.url(c.path);
        CustomAlertController *alert =
            present(OVAlertFactory::factoryWelfareGiftConfirmAlert(item, target, {}, {}));
        platform::ImageView *picture = nullptr;
        // The picture is the image view sized 59 by 59.
        for (auto *view : alert->contentView()->findChildren<platform::ImageView *>())
            if (view->frame().size() == QSizeF(59, 59)) picture = view;
        ASSERT_TRUE(picture);
        // Waits, up to the 10000 given, until the picture leaves its placeholder or a not decoded
        // line appears; ended is false if neither happens.
        const bool ended = waitFor(
            [&] {
                return picture->image().bitmap() != placeholder ||
                       log.text().find("not decoded") != std::string::npos;
            },
            10000);
        EXPECT_TRUE(ended);
        // A refused picture leaves the placeholder and logs its own refusal text; a shown one has
        // the 30 x 20 size of the served gift.
        if (c.refusal) {
            EXPECT_EQ(picture->image().bitmap(), placeholder);
            EXPECT_NE(log.text().find(c.refusal), std::string::npos) << log.text();
        } else {
            EXPECT_EQ(picture->image().bitmap().size(), gift.size());
        }
        // Dismissed without animation, so the next case presents on a bare screen.
        alert->dismissViewController(false);
        settle();
    }
}

class RedeemScreenTest : public widgettest::WidgetGallery {
protected:
    void SetUp() override {
        WidgetGallery::SetUp();
        // A blank gallery screen sits below, so the pushed controller is on a navigation stack it
        // can be taken off.
        show(new widgettest::GalleryScreen([](platform::View *) {}));
        screen = new HLRedeemContainerController;
        navigation().pushViewController(screen, false);
        settle();
    }
    HLRedeemContainerController *screen = nullptr;
};

TEST_F(RedeemScreenTest, AnAlertHoldsScansUntilAnActionDismissesIt) {
    auto gift = std::make_shared<HLRedeemGiftItem>();
    gift->giftName = u"电饭煲"_s;
    screen->displayChooseTypeAlertCtl(gift);
    settle();
    ui.snapshot(u"widgets-redeem-gift-choice"_s);
    // While the alert is up, the screen's enalbeScanRusultForAlert is false; the left action
    // dismisses the alert, sets it back to true and clears currentAlert.
    EXPECT_FALSE(screen->enalbeScanRusultForAlert());
    ui.tap(u"原礼品"_s);
    settle();
    EXPECT_TRUE(screen->enalbeScanRusultForAlert());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->currentAlert());
}

TEST_F(RedeemScreenTest, ANewAlertReplacesTheLastOne) {
    screen->shouldDisplaySuccessAlertCtl(0, {});
    settle();
    // A QPointer, so it turns null once the first alert is destroyed.
    QPointer<CustomAlertController> first = screen->currentAlert();
    // Kind 1 with num and order_num shows the reminder in place of the done alert.
    screen->shouldDisplaySuccessAlertCtl(1, {{u"num"_s, u"T1"_s}, {u"order_num"_s, u"D1"_s}});
    settle();
    EXPECT_FALSE(first);
    EXPECT_TRUE(ui.showsText(u"是否揭奖"_s));
    EXPECT_FALSE(ui.showsText(u"兑奖成功"_s));
    screen->shouldDisplaySuccessAlertCtl(0, {});
    settle();
    // The right action keeps the screen on top; the left one below takes it off.
    ui.tap(u"继续兑奖"_s);
    settle();
    EXPECT_EQ(top<HLRedeemContainerController>(), screen) << "the right button stays on the screen";
    screen->shouldDisplaySuccessAlertCtl(0, {});
    settle();
    ui.tap(u"返回首页"_s);
    settle();
    EXPECT_EQ(top<HLRedeemContainerController>(), nullptr) << "the left button leaves the screen";
}

}  // namespace
