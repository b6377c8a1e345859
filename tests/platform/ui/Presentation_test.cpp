/*
 * Tests modal presentation between screens: which presentation styles hide the presenter, how a
 * screen inside a navigation stack presents through that stack, that a second presentation is
 * refused, that dismissing a whole chain works, how alerts and action sheets behave, and that
 * presented screens are released when the window's root is replaced. The fixture makes a recording
 * screen "A" the root of a navigation stack and clears the log once that first appearance is over.
 * Tests then read from the log only the appearance events they cause, and they track screens with
 * QPointer to see that they were deleted.
 */
#include "ScreenRecorder.h"
#include "WindowFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

using orvotest::RecordingScreen;
using platform::ModalPresentationStyle;

namespace {

class PresentationTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = new RecordingScreen(QStringLiteral("A"), &log);
        nav = new platform::NavigationController(root);
        window->setRootViewController(nav);
        ui.flush();
        // Clearing after the flush drops A's own first didAppear, so log checks in a test see only
        // what that test caused.
        log.clear();
    }

    QStringList log;
    RecordingScreen *root = nullptr;
    platform::NavigationController *nav = nullptr;
};

// Of the four styles, only FullScreen hides the stack's view and gives A a didDisappear. Custom,
// OverFullScreen and PageSheet leave the presenter showing underneath.
TEST_F(PresentationTest, FullScreenCoversThePresenterOthersLeaveItOnShow) {
    struct Case {
        ModalPresentationStyle style;
        bool hidesPresenter;
    };
    for (const Case &c :
         {Case{ModalPresentationStyle::FullScreen, true}, Case{ModalPresentationStyle::Custom, false},
          Case{ModalPresentationStyle::OverFullScreen, false},
          Case{ModalPresentationStyle::PageSheet, false}}) {
        SCOPED_TRACE(int(c.style));
        log.clear();
        auto *modal = new RecordingScreen(QStringLiteral("M"), &log);
        modal->setModalPresentationStyle(c.style);
        bool completed = false;
        root->presentViewController(modal, true, [&] { completed = true; });
        // An animated presentation runs its completion only after the transition's time has
        // passed, never inside the call itself.
        EXPECT_FALSE(completed);
        settle(platform::ViewController::transitionDuration);
        EXPECT_TRUE(completed);
        EXPECT_EQ(nav->view()->isHidden(), c.hidesPresenter);
        EXPECT_EQ(log.contains("A didDisappear"), c.hidesPresenter);
        // root asked to present, but the presenting screen recorded on the modal is the navigation
        // stack that holds root.
        EXPECT_EQ(root->presentedViewController(), modal)
            << "a screen in a stack sees what the stack presents";
        EXPECT_EQ(modal->presentingViewController(), nav);

        QPointer<platform::ViewController> gone = modal;
        bool dismissed = false;
        // An unanimated dismissal completes within one flush, and the dismissed modal is deleted,
        // which `gone` turns to null.
        modal->dismissViewController(false, [&] { dismissed = true; });
        ui.flush();
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(gone);
        EXPECT_TRUE(nav->view()->isVisible());
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

// root is already presenting `first`, so the second request is ignored: its completion never runs
// and no one takes ownership of `second`, which is why the test deletes it itself.
TEST_F(PresentationTest, APresenterThatAlreadyPresentsIgnoresASecondScreen) {
    auto *first = new RecordingScreen(QStringLiteral("M"), &log);
    root->presentViewController(first, false);
    QPointer<RecordingScreen> second = new RecordingScreen(QStringLiteral("N"), &log);
    bool completed = false;
    root->presentViewController(second, false, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedViewController(), first);
    delete second;
}

// The chain is stack → M → N. Dismissing from the stack removes both screens, deletes N, and makes
// A appear again, because the FullScreen M had hidden it.
TEST_F(PresentationTest, DismissingFromThePresenterTakesTheWholeChain) {
    auto *first = new RecordingScreen(QStringLiteral("M"), &log);
    first->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    root->presentViewController(first, false);
    QPointer<RecordingScreen> second = new RecordingScreen(QStringLiteral("N"), &log);
    first->presentViewController(second, false);
    log.clear();
    nav->dismissViewController(true);
    settle(platform::ViewController::transitionDuration);
    EXPECT_FALSE(second);
    EXPECT_TRUE(log.contains("N didDisappear"));
    EXPECT_TRUE(log.contains("M didDisappear"));
    EXPECT_TRUE(log.contains("A didAppear"));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// Tapping an action starts the alert's dismissal, but the handler runs only after the transition.
// By then root presents nothing, which the check inside the handler confirms.
TEST_F(PresentationTest, AlertActionsCloseTheAlertThenRunTheirHandler) {
    auto *alert = new platform::AlertController(QStringLiteral("提示"), QStringLiteral("确定退出吗？"),
                                                platform::AlertController::Style::Alert);
    QStringList ran;
    alert->addAction(
        {QStringLiteral("取消"), platform::AlertAction::Style::Cancel, [&] { ran << "cancel"; }});
    alert->addAction({QStringLiteral("确定"), platform::AlertAction::Style::Default, [&] {
                          ran << "ok";
                          EXPECT_EQ(root->presentedViewController(), nullptr) << "the alert is gone first";
                      }});
    root->presentViewController(alert, true);
    settle();
    // An alert uses the Custom style, which leaves the presenting stack visible behind it.
    EXPECT_EQ(alert->modalPresentationStyle(), ModalPresentationStyle::Custom);
    EXPECT_TRUE(nav->view()->isVisible());
    ui.tap(QStringLiteral("确定"));
    EXPECT_TRUE(ran.isEmpty());
    settle(platform::ViewController::transitionDuration);
    EXPECT_EQ(ran, QStringList{"ok"});
}

// In an action sheet the Cancel action sits below the other rows, and the sheet's bottom edge
// lines up with 812 minus the window's bottom safe-area inset.
TEST_F(PresentationTest, ATapBesideAnActionSheetIsItsCancelAction) {
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    QStringList ran;
    sheet->addAction(
        {QStringLiteral("余额转现金"), platform::AlertAction::Style::Default, [&] { ran << "first"; }});
    sheet->addAction(
        {QStringLiteral("取消"), platform::AlertAction::Style::Cancel, [&] { ran << "cancel"; }});
    root->presentViewController(sheet, true);
    settle();
    const QRectF cancel = platform::rectInAncestor(ui.findText(QStringLiteral("取消")), window.get());
    const QRectF first = platform::rectInAncestor(ui.findText(QStringLiteral("余额转现金")), window.get());
    EXPECT_LT(first.bottom(), cancel.top()) << "the cancel row stands apart below";
    EXPECT_NEAR(cancel.bottom(), 812 - window->safeAreaInsets().bottom(), 0.5);
    // (180, 200) lies above the sheet, and a tap there runs the Cancel action's handler as if
    // Cancel had been tapped.
    ui.tapAt(QPointF(180, 200));
    settle();
    EXPECT_EQ(ran, QStringList{"cancel"});
}

// Replacing the window's root deletes the old stack and the screen it was presenting, and the new
// root's text is shown.
TEST_F(PresentationTest, ReplacingTheWindowRootReleasesTheOldStackAndWhatItPresents) {
    QPointer<platform::ViewController> modal = new RecordingScreen(QStringLiteral("M"), &log);
    root->presentViewController(modal, false);
    QPointer<platform::ViewController> oldNav = nav;
    window->setRootViewController(
        new platform::NavigationController(new RecordingScreen(QStringLiteral("B"), &log)));
    ui.flush();
    EXPECT_FALSE(oldNav);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(ui.showsText(QStringLiteral("B")));
}

}  // namespace
