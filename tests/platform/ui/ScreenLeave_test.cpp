// Every way a screen leaves against every kind of work it still has pending. A left screen lives on through
// its transition; the work fires inside that window, so only the leave rule stops it. Screens that are
// covered, or not yet shown, are not left: their work runs.
#include "WindowFixture.h"

#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/RequestOwner.h"
#include "platform/net/Session.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"

using namespace Qt::StringLiterals;
using platform::ViewController;

namespace {

// The first ten values take the subject off the screen, and the last three leave it where it is.
// leaves() must keep this split.
enum class Way {
    // leaves
    BackButton,
    Swipe,
    Pop,
    PopToRoot,
    PopTo,
    ReplacedStack,
    RootSwitch,
    Dismiss,
    InLeftContainer,
    PresentedByLeft,
    // stays
    CoveredByPush,
    CoveredByPresent,
    NeverShown,
};

// Kinds of work bound to the subject, its `part` or its subview, each of which can fire after the
// subject has been left.
enum class Work { Reply, HudCompletion, Timer, RepeatingTimer, AlertAnswer, Notification, HandBack };

// Only CoveredByPush, CoveredByPresent and NeverShown count as staying, so any new Way value
// counts as leaving unless it is added here.
bool leaves(Way way) {
    return way != Way::CoveredByPush && way != Way::CoveredByPresent && way != Way::NeverShown;
}

// The screen under test, with a part (a QObject child) and a subview as other receivers.
class Subject : public ViewController {
public:
    using ViewController::ViewController;
    // Guards, the repeating timer and the reply callbacks are bound to this child rather than to
    // the screen, to check that a leave also stops work tied to the screen's children.
    QObject *part = new QObject(this);
    platform::net::RequestOwner requests{this};
    // Finds the view named "subview" that viewDidLoad creates, which Timer and Notification use as
    // the receiver of their work.
    platform::View *subview() { return view()->findChild<platform::View *>(u"subview"_s); }

protected:
    void viewDidLoad() override {
        auto *subview = new platform::View(view());
        subview->setObjectName(u"subview"_s);
    }
};

// A screen that shows one child screen inside its own view.
class Container : public ViewController {
public:
    // Registers the subject as a child screen, so popping the container is a way for the subject
    // to leave.
    explicit Container(ViewController *child) : child_(child) { addChild(child); }

protected:
    void viewDidLoad() override { view()->addSubview(child_->view()); }
    // Gives the subject to the container's appearance handling, which lets InLeftContainer expect
    // the subject to leave when only the container is popped.
    QList<ViewController *> childrenForAppearance() const override { return {child_}; }

private:
    ViewController *child_;
};

using Case = std::tuple<Way, Work>;

class ScreenLeave : public orvotest::WindowFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = new ViewController;
        nav = new platform::NavigationController(root);
        window->setRootViewController(nav);
        settle();
    }

    // Puts the subject where the way needs it, shown and settled.
    void place(Way way) {
        // PopToRoot and PopTo build the stack [root, plain, subject, plain], so going back to
        // index 1 or to the root passes over the subject. Dismiss and PresentedByLeft present the
        // subject from root. NeverShown only sets root as the subject's parent, so the subject is
        // never put in a window.
        subject = new Subject;
        switch (way) {
            case Way::PopToRoot:
            case Way::PopTo:
                nav->pushViewController(new ViewController, false);
                nav->pushViewController(subject, false);
                nav->pushViewController(new ViewController, false);
                break;
            case Way::Dismiss:
            case Way::PresentedByLeft:
                root->presentViewController(subject, false);
                break;
            case Way::InLeftContainer:
                nav->pushViewController(new Container(subject), false);
                break;
            case Way::NeverShown:
                subject->setParent(root);
                break;
            default:
                nav->pushViewController(subject, false);
        }
        settle();
    }

    void leaveOrStay(Way way) {
        switch (way) {
            case Way::BackButton:
                ui.tap(nav->navigationBar()->backButton());
                break;
            case Way::Swipe:
                // A drag from the left edge to the right is the stack's back gesture, and it pops
                // the subject at the top.
                ui.swipe({20, 400}, {330, 400});
                ui.flush();
                break;
            case Way::Pop:
            // For InLeftContainer the container is at the top, so popping it takes the subject
            // with it.
            case Way::InLeftContainer:
                nav->popViewController(true);
                break;
            case Way::PopToRoot:
                nav->popToRootViewController(true);
                break;
            case Way::PopTo:
                nav->popToViewController(nav->viewControllers().at(1), true);
                break;
            case Way::ReplacedStack:
                // The new stack no longer holds the subject, so the subject leaves.
                nav->setViewControllers({root, new ViewController}, true);
                break;
            case Way::RootSwitch:
            case Way::PresentedByLeft:
                // For PresentedByLeft the stack that presents the subject is thrown away together
                // with the old root.
                window->setRootViewController(new platform::NavigationController(new ViewController));
                break;
            case Way::Dismiss:
                root->dismissViewController(true);
                break;
            case Way::CoveredByPush:
                nav->pushViewController(new ViewController, true);
                break;
            case Way::CoveredByPresent: {
                auto *cover = new ViewController(subject);  // kept when a presentation is refused
                cover->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
                subject->presentViewController(cover, true);
                break;
            }
            case Way::NeverShown:
                break;
        }
    }

    // The screen the person sees at the top of the window.
    ViewController *visibleTop() const {
        // Follows the chain of presented screens from the window's root, so the alert goes to the
        // screen at the top, since a presenter that already presents refuses a second screen.
        ViewController *top = window->rootViewController();
        while (top->presentedViewController()) top = top->presentedViewController();
        return top;
    }

    ViewController *root = nullptr;
    platform::NavigationController *nav = nullptr;
    QPointer<Subject> subject;
};

