/*
 * Checks the kit's HUD helpers on a fixture view driven by a controlled clock: settle advances
 * time, hud() reads the view's current HUD and touchesReachTheScreen tells whether a HUD blocks
 * taps. The tests cover error texts turning into text toasts by length, the app's look, and when a
 * helper reuses the view's HUD or takes a new one. They also check how a later timed hide or
 * completion replaces an earlier one and how notices show above a waiting HUD. The spinner and
 * loading-picture animations, the meeting message's icon and caller custom views are covered as
 * well.
 */
#include "uikit/TouchScreenFixture.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WaitedCall.h"
#include "uikit/PodBundleHelp.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"

#include <cmath>

using platform::ProgressHUD;

namespace {

class HUDTest : public orvotest::TouchScreenFixture {
protected:
    // As these tests read it, this gives null once a hide has started, and gives the notice when a
    // notice sits above a wait.
    ProgressHUD *hud() const { return ProgressHUD::HUDForView(view); }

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
        // Reading 0.05 s before and at the due time pins the hide to exactly the expected
        // duration.
        settle(c.shownFor - 0.05);
        EXPECT_TRUE(hud());
        settle(0.05);
        EXPECT_FALSE(hud());
        // Letting the fade end stops the next case from reusing this case's HUD.
        settle(ProgressHUD::animationDuration);
    }
}

TEST_F(HUDTest, ToastsGiveEveryNewHUDTheAppLook) {
    // A success on a view with no HUD shows the kit's image as custom view in a bezel at least 110
    // square, with details text of unlimited lines.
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
    // A waiting HUD has no timed hide; an error then reuses it, switches it to a mark, lets
    // touches through and hides it 1.2 s later.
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
    // 1.2 s plus the fade clears the first HUD, so the error starts a new one, and the success
    // that reuses it keeps letting touches through.
    settle(1.2 + ProgressHUD::animationDuration);

    hl_showError(view, QStringLiteral("失败"), 1.2);
    hl_showSuccess(view, QStringLiteral("成功"), 1.2);
    EXPECT_TRUE(touchesReachTheScreen());
}

TEST_F(HUDTest, ALaterTimedHideReplacesTheEarlierOne) {
    hl_showSuccess(view, QStringLiteral("成功"), 1.2);
    settle(0.5);
    // The error at 0.5 s reuses the success's HUD and restarts the hide, now due at 1.7 s: still
    // up at 1.3 s, gone at 1.7 s.
    hl_showError(view, QStringLiteral("失败"), 1.2);
    settle(0.8);
    EXPECT_TRUE(hud()) << "the first hide was due at 1.2 s";
    settle(0.4);
    EXPECT_FALSE(hud());
}

// A request sent after a refusal shows its waiting message on the toast's HUD: it must hold the screen
// until the request ends, not until the toast's time runs out.
TEST_F(HUDTest, AWaitingMessageOverAToastBlocksTouchesAndOutlivesTheToastsTime) {
    const struct {
        const char *name;
        std::function<void(std::function<void()>)> toast;
        double shownFor;
    } toasts[] = {
        {"failed mark", [&](auto done) { hl_showError(view, QStringLiteral("失败"), 1.2, done); }, 1.2},
        {"long error",
         [&](auto done) { hl_showError(view, QStringLiteral("请求失败，请稍后重试"), 1.2, done); }, 3.0},
        {"text", [&](auto done) { hl_showMessage(view, QStringLiteral("已提交"), 1.2, done); }, 1.2},
        {"success", [&](auto done) { hl_showSuccess(view, QStringLiteral("成功"), 1.2, done); }, 1.2},
    };
    const struct {
        const char *name;
        std::function<ProgressHUD *()> wait;
    } waits[] = {
        {"spinner", [&] { return hl_showActivity(view); }},
        {"spinner and text", [&] { return hl_showActivityMessage(view, QStringLiteral("正在提交")); }},
        {"loading picture", [&] { return hl_showPMBMessage(view, QStringLiteral("加载中")); }},
    };
    for (const auto &t : toasts) {
        for (const auto &w : waits) {
            SCOPED_TRACE(std::string(t.name) + " then " + w.name);
            int toastDone = 0;
            // The toast runs for 0.1 s, then the wait reuses its HUD; settling past the toast's
            // own time must leave the wait up because its timed hide was dropped.
            t.toast([&] { ++toastDone; });
            settle(0.1);
            ProgressHUD *waiting = w.wait();
            settle(t.shownFor + ProgressHUD::animationDuration);
            EXPECT_EQ(hud(), waiting) << "the toast's timed hide is dropped";
            EXPECT_FALSE(touchesReachTheScreen()) << "a tap under the waiting message reaches nothing";
            EXPECT_TRUE(hl_hideHUD(view));
            settle(ProgressHUD::animationDuration);
            EXPECT_EQ(toastDone, 0) << "the waiting message's completion replaces the toast's";
        }
    }
}

