#include "Finger.h"
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenChangeHold.h"
#include "platform/ui/TextField.h"

#include <QMouseEvent>

using platform::NavigationController;
using platform::ViewController;

namespace {

// A screen that is one big button under a field: it counts the taps that reach it and runs what a tap
// should do.
class TapScreen : public ViewController {
public:
    int taps = 0;
    std::function<void()> onTap;
    platform::TextField *field = nullptr;

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(Qt::white);
        auto *button = new platform::Button(view());
        button->setFrame(QRectF(0, 0, 375, 700));
        connect(button, &platform::Button::touchUpInside, this, [this] {
            ++taps;
            if (onTap) onTap();
        });
        field = new platform::TextField(view());
        field->setFrame(QRectF(20, 100, 335, 40));
    }
};

struct Change {
    const char *name;
    // Puts up the screen that the change starts from.
    std::function<TapScreen *()> from;
    // Changes the screen and returns the one that comes.
    std::function<TapScreen *(TapScreen *from, bool animated)> change;
    bool canAnimate;
};

class ScreenChangeTest : public orvotest::WindowFixture {
protected:
    // A fresh stack with `home` at its root, its own change over.
    void showHome() {
        home = new TapScreen;
        nav = new NavigationController(home);
        window->setRootViewController(nav);
        settle();
    }
    TapScreen *fullScreen() {
        auto *screen = new TapScreen;
        screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
        return screen;
    }
    // Queues a whole tap behind the events already waiting, as the window system does for a tap that
    // comes while the application is busy.
    void queueTap() {
        const QPointF global = window->mapToGlobal(point);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(window->windowHandle(), new QMouseEvent(type, point, point, global,
                                                                                Qt::LeftButton, held, {}));
        }
    }

    // Every kind of screen change, from a fresh stack with `home` at its root.
    std::vector<Change> changes() {
        return {
            {"root switch", [this] { return home; },
             [this](TapScreen *, bool) {
                 auto *next = new TapScreen;
                 window->setRootViewController(new NavigationController(next));
                 return next;
             },
             false},
            {"push", [this] { return home; },
             [this](TapScreen *, bool animated) {
                 auto *next = new TapScreen;
                 nav->pushViewController(next, animated);
                 return next;
             },
             true},
            {"pop",
             [this] {
                 auto *pushed = new TapScreen;
                 nav->pushViewController(pushed, false);
                 return pushed;
             },
             [this](TapScreen *, bool animated) {
                 nav->popViewController(animated);
                 return home;
             },
             true},
            {"present", [this] { return home; },
             [this](TapScreen *, bool animated) {
                 TapScreen *next = fullScreen();
                 nav->presentViewController(next, animated);
                 return next;
             },
             true},
            {"dismiss",
             [this] {
                 TapScreen *presented = fullScreen();
                 nav->presentViewController(presented, false);
                 return presented;
             },
             [this](TapScreen *from, bool animated) {
                 from->dismissViewController(animated);
                 return home;
             },
             true},
        };
    }

    const QPointF point{187, 400};
    TapScreen *home = nullptr;
    NavigationController *nav = nullptr;
};

// A tap meant for one screen never lands on the screen that takes its place: neither a tap already
// queued when the change begins, nor the second tap of a double tap whose first tap starts it, nor a
// tap just before the change's time is over. The first tap once it is over reaches the new screen.
TEST_F(ScreenChangeTest, ATapDuringAScreenChangeReachesNothingAndTheNextOneTheNewScreen) {
    enum class Timing { Queued, SecondOfADoubleTap, JustBeforeTheEnd };
    for (const Change &c : changes())
        for (const bool animated : {false, true})
            for (const Timing timing :
                 {Timing::Queued, Timing::SecondOfADoubleTap, Timing::JustBeforeTheEnd}) {
                if (animated && !c.canAnimate) continue;
                SCOPED_TRACE(std::string(c.name) + (animated ? ", animated" : "") + ", timing " +
                             std::to_string(int(timing)));
                showHome();
                QPointer<TapScreen> from = c.from();
                settle();
                TapScreen *next = nullptr;
                from->onTap = [&] { next = c.change(from, animated); };
                orvotest::Finger finger(window.get());
                double passed = 0;
                switch (timing) {
                    case Timing::Queued:
                        queueTap();
                        from->onTap();
                        ui.flush();
                        break;
                    case Timing::SecondOfADoubleTap:
                        ui.doubleTapAt(point);
                        break;
                    case Timing::JustBeforeTheEnd:
                        from->onTap();
                        passed = ViewController::transitionDuration - 0.01;
                        settle(passed);
                        finger.tap(point);
                        break;
                }
                ASSERT_TRUE(next);
                EXPECT_EQ(next->taps, 0) << "the new screen got a tap meant for the old one";
                if (from && from != next) {
                    EXPECT_EQ(from->taps, timing == Timing::SecondOfADoubleTap ? 1 : 0)
                        << "only the tap that started the change reached a screen";
                }

                settle(ViewController::transitionDuration - passed);
                EXPECT_EQ(platform::ScreenChangeHold::heldFor(window.get()), 0);
                finger.tap(point);
                EXPECT_EQ(next->taps, 1) << "once the change is over the new screen takes taps";
            }
}

// Keys aim at no place on the screen: what a scanner gun or a quick person types into the field that has
// the focus arrives whole, Return included, while the change still holds taps.
TEST_F(ScreenChangeTest, KeysDuringAScreenChangeReachTheFocusedField) {
    for (const Change &c : changes()) {
        SCOPED_TRACE(c.name);
        showHome();
        QPointer<TapScreen> from = c.from();
        settle();
        TapScreen *next = c.change(from, c.canAnimate);
        ASSERT_GT(platform::ScreenChangeHold::heldFor(window.get()), 0);
        next->field->becomeFirstResponder();
        int returns = 0;
        QObject::connect(next->field, &platform::TextField::returnKeyPressed, next,
                         [&returns] { ++returns; });
        ui.typeIntoFocus(QStringLiteral("123456789012"));
        ui.pressReturn();
        EXPECT_GT(platform::ScreenChangeHold::heldFor(window.get()), 0) << "typed while the change still held";
        EXPECT_EQ(next->field->text(), QStringLiteral("123456789012"));
        EXPECT_EQ(returns, 1);
        settle(ViewController::transitionDuration);
    }
}

// Nothing holds a window that is not on show, nor the first root of an empty window: no tap can be
// on its way to a screen there.
TEST_F(ScreenChangeTest, AFirstRootHoldsNothing) {
    auto *first = new TapScreen;
    window->setRootViewController(new NavigationController(first));
    EXPECT_EQ(platform::ScreenChangeHold::heldFor(window.get()), 0);
    orvotest::Finger(window.get()).tap(point);
    EXPECT_EQ(first->taps, 1);
}

}  // namespace