TEST_P(ScreenLeave, NothingOfALeftScreenRunsInItsTransition) {
    const auto [way, work] = GetParam();
    place(way);
    int runs = 0;
    // Set by each case and called after leaveOrStay, so the work lands while the left screen is
    // still in its transition.
    std::function<void()> fire;  // what lands inside the transition, once the screen has left

    std::unique_ptr<orvotest::FakeOrganiserServer> server;
    platform::net::TaskPtr reply;
    std::function<void()> handBack;
    switch (work) {
        case Work::Reply: {
            server = std::make_unique<orvotest::FakeOrganiserServer>();
            // Hold mode keeps the reply back until release(), so the request is still open when
            // the leave happens.
            server->route(u"/held"_s, [](const orvotest::RecordedRequest &) {
                return orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold);
            });
            platform::net::Request request;
            request.url = QUrl(server->url(u"/held"_s));
            // The reply is owned by the subject's RequestOwner, and both callbacks are guarded by
            // `part`, so any one of those three can keep runs at 0.
            reply = subject->requests.own(platform::net::Session{}.start(
                request, platform::guard(subject->part, [&runs](const QByteArray &) { ++runs; }),
                platform::guard(subject->part, [&runs](const platform::net::Error &) { ++runs; })));
            // Waits until the server has seen the request, so the call is really open before the
            // leave.
            ASSERT_TRUE(orvotest::waitUntil([&] { return server->count(u"/held"_s) == 1; }));
            fire = [&] {
                server->release();
                ASSERT_TRUE(orvotest::waitUntil([&] { return reply->isFinished(); }));
                ui.flush();
            };
            break;
        }
        case Work::HudCompletion: {
            auto *hud = platform::ProgressHUD::showHUDAddedTo(subject->view(), false);
            hud->setMode(platform::ProgressHUD::Mode::Text);
            hud->label()->setText(u"核销成功"_s);
            hud->completionBlock = [&runs] { ++runs; };
            // The HUD hides after 0.1 seconds, and advancing the clock by 0.2 takes it past that
            // point, to where completionBlock would run.
            hud->hideAnimated(false, 0.1);
            fire = [&] { clock.advance(0.2); };
            break;
        }
        case Work::Timer:
            platform::dispatch::after(0.1, subject->subview(), [&runs] { ++runs; });
            fire = [&] { clock.advance(0.2); };
            break;
        case Work::RepeatingTimer:
            // With a 0.1-second period, advancing 0.25 seconds would give two ticks if the timer
            // still ran.
            platform::Timer::repeating(0.1, subject->part, [&runs] { ++runs; });
            fire = [&] { clock.advance(0.25); };
            break;
        case Work::AlertAnswer: {
            // Answered before the leave: the answer runs once the alert has gone, inside the leave.
            auto *alert = new platform::AlertController(u"提示"_s, u"确定离开？"_s, platform::AlertController::Style::Alert);
            alert->addAction({u"确定"_s, platform::AlertAction::Style::Default,
                              platform::guard(subject, [&runs] { ++runs; })});
            visibleTop()->presentViewController(alert, false);
            // Emitting touchUpInside answers the alert before the leave. The guarded handler waits
            // for the alert's dismissal, which `fire` reaches by advancing one transition's
            // duration.
            emit alert->buttonForAction(0)->touchUpInside();
            fire = [&] { clock.advance(ViewController::transitionDuration); };
            break;
        }
        case Work::Notification:
            // The observer is the subview, so a post after the leave tests work bound to a subview
            // of the screen.
            platform::NotificationCenter::defaultCenter().addObserver(subject->subview(), u"ScreenLeaveTest"_s,
                                                                      [&runs](const QVariant &) { ++runs; });
            fire = [] { platform::NotificationCenter::defaultCenter().post(u"ScreenLeaveTest"_s); };
            break;
        case Work::HandBack:
            // Stands for a callback handed to other code and called back later, guarded only by
            // `part`.
            handBack = platform::guard(subject->part, [&runs] { ++runs; });
            fire = [&] { handBack(); };
            break;
    }

    leaveOrStay(way);
    // If the subject were already deleted, `runs` staying at 0 would prove nothing about the leave
    // rule.
    ASSERT_TRUE(subject) << "the work must land while the screen still lives";
    if (reply) {
        ui.flush();
        // A leave cancels the held call, so the task is finished even though the server has not
        // answered yet; a screen that stays keeps it open.
        EXPECT_EQ(reply->isFinished(), leaves(way)) << "a left screen's calls are cancelled as it leaves";
    }
    fire();
    if (leaves(way)) {
        EXPECT_EQ(runs, 0) << "a left screen's work ran";
    } else {
        EXPECT_GT(runs, 0) << "a screen that has not left must work as ever";
    }

    // Ending the transition deletes a screen that has left, and the QPointer turns to null.
    settle();
    if (leaves(way)) {
        EXPECT_FALSE(subject) << "the screen did not leave";
    }
}