TEST_F(HUDTest, AToastOverAWaitingMessageKeepsItsOwnTimeAndLetsTouchesThrough) {
    hl_showActivityMessage(view, QStringLiteral("正在提交"));
    settle(0.1);
    int done = 0;
    // The time counts from the error, not the wait: still up 1.1 s after it, gone after 1.2 s plus
    // the fade, with its completion run once.
    hl_showError(view, QStringLiteral("失败"), 1.2, [&] { ++done; });
    EXPECT_TRUE(touchesReachTheScreen());
    settle(1.1);
    EXPECT_TRUE(hud());
    settle(0.1 + ProgressHUD::animationDuration);
    EXPECT_FALSE(hud());
    EXPECT_EQ(done, 1);
}

TEST_F(HUDTest, TwoToastsInARowEachKeepTheirOwnTime) {
    hl_showError(view, QStringLiteral("请求失败，请稍后重试"), 1.2);
    settle(2.5);
    // This reuses the long toast's HUD 2.5 s in; had the first 3 s hide survived it would fire 0.5
    // s later, but the HUD is up 1.0 s in and gone at 1.2 s.
    hl_showError(view, QStringLiteral("失败"), 1.2);
    settle(1.0);
    EXPECT_TRUE(hud()) << "the long toast's 3 s do not end the second toast";
    EXPECT_TRUE(touchesReachTheScreen());
    settle(0.2);
    EXPECT_FALSE(hud());
}

TEST_F(HUDTest, AToastThatReusesAHUDReplacesItsCompletion) {
    int successDone = 0, errorDone = 0;
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++successDone; });
    // The error reusing the success's HUD takes over its completion, so only the error's runs; an
    // error given none leaves the HUD with none.
    hl_showError(view, QStringLiteral("失败"), 1.2, [&] { ++errorDone; });
    settle(3);
    EXPECT_EQ(successDone, 0);
    EXPECT_EQ(errorDone, 1);
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++successDone; });
    hl_showError(view, QStringLiteral("失败"), 1.2);
    settle(3);
    EXPECT_EQ(successDone, 0) << "an error without completion drops the success's";
}

TEST_F(HUDTest, ANoticeHidesAToastsHUDAtOnceAndStartsAfresh) {
    int completions = 0;
    hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++completions; });
    ProgressHUD *old = hud();
    // The notice hides the success's HUD at once, running its completion, and shows a new text
    // HUD; the notice with a completion below shows unlimited lines.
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

