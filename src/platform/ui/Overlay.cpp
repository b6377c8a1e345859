#include "platform/ui/Overlay.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform::overlay {

namespace {

// The view property that names the screen a view is the view of.
constexpr char screenProperty[] = "platform_screen";

struct Opening {
    QPointer<QObject> overlay;
    // The screen it goes with.
    QPointer<ViewController> screen;
    Kind kind;
    std::function<void()> close;
    // A card of the window's session: no screen opened it, the root only holds it.
    bool ofSession = false;
};

struct Wait {
    QPointer<Window> window;
    QPointer<QObject> context;
    std::function<void()> block;
};

// Main thread only, so no lock.
struct Registry {
    std::vector<Opening> open;
    QHash<const ViewController *, QPointer<ViewController>> openers;
    std::vector<Wait> waits;
    // The views of the cards shown in windows, in the order they came.
    QList<QPointer<QWidget>> cardViews;
    // The screens shown in their window as cards of its session.
    QSet<const ViewController *> shownInWindow;
    // The (overlay, screen) pairs whose screen's leave is watched already.
    QSet<QPair<const QObject *, const QObject *>> watched;
};

// Never destroyed: an object that goes after the statics still reaches it.
Registry &registry() {
    static auto *r = new Registry;
    return *r;
}

bool within(const QObject *object, const QObject *ancestor) {
    for (const QObject *o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The window a screen is in, or the outermost object it belongs to when it is in none.
const QObject *outermost(const QObject *object) {
    while (object && object->parent()) object = object->parent();
    return object;
}

// Takes the chosen openings out, then closes them: a close may open or close others.
template <typename Chosen>
void closeWhere(Chosen chosen) {
    std::vector<std::function<void()>> due;
    std::erase_if(registry().open, [&](Opening &opening) {
        // Whatever lost its overlay or its screen has gone already.
        if (!opening.overlay || !opening.screen) return true;
        if (!chosen(opening)) return false;
        due.push_back(std::move(opening.close));
        return true;
    });
    for (const auto &close : due)
        if (close) close();
    if (!due.empty()) settle();
}

bool hasCardIn(const QObject *window) {
    return std::ranges::any_of(registry().open, [window](const Opening &opening) {
        return opening.overlay && opening.screen && opening.kind == Kind::Card &&
               outermost(opening.screen) == window;
    });
}

// Whether one of the two screens holds the other (a container and its child, a stack and its screen).
bool related(const QObject *a, const QObject *b) {
    return within(a, b) || within(b, a);
}

// A card that screen opened, which the person answers before anything else of screen.
bool hasCardOpenedBy(const ViewController *screen) {
    return std::ranges::any_of(registry().open, [screen](const Opening &opening) {
        return opening.overlay && opening.screen && opening.kind == Kind::Card && !opening.ofSession &&
               related(opening.screen, screen);
    });
}

// The screen an overlay opened for a leaving screen belongs to: the one its window shows once that has gone.
ViewController *screenUnder(ViewController *screen) {
    return topScreen(qobject_cast<const Window *>(outermost(screen)));
}

// Registers an opening and closes it when screen leaves.
void add(QObject *overlay, ViewController *screen, Kind kind, std::function<void()> close, bool ofSession) {
    Registry &r = registry();
    r.open.push_back({overlay, screen, kind, std::move(close), ofSession});
    const QPair<const QObject *, const QObject *> pair(overlay, screen);
    if (r.watched.contains(pair)) return;
    r.watched.insert(pair);
    QObject::connect(overlay, &QObject::destroyed, [pair] { registry().watched.remove(pair); });
    onLeave(screen, overlay, [pair, overlay = QPointer(overlay), screen = QPointer(screen)] {
        registry().watched.remove(pair);
        closeWhere(
            [&](const Opening &opening) { return opening.overlay == overlay && opening.screen == screen; });
    });
}

// The card views still shown in window, bottom first. A card that has closed holds nothing, even while
// its view still fades out.
QList<QWidget *> shownCards(const QWidget *window) {
    QList<QWidget *> shown;
    for (const auto &card : std::as_const(registry().cardViews))
        if (card && card->parentWidget() == window && !card->isHidden()) shown.append(card);
    const QObjectList &order = window->children();
    std::ranges::sort(shown, {}, [&order](const QWidget *card) { return order.indexOf(card); });
    return shown;
}

// Keys and typed text reach the field with the focus only when no card of its window is over it: a
// scanner gun's codes, like the person's typing, go nowhere under an alert or the notice, and go to the
// same field again once the card has gone. A field of the top card takes them. The field or text view
// hears of what was held back: it would otherwise still show a composition whose commit went nowhere, and a
// field of whole lines would have a code the card cut reach it in pieces.
class KeysUnderCards : public QObject {
public:
    using QObject::QObject;

protected:
    // On the application: it sees a key on its way to the window before any filter of a field does, and
    // an input-method commit, which goes to the field straight.
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::InputMethod:
                break;
            default:
                return false;
        }
        QWidget *target = qobject_cast<QWidget *>(watched);
        if (!target && qobject_cast<QWindow *>(watched)) target = QApplication::focusWidget();
        if (!target) return false;
        // The person answers the top card first.
        const QList<QWidget *> cards = shownCards(target->window());
        if (cards.isEmpty() || cards.last() == target || cards.last()->isAncestorOf(target)) return false;
        if (auto *field = qobject_cast<TextField *>(target->parentWidget())) {
            if (field->editor() == target) field->inputHeldBack(event);
        } else if (auto *view = qobject_cast<TextView *>(target->parentWidget())) {
            if (view->editor() == target) view->inputHeldBack(event);
        }
        return true;
    }
};

// Takes out the openings of overlay (and of overlays gone); true when there were any.
bool takeOpenings(const QObject *overlay) {
    return std::erase_if(registry().open, [overlay](const Opening &opening) {
               return !opening.overlay || opening.overlay == overlay;
           }) > 0;
}

void holdKeysUnderCards() {
    static QPointer<KeysUnderCards> keys;
    if (keys || !qApp) return;
    keys = new KeysUnderCards(qApp);
    qApp->installEventFilter(keys);
}

bool isClear(const Window *window) {
    const ViewController *root = window->rootViewController();
    return !(root && root->presentedViewController()) && !hasCardIn(window);
}

void runClearWaits() {
    std::vector<std::function<void()>> due;
    std::erase_if(registry().waits, [&due](Wait &wait) {
        if (!wait.window || !wait.context || hasLeft(wait.context)) return true;
        if (!isClear(wait.window)) return false;
        due.push_back(std::move(wait.block));
        return true;
    });
    for (const auto &block : due) block();
}

}  // namespace

