#include "support/AppFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"

using platform::ProgressHUD;

namespace {

// A screen covered by one big button, to see whether a HUD lets touches through.
class TouchScreen : public platform::ViewController {
public:
    platform::Button *button = nullptr;
    int taps = 0;

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(Qt::white);
        button = new platform::Button(view());
        button->setFrame(QRectF(0, 0, 375, 600));
        connect(button, &platform::Button::touchUpInside, this, [this] { ++taps; });
    }
};

class HUDTest : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = show(new TouchScreen);
        view = screen->view();
    }
    ProgressHUD *hud() const { return ProgressHUD::HUDForView(view); }
    bool touchesReachTheScreen() {
        const int before = screen->taps;
        ui.tapAt(QPointF(187, 300));
        return screen->taps > before;
    }

    TouchScreen *screen = nullptr;
    platform::View *view = nullptr;
};

// Short error texts show the failed mark for the duration given; 8 UTF-16 units or more make a
// text toast of 3.0 s whatever the duration.
TEST_F(HUDTest, ErrorTextsOfEightUnitsOrMoreBecomeThreeSecondTextToasts) {
    const struct {
        const char *name;
        QString text;
        double duration;
        bool toast;
        double shownFor;
    } cases[] = {
        {"7 Latin", QStringLiteral("1234567"), 1.2, false, 1.2},
        {"7 Chinese", QStringLiteral("请求超时请稍"), 1.2, false, 1.2},
        {"8 Chinese", QStringLiteral("请求超时，请稍后"), 1.2, true, 3.0},
        {"8 with 0 s", QStringLiteral("请求超时，请稍后"), 0, true, 3.0},
        {"8 with -1 s", QStringLiteral("请求超时，请稍后"), -1, true, 3.0},
        {"4 characters outside the basic plane", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600"),
         1.0, true, 3.0},
        {"no text", QString(), 1.2, false, 1.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hl_showError(view, c.text, c.duration);
        ASSERT_TRUE(hud());
        EXPECT_EQ(hud()->mode(), c.toast ? ProgressHUD::Mode::Text : ProgressHUD::Mode::CustomView);
        EXPECT_EQ(ui.hudText(view), c.text);
        EXPECT_EQ(hud()->margin(), c.toast ? 16 : 8);
        EXPECT_EQ(hud()->minSize(), c.toast ? QSizeF(0, 0) : QSizeF(110, 110));
        EXPECT_TRUE(touchesReachTheScreen()) << "error toasts let touches through";
        settle(c.shownFor - 0.05);
        EXPECT_TRUE(hud());
        settle(0.05);
        EXPECT_FALSE(hud());
        settle(ProgressHUD::animationDuration);
    }
}

TEST_F(HUDTest, ToastsGiveEveryNewHUDTheAppLook) {
    hl_showSuccess(view, QStringLiteral("请求成功"), 1.2);
    ProgressHUD *shown = hud();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->bezelStyle(), ProgressHUD::BezelStyle::SolidColor);
    EXPECT_EQ(shown->bezelColor(), QColor(0, 0, 0, 153));
    EXPECT_EQ(shown->contentColor(), QColor(Qt::white));
    EXPECT_EQ(shown->detailsLabel()->font().pixelSize(), 14);
    EXPECT_EQ(shown->detailsLabel()->numberOfLines(), 0);
    EXPECT_GE(shown->bezelView()->frame().width(), 110);
    EXPECT_GE(shown->bezelView()->frame().height(), 110);
    ASSERT_TRUE(qobject_cast<platform::ImageView *>(shown->customView()));
    EXPECT_FALSE(qobject_cast<platform::ImageView *>(shown->customView())->image().isNull())
        << "the kit's mark";
}

TEST_F(HUDTest, WaitingThenErrorReusesTheHUDAndItsTimedHideEndsIt) {
    ProgressHUD *waiting = hl_showActivityMessage(view, QStringLiteral("正在请求，请稍后"));
    EXPECT_EQ(waiting->mode(), ProgressHUD::Mode::Indeterminate);
    EXPECT_FALSE(touchesReachTheScreen()) << "a waiting HUD blocks the screen";
    settle(5);
    EXPECT_EQ(hud(), waiting) << "a waiting message stays";

    hl_showError(view, QStringLiteral("密码错误"), 1.2);
    EXPECT_EQ(hud(), waiting);
    EXPECT_EQ(waiting->mode(), ProgressHUD::Mode::CustomView);
    EXPECT_EQ(ui.hudText(view), QStringLiteral("密码错误"));
    EXPECT_TRUE(touchesReachTheScreen());
    settle(1.2);
    EXPECT_FALSE(hud());
}

