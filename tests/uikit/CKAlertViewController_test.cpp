/*
 * Checks the layout, animation and touch behaviour of CKAlertViewController when it is presented
 * over a plain screen shown in the app window. The fixture's present() builds an alert from a
 * title, a message and action titles, records each tapped title, presents the alert without
 * animation, and flushes the UI so the frames are laid out. Buttons are found by tags from 10
 * upward and separator lines by tags from 1000 upward, all inside contentView.
 */
#include "support/AppFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/CKHighLightButton.h"

namespace {

class CKAlertTest : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = show(new platform::ViewController);
    }
    CKAlertViewController *present(const QString &title, const QString &message, const QStringList &actions) {
        auto *alert = CKAlertViewController::alertControllerWithTitle(title, message);
        for (const QString &action : actions)
            alert->addAction(
                CKAlertAction::actionWithTitle(action, [this](CKAlertAction *a) { tapped << a->title(); }));
        screen->presentViewController(alert, false);
        ui.flush();
        return alert;
    }
    // Frame of the content view's subview with this tag; the tag must exist.
    QRectF frameOfTag(CKAlertViewController *alert, int tag) {
        return alert->contentView->viewWithTag(tag)->frame();
    }

    platform::ViewController *screen = nullptr;
    QStringList tapped;
};

TEST_F(CKAlertTest, TwoActionsStandSideBySideUnderOneInsetLine) {
    CKAlertViewController *alert = present(QStringLiteral("新版本"), QStringLiteral("修复了一些问题"),
                                           {QStringLiteral("取消"), QStringLiteral("升级")});
    const double messageBottom = alert->messageLabel()->frame().bottom();
    EXPECT_EQ(alert->contentView->frame().width(), 285);
    // With two actions each button takes half of the 285 width, 142.5 by 45, starting 15 below the
    // message.
    EXPECT_EQ(frameOfTag(alert, 10), QRectF(0, messageBottom + 15, 142.5, 45));
    EXPECT_EQ(frameOfTag(alert, 11), QRectF(142.5, messageBottom + 15, 142.5, 45));
    // The single line over both buttons is inset 20 on each side, 285 - 40 = 245 wide and 0.5
    // high, and no line splits the pair.
    EXPECT_EQ(frameOfTag(alert, 1000), QRectF(20, messageBottom + 15, 245, 0.5));
    EXPECT_EQ(alert->contentView->viewWithTag(1001), nullptr);
    // The alert's height ends with the button row: message bottom + 15 + 45.
    EXPECT_EQ(alert->shadowView->frame().height(), messageBottom + 15 + 45);
    EXPECT_EQ(alert->shadowView->frame().center(), window->bounds().center());
    EXPECT_EQ(alert->titleLabel()->frame().topLeft(), QPointF(20, 25));
    EXPECT_EQ(alert->messageLabel()->frame().top(), alert->titleLabel()->frame().bottom() + 20);
    EXPECT_EQ(alert->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
}

TEST_F(CKAlertTest, ThreeActionsAreStackedUnderFullWidthLines) {
    CKAlertViewController *alert =
        present(QStringLiteral("支付提示"), QStringLiteral("支付成功！"),
                {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    const double y0 = alert->messageLabel()->frame().bottom() + 15;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frameOfTag(alert, 10 + i), QRectF(0, y0 + 45 * i, 285, 45));
        EXPECT_EQ(frameOfTag(alert, 1000 + i), QRectF(0, y0 + 45 * i, 285, 0.5));
    }
    // Three rows make 3 × 45 = 135 below y0.
    EXPECT_EQ(alert->shadowView->frame().height(), y0 + 135);
}

TEST_F(CKAlertTest, WithoutTextTheButtonsStartAtTheTop) {
    const struct {
        int actions;
        int separators;
    } cases[] = {{1, 0}, {2, 0}, {3, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.actions);
        QStringList titles;
        for (int i = 0; i < c.actions; ++i) titles << QString::number(i);
        CKAlertViewController *alert = present({}, {}, titles);
        EXPECT_EQ(frameOfTag(alert, 10).y(), 0);
        for (int j = 0; j < c.separators; ++j)
            EXPECT_EQ(frameOfTag(alert, 1000 + j).y(), frameOfTag(alert, 11 + j).y());
        EXPECT_EQ(alert->contentView->viewWithTag(1000 + c.separators), nullptr);
        // Dismissed, so the next case presents over an empty screen.
        screen->dismissViewController(false);
        ui.flush();
    }
}

TEST_F(CKAlertTest, ItAppearsFromLargerAndClearOnceThenATapRunsTheHandlerAndFadesOut) {
    CKAlertViewController *alert =
        present(QStringLiteral("新版本"), QStringLiteral("1.0.1"), {QStringLiteral("升级")});
    // firstDisplay is already cleared once the first layout has started the entrance.
    EXPECT_FALSE(alert->firstDisplay);
    // The entrance starts at scale 1.1 and alpha 0 and reaches 1 and 1 after appearDuration.
    EXPECT_EQ(alert->shadowView->presentationScale(), 1.1);
    EXPECT_EQ(alert->shadowView->presentationAlpha(), 0);
    settle(CKAlertViewController::appearDuration / 2);
    EXPECT_LT(alert->shadowView->presentationScale(), 1.1);
    EXPECT_GT(alert->shadowView->presentationAlpha(), 0);
    settle(CKAlertViewController::appearDuration / 2);
    EXPECT_EQ(alert->shadowView->presentationScale(), 1);
    EXPECT_EQ(alert->shadowView->presentationAlpha(), 1);
    // A later layout must not reset the alpha, so 0.5 survives layoutSubviews; the alpha is
    // restored afterwards.
    alert->shadowView->setAlpha(0.5);
    alert->view()->layoutSubviews();
    EXPECT_EQ(alert->shadowView->alpha(), 0.5) << "later layouts do not replay the entrance";
    alert->shadowView->setAlpha(1);

    QPointer<CKAlertViewController> guard = alert;
    ui.tap(QStringLiteral("升级"));
    // The second tap lands during the fade and must not run the handler again.
    ui.tap(QStringLiteral("升级"));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("升级")}) << "the handler runs before the fade, once";
    // contentView goes transparent at once while the alert object still exists; it is deleted and
    // unpresented after disappearDuration.
    EXPECT_EQ(alert->contentView->alpha(), 0);
    EXPECT_TRUE(guard);
    settle(CKAlertViewController::disappearDuration);
    EXPECT_FALSE(guard);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(CKAlertTest, APressedButtonShowsItsHighlightUntilATenthOfASecondAfterRelease) {
    CKAlertViewController *alert = present(QStringLiteral("提示"), {}, {QStringLiteral("确定")});
    auto *button = qobject_cast<CKHighLightButton *>(alert->contentView->viewWithTag(10));
    ASSERT_TRUE(button);
    ui.press(button);
    // Pressing sets a light grey background; after release the grey stays for 0.05 s and is
    // cleared by 0.1 s.
    EXPECT_EQ(button->backgroundColor(), QColor::fromRgbF(0.97f, 0.97f, 0.97f));
    button->setHighlighted(false);
    settle(0.05);
    EXPECT_TRUE(button->backgroundColor().isValid());
    settle(0.05);
    EXPECT_FALSE(button->backgroundColor().isValid());
}

}  // namespace