bool open(QObject *overlay, ViewController *screen, Kind kind, std::function<void()> close) {
    if (!overlay || !screen) return false;
    // Opened again: the earlier opening goes, the card view stays.
    if (takeOpenings(overlay)) settle();
    if (kind == Kind::Transient && isCovered(screen)) return false;
    if (hasLeft(screen)) {
        screen = screenUnder(screen);
        if (!screen || hasLeft(screen)) return false;
    }
    add(overlay, screen, kind, std::move(close), false);
    return true;
}

void showInWindow(Window *window, ViewController *card) {
    ViewController *root = window ? window->rootViewController() : nullptr;
    if (!root || !card || card->presentingViewController() || card->parentViewController() ||
        registry().shownInWindow.contains(card))
        return;
    registry().shownInWindow.insert(card);
    QObject::connect(card, &QObject::destroyed, [key = static_cast<const ViewController *>(card)] {
        registry().shownInWindow.remove(key);
    });
    card->setParent(window);
    View *view = card->view();
    addCardView(window, view);
    view->setFrame(window->bounds());
    card->beginAppearanceTransition(true, false);
    card->endAppearanceTransition();
    closed(card);
    add(
        card, root, Kind::Card, [card] { dismissShownInWindow(card); }, true);
}

bool dismissShownInWindow(ViewController *card) {
    if (!card || !registry().shownInWindow.remove(card)) return false;
    closed(card);
    card->beginAppearanceTransition(false, false);
    if (card->isViewLoaded()) card->view()->hide();
    card->endAppearanceTransition();
    markLeft(card);
    card->deleteLater();
    return true;
}

