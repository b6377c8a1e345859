/*
 * Tests custom alerts presented over a screen inside a navigation controller. A shrink alert
 * starts drawn at 1.1 scale and zero alpha, settles to full size and opacity, keeps its minimum
 * distance from the edges, stays centred and here ignores background taps. An action sheet sits at
 * the bottom with its cancel row below the others, runs only the tapped action and closes, and by
 * default also closes on a tap beside it. ui.flush and settle drive layout and animations.
 */
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/NavigationController.h"

using platform::CustomAlertController;

namespace {

class CustomAlertTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        screen = new platform::ViewController;
        window->setRootViewController(new platform::NavigationController(screen));
        // Settles the first layout, so a test presents from a screen that is already shown.
        ui.flush();
    }
    platform::ViewController *screen = nullptr;
};

TEST_F(CustomAlertTest, AShrinkAlertSettlesFromLargerAndClearAndIgnoresBackgroundTapsWhenAsked) {
    // The body is 332 wide, more than the 375 - 2 * 43 = 289 the card may take.
    auto *body = new platform::View(QRectF(0, 0, 375 - 43, 200));
    auto *alert = CustomAlertController::alertWithCustomView(body, CustomAlertController::Animation::Shrink);
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(43);
    screen->presentViewController(alert, true);
    // After one flush the animation has only started: the drawn scale and alpha are the starting
    // ones, while the card's own scale is already 1.
    ui.flush();
    platform::View *card = alert->contentView();
    EXPECT_EQ(card->presentationScale(), 1.1);
    EXPECT_EQ(card->presentationAlpha(), 0);
    EXPECT_EQ(card->scale(), 1) << "the card is at its own size already; only the drawing catches up";
    settle(CustomAlertController::appearDuration);
    EXPECT_EQ(card->presentationScale(), 1);
    EXPECT_EQ(card->presentationAlpha(), 1);
    EXPECT_EQ(card->frame().width(), 375 - 2 * 43) << "kept the minimum distance from the edges";
    EXPECT_EQ(card->frame().center(), window->bounds().center());

    // (10, 30) is outside the centred card; with background taps ignored the alert stays
    // presented.
    ui.tapAt(QPointF(10, 30));
    settle();
    EXPECT_EQ(screen->presentedViewController(), alert);
    EXPECT_TRUE(screen->view()->isVisible()) << "a custom presentation leaves the screen on show";
}

TEST_F(CustomAlertTest, ASheetSitsAtTheBottomWithItsCancelRowApartAndRunsTheTappedAction) {
    // A sheet with empty title and message, holding only its actions.
    auto *sheet = CustomAlertController::actionSheet({}, {});
    sheet->setCornerRadius(12);
    QStringList ran;
    sheet->addAction(
        {QStringLiteral("核销"), platform::AlertAction::Style::Default, [&] { ran << "check"; }});
    sheet->addAction(
        {QStringLiteral("核销记录"), platform::AlertAction::Style::Default, [&] { ran << "records"; }});
    // A cancel action needs no handler.
    sheet->addAction({QStringLiteral("取消"), platform::AlertAction::Style::Cancel, {}});
    screen->presentViewController(sheet, true);
    settle();
    EXPECT_EQ(sheet->contentView()->cornerRadius(), 12);
    const QRectF cancel = platform::rectInAncestor(ui.findText(QStringLiteral("取消")), window.get());
    const QRectF records = platform::rectInAncestor(ui.findText(QStringLiteral("核销记录")), window.get());
    // The cancel row is below the other rows, and above the bottom safe-area inset.
    EXPECT_GT(cancel.top(), records.bottom());
    EXPECT_LE(cancel.bottom(), 812 - window->safeAreaInsets().bottom());
    ui.tap(QStringLiteral("核销记录"));
    settle();
    EXPECT_EQ(ran, QStringList{"records"});
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    auto *second = CustomAlertController::actionSheet({}, {});
    second->addAction({QStringLiteral("取消"), platform::AlertAction::Style::Cancel, {}});
    screen->presentViewController(second, true);
    settle();
    // (187, 100) is high above a bottom sheet, so the tap falls beside it.
    ui.tapAt(QPointF(187, 100));
    settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "a sheet closes on a tap beside it by default";
}

}  // namespace