// A notice that comes while a request is out (a refused scan, a message from the server) leaves the
// request's waiting message in place: taken down, it would free the screen beneath mid-request.
TEST_F(HUDTest, ANoticeOverAWaitingMessageShowsAboveItAndTheWaitHoldsTheScreenUntilHidden) {
    const QString text = QStringLiteral("该条码不是礼品码");
    const struct {
        const char *name;
        std::function<void(std::function<void()>)> show;
        double shownFor;
        int completions;
    } notices[] = {
        {"one-line notice", [&](auto) { hl_showMessageWithGestureEnable(view, text, 1.2); }, 1.2, 0},
        {"notice with completion", [&](auto done) { hl_showMessageWithGestureEnable(view, text, 1.5, done); },
         1.5, 1},
        {"meeting message", [&](auto) { hl_showMeetingErrorActivityMessage(view, text, 2, 0); }, 2, 0},
    };
    const struct {
        const char *name;
        std::function<ProgressHUD *()> wait;
    } waits[] = {
        {"spinner", [&] { return hl_showActivity(view); }},
        {"spinner and text", [&] { return hl_showActivityMessage(view, QStringLiteral("正在查询")); }},
        {"loading picture", [&] { return hl_showPMBMessage(view, QStringLiteral("加载中")); }},
    };
    for (const auto &n : notices)
        for (const auto &w : waits) {
            SCOPED_TRACE(std::string(n.name) + " over " + w.name);
            int done = 0;
            QPointer<ProgressHUD> waiting = w.wait();
            settle(0.1);
            // show gets the counter, but the one-line notice and the meeting message ignore it,
            // which is why their expected completions are 0.
            n.show([&] { ++done; });
            QPointer<ProgressHUD> notice = hud();
            ASSERT_TRUE(notice);
            ASSERT_NE(notice, waiting) << "the notice has a HUD of its own";
            EXPECT_TRUE(ui.hudText(view).endsWith(text)) << "the notice shows on top";
            ASSERT_TRUE(waiting && !waiting->isFinished()) << "the waiting message stays up";
            EXPECT_FALSE(touchesReachTheScreen()) << "the wait takes the taps through the notice";

            settle(n.shownFor + ProgressHUD::animationDuration);
            EXPECT_TRUE(!notice || notice->isFinished()) << "the notice goes on its own time";
            EXPECT_EQ(done, n.completions);
            EXPECT_EQ(hud(), waiting) << "the wait outlives the notice";
            EXPECT_FALSE(touchesReachTheScreen());

            // Only the explicit hide ends the wait and frees touches.
            EXPECT_TRUE(hl_hideHUD(view));
            settle(ProgressHUD::animationDuration);
            EXPECT_FALSE(hud());
            EXPECT_TRUE(touchesReachTheScreen());
        }
}

// What ends a request ends its own wait, not the notice above it, whether the notice is still up or
// gone: hiding it, or a result shown in its place.
TEST_F(HUDTest, WhatEndsARequestEndsTheWaitUnderANoticeAndLeavesTheNoticeItsTime) {
    // An empty text: the ending hides the waiting message; otherwise it shows its result in its place.
    const struct {
        const char *name;
        std::function<void()> end;
        QString text;
        double shownFor;
    } endings[] = {
        {"hidden", [&] { EXPECT_TRUE(hl_hideHUD(view)); }, {}, 0},
        {"failed mark", [&] { hl_showError(view, QStringLiteral("失败"), 1.2); }, QStringLiteral("失败"),
         1.2},
        {"long error", [&] { hl_showError(view, QStringLiteral("请求失败，请稍后重试"), 1.2); },
         QStringLiteral("请求失败，请稍后重试"), 3.0},
        {"success", [&] { hl_showSuccess(view, QStringLiteral("成功"), 1.2); }, QStringLiteral("成功"), 1.2},
        {"text", [&] { hl_showMessage(view, QStringLiteral("已提交"), 1.2); }, QStringLiteral("已提交"), 1.2},
        {"custom view",
         [&] { hl_showMessageCustomView(view, QStringLiteral("已保存"), new platform::View, 1.2); },
         QStringLiteral("已保存"), 1.2},
    };
    for (const auto &e : endings)
        for (const bool noticeStillUp : {true, false}) {
            SCOPED_TRACE(std::string(e.name) +
                         (noticeStillUp ? " while the notice is up" : " after the notice"));
            int done = 0;
            // The wait comes first, then a notice above it with a 1.5 s time and a counter.
            QPointer<ProgressHUD> waiting = hl_showActivityMessage(view, QStringLiteral("正在查询"));
            hl_showMessageWithGestureEnable(view, QStringLiteral("该条码不是礼品码"), 1.5, [&] { ++done; });
            QPointer<ProgressHUD> notice = hud();
            // In the other branch the notice's time runs out before the ending, so only the wait
            // is left for it to act on.
            if (!noticeStillUp) settle(1.5 + ProgressHUD::animationDuration);

            e.end();
            ASSERT_TRUE(waiting);
            if (e.text.isEmpty()) {
                EXPECT_TRUE(waiting->isFinished()) << "hiding ends the wait, not the notice";
            } else {
                EXPECT_FALSE(waiting->isFinished());
                EXPECT_NE(waiting->mode(), ProgressHUD::Mode::Indeterminate);
                EXPECT_EQ(waiting->detailsLabel()->text(), e.text) << "the result takes the wait's HUD";
            }
            if (noticeStillUp) {
                EXPECT_TRUE(notice && !notice->isFinished()) << "the notice keeps its time";
                EXPECT_EQ(done, 0);
            }

            // The longer of the result's time and the notice's 1.5 s, plus the fade, lets both go;
            // the notice's completion runs exactly once either way.
            settle(std::max(e.shownFor, 1.5) + ProgressHUD::animationDuration);
            EXPECT_FALSE(hud());
            EXPECT_EQ(done, 1);
            EXPECT_TRUE(touchesReachTheScreen());
        }
}