void addCardView(Window *window, QWidget *view) {
    if (!window || !view) return;
    QList<QPointer<QWidget>> &cards = registry().cardViews;
    cards.removeIf([](const QPointer<QWidget> &card) { return !card; });
    if (!cards.contains(view)) cards.append(view);
    holdKeysUnderCards();
    window->addSubview(view);
}

void addScreenView(Window *window, QWidget *view) {
    if (!window || !view) return;
    const QList<QWidget *> cards = shownCards(window);
    if (!cards.isEmpty())
        window->insertSubviewBelow(view, cards.first());
    else
        window->addSubview(view);
}

void closed(QObject *overlay) {
    if (auto *view = qobject_cast<QWidget *>(overlay)) registry().cardViews.removeAll(view);
    if (takeOpenings(overlay)) settle();
}

bool isCovered(const ViewController *screen) {
    if (!screen || hasLeft(screen)) return true;
    for (const ViewController *vc = screen; vc->parentViewController(); vc = vc->parentViewController()) {
        const auto *stack = qobject_cast<const NavigationController *>(vc->parentViewController());
        if (stack && stack->topViewController() != vc) return true;
    }
    return screen->presentedViewController() || hasCardIn(outermost(screen));
}

void cover(ViewController *screen) {
    if (!screen) return;
    closeWhere([screen](const Opening &opening) {
        return opening.kind == Kind::Transient && within(opening.screen, screen);
    });
}

void viewOf(QWidget *view, ViewController *screen) {
    if (view) view->setProperty(screenProperty, QVariant::fromValue(static_cast<QObject *>(screen)));
}

ViewController *screenOf(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *screen = qobject_cast<ViewController *>(w->property(screenProperty).value<QObject *>()))
            return screen;
    return nullptr;
}

ViewController *topScreen(const Window *window) {
    ViewController *screen = window ? window->rootViewController() : nullptr;
    while (screen) {
        if (ViewController *over = screen->presentedViewController();
            over && over != screen && !hasLeft(over)) {
            screen = over;
            continue;
        }
        auto *stack = qobject_cast<NavigationController *>(screen);
        ViewController *top = stack ? stack->topViewController() : nullptr;
        if (!top) break;
        screen = top;
    }
    return screen;
}

bool isOnTop(const ViewController *screen) {
    const NavigationController *stack = screen ? screen->navigationController() : nullptr;
    // A screen asks its presentation host, the stack's or its container's, what is presented.
    return stack && !hasLeft(screen) && stack->topViewController() == screen &&
           !screen->presentedViewController() && !hasCardOpenedBy(screen);
}

void closeOver(ViewController *screen) {
    if (!screen) return;
    closeWhere([screen](const Opening &opening) {
        return opening.kind == Kind::Card && !opening.ofSession && opening.screen &&
               related(opening.screen, screen);
    });
    if (screen->presentedViewController()) screen->dismissViewController(false);
}

void presented(ViewController *screen, ViewController *presenter) {
    if (!screen || !presenter) return;
    registry().openers.insert(screen, presenter);
    QObject::connect(screen, &QObject::destroyed,
                     [key = static_cast<const ViewController *>(screen)] { registry().openers.remove(key); });
    // A screen that presents for itself takes what it presents along when it leaves.
    if (within(screen, presenter)) return;
    onLeave(presenter, screen, [screen = QPointer(screen)] {
        if (!screen || hasLeft(screen)) return;
        markLeft(screen);
        // After the leave that took its opener, which may be a pop still ordering its stack.
        dispatch::mainQueue([screen] {
            if (screen && screen->presentingViewController()) screen->dismissViewController(false);
        });
    });
}

ViewController *openerOf(const ViewController *screen) {
    return registry().openers.value(screen);
}

void whenClear(Window *window, QObject *context, std::function<void()> block) {
    if (!window || !context || !block) return;
    registry().waits.push_back({window, context, std::move(block)});
    runClearWaits();
}

void settle() {
    // At the next turn: what closed may still be handing on (an answered question runs its answer next).
    static bool queued = false;
    if (std::exchange(queued, true)) return;
    dispatch::mainQueue([] {
        queued = false;
        runClearWaits();
    });
}

}  // namespace platform::overlay