// All 13 × 7 pairs except AlertAnswer with BackButton or Swipe, which leaves 89 cases.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (int w = 0; w <= int(Way::NeverShown); ++w)
        for (int k = 0; k <= int(Work::HandBack); ++k) {
            // The casts depend on both enums counting up from 0 with no gaps, and on NeverShown
            // and HandBack staying last.
            const auto way = Way(w);
            const auto work = Work(k);
            // An alert takes the taps and drags that would leave by hand.
            if (work == Work::AlertAnswer && (way == Way::BackButton || way == Way::Swipe)) continue;
            all.emplace_back(way, work);
        }
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case> &info) {
    // These names must follow the enum order, because each is looked up by the enum's integer
    // value.
    static const char *ways[] = {"BackButton",      "Swipe",          "Pop",           "PopToRoot",
                                 "PopTo",           "ReplacedStack",  "RootSwitch",    "Dismiss",
                                 "InLeftContainer", "PresentedByLeft", "CoveredByPush", "CoveredByPresent",
                                 "NeverShown"};
    static const char *works[] = {"Reply",        "HudCompletion", "Timer",   "RepeatingTimer",
                                  "AlertAnswer",  "Notification",  "HandBack"};
    return std::string(ways[int(std::get<0>(info.param))]) + "_" + works[int(std::get<1>(info.param))];
}

// Each case is named after its Way and Work, for example "Pop_Timer".
INSTANTIATE_TEST_SUITE_P(EveryWayAgainstEveryWork, ScreenLeave, ::testing::ValuesIn(cases()), caseName);

}  // namespace