TEST_F(HUDTest, ASecondNoticeReplacesTheFirstButNotTheWaitBeneath) {
    QPointer<ProgressHUD> waiting = hl_showActivityMessage(view, QStringLiteral("正在查询"));
    hl_showMessageWithGestureEnable(view, QStringLiteral("第一条"), 1.2);
    QPointer<ProgressHUD> first = hud();
    // The second notice ends the first but leaves the wait; the hide then ends the wait, while the
    // notice keeps its text and lets touches through.
    hl_showMessageWithGestureEnable(view, QStringLiteral("第二条"), 1.2);
    EXPECT_TRUE(!first || first->isFinished());
    EXPECT_EQ(ui.hudText(view), QStringLiteral("第二条"));
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->isFinished());
    EXPECT_FALSE(touchesReachTheScreen());
    EXPECT_TRUE(hl_hideHUD(view));
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_EQ(ui.hudText(view), QStringLiteral("第二条"));
    EXPECT_TRUE(touchesReachTheScreen());
}

TEST_F(HUDTest, ZeroDurationStaysUntilHiddenAndTwoWaitsShareOneHUD) {
    // A zero duration gives no timed hide, so the success is still up after 60 s; the second hide
    // returns false because the first already started the fade.
    hl_showSuccess(view, QStringLiteral("成功"), 0);
    settle(60);
    EXPECT_TRUE(hud());
    EXPECT_TRUE(hl_hideHUD(view));
    EXPECT_FALSE(hl_hideHUD(view)) << "a fading HUD counts as finished";

    settle();
    ProgressHUD *first = hl_showActivityMessage(view, QStringLiteral("提交中"));
    // Two waiting messages share one HUD, which shows the later text.
    ProgressHUD *second = hl_showActivityMessage(view, QStringLiteral("加载中"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(ui.hudText(view), QStringLiteral("加载中"));
    EXPECT_TRUE(hl_hideHUD(view));
    EXPECT_FALSE(hud());
}

TEST_F(HUDTest, TheKeyWindowsHUDAndAScreensHUDAreApart) {
    // The calls the two waits wait for stay out.
    const auto calls = platform::WaitedCall::start();
    hl_showActivityMessage(view, QStringLiteral("加载中"));
    // HUDs of the window and of the screen view are kept apart: hiding the window's leaves the
    // view's wait and its text.
    hl_showActivityMessage(window.get(), QStringLiteral("注销中，请稍后"));
    EXPECT_TRUE(hl_hideHUD(window.get()));
    EXPECT_TRUE(hud());
    EXPECT_EQ(ui.hudText(view), QStringLiteral("加载中"));
}

// Every way a spinner leaves the screen or stops gives its timer back: nothing ticks for a spinner
// that cannot be seen, nor for a HUD that is gone.
TEST_F(HUDTest, TheSpinnerTurnsWithTheClockAndKeepsNoTimerOnceStoppedOrUnseen) {
    const struct {
        const char *name;
        std::function<void()> stop;
    } cases[] = {
        {"stopped", [&] { hud()->indicator()->stopAnimating(); }},
        {"a toast takes over the HUD", [&] { hl_showError(view, QStringLiteral("失败"), 0); }},
        {"the HUD is hidden", [&] { hl_hideHUD(view); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        // The clock's pending count before the spinner is the baseline that every way of stopping
        // must return to.
        const int idle = clock.pendingCount();
        ProgressHUD *waiting = hl_showActivity(view);
        settle(ProgressHUD::animationDuration);
        QPointer<platform::ActivityIndicator> spinner = waiting->indicator();
        ASSERT_TRUE(spinner->isVisible());
        EXPECT_TRUE(spinner->isAnimating());
        const double angle = spinner->angle();
        const QImage drawn = spinner->grab().toImage();
        // 0.1 s later the angle must have moved by 30 degrees, wrapping at 360, and the drawing
        // must differ.
        settle(0.1);
        EXPECT_EQ(spinner->angle(), std::fmod(angle + 30, 360)) << "one spoke per twelfth of a second";
        EXPECT_NE(spinner->grab().toImage(), drawn);

        c.stop();
        settle(ProgressHUD::animationDuration);
        EXPECT_EQ(clock.pendingCount(), idle);
        // The hide can delete the spinner; the QPointer is then null and only the timer count is
        // checked.
        if (spinner) {
            const double stoppedAt = spinner->angle();
            settle(2);
            EXPECT_EQ(spinner->angle(), stoppedAt);
        }
        // Clears the HUD between cases, for the cases that only stopped the spinner or turned it
        // into a toast.
        hl_hideHUD(view);
        settle(ProgressHUD::animationDuration);
    }
}

TEST_F(HUDTest, TheLoadingToastTurnsThroughItsSeventeenPicturesOnTheClock) {
    // The call it waits for stays out.
    const auto call = platform::WaitedCall::start();
    ProgressHUD *loading = hl_showPMBMessage(view, QStringLiteral("加载中"));
    EXPECT_EQ(loading->mode(), ProgressHUD::Mode::CustomView);
    EXPECT_TRUE(loading->isSquare());
    EXPECT_EQ(loading->margin(), 8);
    EXPECT_EQ(loading->minSize(), QSizeF(110, 110));
    platform::View *container = loading->customView();
    ASSERT_TRUE(container);
    auto *turning = container->findChild<platform::ImageView *>();
    auto *label = container->findChild<platform::Label *>();
    ASSERT_TRUE(turning && label);

    // At 0.05 s per picture, the 17 steps pass frames 0 to 16, and the last step wraps back to
    // frame 0.
    for (int step = 1; step <= 17; ++step) {
        EXPECT_EQ(turning->animationFrame(), step - 1);
        clock.advance(0.05);
    }
    EXPECT_EQ(turning->animationFrame(), 0) << "after the 17th picture the cycle starts again";
    settle(ProgressHUD::animationDuration);
    ui.snapshot(QStringLiteral("hud_loading"));

    const QRectF box = container->bounds();
    // The picture is 42 square and centred, 18 from the top; the label sits 8 below it and 10
    // above the box's bottom.
    EXPECT_EQ(turning->frame(), QRectF((box.width() - 42) / 2, 18, 42, 42));
    EXPECT_EQ(label->text(), QStringLiteral("加载中"));
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(label->textColor(), QColor(Qt::white));
    EXPECT_EQ(label->frame().top(), turning->frame().bottom() + 8);
    EXPECT_EQ(label->frame().bottom(), box.bottom() - 10);
    EXPECT_NEAR(label->frame().center().x(), box.center().x(), 0.5);
    EXPECT_EQ(loading->bezelView()->frame().width(), loading->bezelView()->frame().height());

    const auto &frames = turning->animationImages();
    ASSERT_EQ(frames.size(), 17u);
    // Each picture must differ from the next, the last compared with the first, so every step
    // changes what is drawn.
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_FALSE(frames[i].isNull()) << "picture " << i + 1;
        EXPECT_NE(frames[i].bitmap(), frames[(i + 1) % frames.size()].bitmap()) << "picture " << i + 1;
    }
    settle(60);
    EXPECT_EQ(hud(), loading) << "no timed hide";
    EXPECT_TRUE(turning->isAnimating());
}

TEST_F(HUDTest, AMeetingMessageAlwaysTakesANewHUDAndPicksItsIconByType) {
    const struct {
        unsigned type;
        const char *picture;
    } cases[] = {
        {0, "icon_pod_meeting_hud_remind_error"},
        {1, "icon_pod_meeting_hud_remind_white_error"},
        {2, "icon_pod_meeting_hud_cancelsilence_error"},
        {7, "icon_pod_meeting_hud_remind_white_error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        int oldDone = 0;
        // A success with a counter comes first, so the test can check that the meeting HUD neither
        // reuses it nor runs its completion.
        hl_showSuccess(view, QStringLiteral("成功"), 1.2, [&] { ++oldDone; });
        ProgressHUD *old = hud();
        const QString text = QStringLiteral("主持人已将你静音");
        ProgressHUD *meeting = hl_showMeetingErrorActivityMessage(view, text, 2, c.type);
        EXPECT_NE(meeting, old);
        EXPECT_EQ(hud(), meeting);
        EXPECT_EQ(meeting->mode(), ProgressHUD::Mode::Text);
        EXPECT_EQ(meeting->margin(), 10);
        EXPECT_EQ(meeting->bezelStyle(), ProgressHUD::BezelStyle::SolidColor);
        EXPECT_NEAR(meeting->bezelColor().alphaF(), 0.3, 0.01);
        EXPECT_EQ(meeting->bezelColor().rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(meeting->detailsLabel()->font().pixelSize(), 12);
        EXPECT_EQ(meeting->detailsLabel()->numberOfLines(), 0);
        EXPECT_TRUE(touchesReachTheScreen());

        const auto &message = meeting->detailsLabel()->attributedText();
        ASSERT_TRUE(message);
        // The text starts with the object replacement character that holds the icon attachment,
        // then a space, then the message.
        EXPECT_EQ(message->string(), QString(QChar::ObjectReplacementCharacter) + u' ' + text);
        const auto icon = message->attributesAt(0).attachment;
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->image.bitmap(),
                  bundleKey(QStringLiteral("HLProgressHUD"), QLatin1String(c.picture)).bitmap());
        EXPECT_EQ(icon->size, QSizeF(14, 14));
        EXPECT_EQ(icon->baselineOffset, -3);
        EXPECT_EQ(message->attributesAt(1).font->pixelSize(), 12);
        // A label with the same 12 px system font and the text without the icon gives the width
        // that the icon must add.
        platform::Label measured;
        measured.setFont(platform::Font::system(12));
        measured.setText(QStringLiteral(" ") + text);
        EXPECT_NEAR(meeting->detailsLabel()->intrinsicContentSize().width(),
                    measured.intrinsicContentSize().width() + 14, 1.5)
            << "the icon takes 14 points of the line";

        settle(1.2 + ProgressHUD::animationDuration);
        EXPECT_EQ(oldDone, 0) << "the replaced HUD was taken off, not hidden";
        EXPECT_EQ(hud(), meeting);
        if (c.type == 0) ui.snapshot(QStringLiteral("hud_meeting"));
        // A second meeting message also takes a new HUD rather than the one already up.
        EXPECT_EQ(hl_showMeetingErrorActivityMessage(view, text, 2, c.type) == meeting, false)
            << "never reused, even by another meeting message";
        settle(2 + ProgressHUD::animationDuration);
        EXPECT_FALSE(hud());
    }
}

TEST_F(HUDTest, TheCallersCustomViewShowsOverTheTextAndLeavesAfterItsDuration) {
    // The caller's view is shown as it is, in custom-view mode, and leaves once 1.5 s have passed,
    // running the completion once.
    int done = 0;
    auto *badge = new platform::View(QRectF(0, 0, 40, 40));
    badge->setBackgroundColor(QColor(0x07, 0xC1, 0x60));
    ProgressHUD *shown =
        hl_showMessageCustomView(view, QStringLiteral("已保存"), badge, 1.5, [&] { ++done; });
    EXPECT_EQ(shown->mode(), ProgressHUD::Mode::CustomView);
    EXPECT_EQ(shown->customView(), badge);
    EXPECT_EQ(ui.hudText(view), QStringLiteral("已保存"));
    settle(ProgressHUD::animationDuration);
    EXPECT_TRUE(badge->isVisible());
    ui.snapshot(QStringLiteral("hud_custom_view"));
    // The fade and this settle together reach 1.45 s, just before the 1.5 s hide is due, so the
    // same HUD is still up.
    settle(1.5 - ProgressHUD::animationDuration - 0.05);
    EXPECT_EQ(hud(), shown);
    settle(0.05 + ProgressHUD::animationDuration);
    EXPECT_FALSE(hud());
    EXPECT_EQ(done, 1);

    // Without a duration the HUD is still there after 60 s.
    ProgressHUD *kept = hl_showMessageCustomView(view, QStringLiteral("处理中"), new platform::View);
    settle(60);
    EXPECT_EQ(hud(), kept) << "the short form has no timed hide";
}

}  // namespace