TEST_F(HUDTest, ASuccessOnANewHUDBlocksTouchesButOnAReusedToastLetsThemThrough) {
    hl_showSuccess(view, QStringLiteral("核销成功"), 1.2);
    EXPECT_FALSE(touchesReachTheScreen());
    settle(1.2 + ProgressHUD::animationDuration);

    hl_showError(view, QStringLiteral("失败"), 1.2);
    hl_showSuccess(view, QStringLiteral("成功"), 1.2);
    EXPECT_TRUE(touchesReachTheScreen());
}

TEST_F(HUDTest, ALaterTimedHideReplacesTheEarlierOne) {
    hl_showSuccess(view, QStringLiteral("成功"), 1.2);
    settle(0.5);
    hl_showError(view, QStringLiteral("失败"), 1.2);
    settle(0.8);
    EXPECT_TRUE(hud()) << "the first hide was due at 1.2 s";
    settle(0.4);
    EXPECT_FALSE(hud());
}

TEST_F(HUDTest, AWaitingMessageOverAToastIsEndedByTheToastsHideAndRunsItsCompletion) {
    int completions = 0;
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++completions; });
    hl_showActivityMessage(view, QStringLiteral("加载中"));
    settle(1.2);
    EXPECT_FALSE(hud());
    settle(ProgressHUD::animationDuration);
    EXPECT_EQ(completions, 1);
}

TEST_F(HUDTest, AToastThatReusesAHUDReplacesItsCompletion) {
    int successDone = 0, errorDone = 0;
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++successDone; });
    hl_showError(view, QStringLiteral("失败"), 1.2, [&] { ++errorDone; });
    settle(3);
    EXPECT_EQ(successDone, 0);
    EXPECT_EQ(errorDone, 1);
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++successDone; });
    hl_showError(view, QStringLiteral("失败"), 1.2);
    settle(3);
    EXPECT_EQ(successDone, 0) << "an error without completion drops the success's";
}

TEST_F(HUDTest, ANoticeHidesTheOldHUDAtOnceAndStartsAfresh) {
    int completions = 0;
    ProgressHUD *old = hl_showActivity(view);
    old->completionBlock = [&] { ++completions; };
    hl_showMessageWithGestureEnable(view, QStringLiteral("已购买成功，二维码即将刷新"), 1.2);
    EXPECT_EQ(completions, 1) << "the replaced HUD's completion runs before the notice shows";
    ASSERT_TRUE(hud());
    EXPECT_NE(hud(), old);
    EXPECT_EQ(hud()->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(hud()->label()->text(), QStringLiteral("已购买成功，二维码即将刷新"));
    EXPECT_EQ(hud()->label()->numberOfLines(), 1);
    EXPECT_EQ(hud()->margin(), 20) << "the component's own margin";
    EXPECT_TRUE(touchesReachTheScreen());

    int noticeDone = 0;
    hl_showMessageWithGestureEnable(view, QStringLiteral("通知"), 1.5, [&] { ++noticeDone; });
    EXPECT_EQ(hud()->label()->numberOfLines(), 0);
    settle(1.5 + ProgressHUD::animationDuration);
    EXPECT_EQ(noticeDone, 1);
}

TEST_F(HUDTest, ZeroDurationStaysUntilHiddenAndTwoWaitsShareOneHUD) {
    hl_showSuccess(view, QStringLiteral("成功"), 0);
    settle(60);
    EXPECT_TRUE(hud());
    EXPECT_TRUE(hl_hideHUD(view));
    EXPECT_FALSE(hl_hideHUD(view)) << "a fading HUD counts as finished";

    settle();
    ProgressHUD *first = hl_showActivityMessage(view, QStringLiteral("提交中"));
    ProgressHUD *second = hl_showActivityMessage(view, QStringLiteral("加载中"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(ui.hudText(view), QStringLiteral("加载中"));
    EXPECT_TRUE(hl_hideHUD(view));
    EXPECT_FALSE(hud());
}

TEST_F(HUDTest, TheKeyWindowsHUDAndAScreensHUDAreApart) {
    hl_showActivityMessage(view, QStringLiteral("加载中"));
    hl_showActivityMessage(window.get(), QStringLiteral("注销中，请稍后"));
    EXPECT_TRUE(hl_hideHUD(window.get()));
    EXPECT_TRUE(hud());
    EXPECT_EQ(ui.hudText(view), QStringLiteral("加载中"));
}

}  // namespace
