/*
 * Keeps a stack of child screens and shows the top one's view beneath a shared NavigationBar.
 * Push, pop, popTo and setViewControllers edit stack_; once the view is loaded they go through
 * showTop. showTop puts the new top view under the bar, starts appearance transitions when on
 * screen, updates the bar and lays out. It then ends the transitions, hides the old top and
 * deletes leaving screens, at once or after transitionDuration when animated. An application-wide
 * event filter turns a rightward swipe on the top screen into a pop.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ScreenChangeHold.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent), bar_(new NavigationBar) {
    if (root) {
        addChild(root);
        stack_.append(root);
    }
    connect(bar_, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    // Installed on the application, so the filter sees events for every object.
    qApp->installEventFilter(this);
}

NavigationController::~NavigationController() {
    // A bar never added to a container has no owner, so it is deleted here; otherwise the
    // container owns it.
    if (bar_ && !bar_->parentWidget()) delete bar_;
}

void NavigationController::loadView() {
    auto *container = new View;
    container->setBackgroundColor(Qt::white);
    statusBarBackground_ = new View(container);
    // The bar goes in first so showTop can insert screen views below it.
    container->addSubview(bar_);
    connect(container, &View::didLayoutSubviews, this, &NavigationController::layoutContent);
    setView(container);
    // Screens set before loading are shown now, with no old top and no animation.
    if (topViewController()) showTop(nullptr, false, {});
}

NavigationBar *NavigationController::navigationBar() {
    return bar_;
}

QList<ViewController *> NavigationController::viewControllers() const {
    QList<ViewController *> screens;
    // Entries that have become null are skipped, so every caller sees only live screens.
    for (const auto &vc : stack_)
        if (vc) screens.append(vc);
    return screens;
}

ViewController *NavigationController::topViewController() const {
    const QList<ViewController *> screens = viewControllers();
    return screens.isEmpty() ? nullptr : screens.last();
}

ViewController *NavigationController::visibleViewController() const {
    if (ViewController *presented = presentedViewController()) return presented;
    return topViewController();
}

QList<ViewController *> NavigationController::childrenForAppearance() const {
    ViewController *top = topViewController();
    // Only the top screen has appearance calls passed on to it.
    return top ? QList<ViewController *>{top} : QList<ViewController *>{};
}

void NavigationController::pushViewController(ViewController *screen, bool animated) {
    // A null screen or one already on the stack is ignored.
    if (!screen || viewControllers().contains(screen)) return;
    ViewController *oldTop = topViewController();
    addChild(screen);
    stack_.append(screen);
    // Before the view loads the push is only recorded; loadView shows the top.
    if (isViewLoaded()) showTop(oldTop, animated, {});
}

ViewController *NavigationController::popViewController(bool animated) {
    const QList<ViewController *> screens = viewControllers();
    if (screens.size() < 2) return nullptr;
    // Pops to the second screen from the top; value(0) gives the one popped screen or null.
    return popToViewController(screens.at(screens.size() - 2), animated).value(0);
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated) {
    ViewController *root = viewControllers().value(0);
    return root ? popToViewController(root, animated) : QList<ViewController *>{};
}

QList<ViewController *> NavigationController::popToViewController(ViewController *screen, bool animated) {
    QList<ViewController *> screens = viewControllers();
    const qsizetype index = screens.indexOf(screen);
    // A screen not on the stack, or already on top, pops nothing and returns an empty list.
    if (index < 0 || index == screens.size() - 1) return {};
    ViewController *oldTop = screens.last();
    const QList<ViewController *> popped = screens.mid(index + 1);
    for (ViewController *vc : popped) markLeft(vc);
    stack_.clear();
    for (ViewController *vc : screens.mid(0, index + 1)) stack_.append(vc);
    if (isViewLoaded())
        showTop(oldTop, animated, popped);
    else
        for (ViewController *vc : popped) vc->deleteLater();
    // E.g. A B C D popped to B: popped is [C, D] and the result is [D, C].
    QList<ViewController *> topFirst(popped.rbegin(), popped.rend());
    return topFirst;
}

void NavigationController::setViewControllers(const QList<ViewController *> &screens, bool animated) {
    ViewController *oldTop = topViewController();
    QList<ViewController *> leaving;
    // Only screens missing from the new list leave; the others are kept.
    for (ViewController *vc : viewControllers())
        if (!screens.contains(vc)) leaving.append(vc);
    for (ViewController *vc : leaving) markLeft(vc);
    stack_.clear();
    for (ViewController *vc : screens) {
        // Null entries in the new list are skipped.
        if (!vc) continue;
        addChild(vc);
        stack_.append(vc);
    }
    if (isViewLoaded())
        showTop(oldTop, animated, leaving);
    else
        for (ViewController *vc : leaving) vc->deleteLater();
}

void NavigationController::showTop(ViewController *oldTop, bool animated,
                                   const QList<ViewController *> &leaving) {
    ViewController *top = topViewController();
    View *container = view();
    // Appearance transitions run only when this controller is appearing or has appeared.
    const bool onScreen = isAppearedOrAppearing();
    const bool changed = top != oldTop;
    // What floated over the screen that goes under closes first; a popped one's went as it left.
    if (changed && oldTop) overlay::cover(oldTop);
    // Each screen has its own bar state; one it sets in viewWillAppear still wins.
    if (top && changed) barHidden_ = top->prefersNavigationBarHidden();
    // The view goes below the bar so the bar stays on top; show() undoes an earlier hide by
    // finish.
    if (top && changed) {
        View *topView = top->view();
        container->insertSubviewBelow(topView, bar_);
        topView->show();
        if (onScreen) {
            ScreenChangeHold::begin(container);
            if (oldTop) oldTop->beginAppearanceTransition(false, animated);
            top->beginAppearanceTransition(true, animated);
        }
    }
    // A back button is asked for whenever more than one screen is stacked.
    bar_->showItem(top ? top->navigationItem() : nullptr, viewControllers().size() > 1);
    layoutContent();

    // Leaving screens stop being children now but are deleted only in finish; guarded pointers
    // skip any destroyed before then.
    QList<QPointer<ViewController>> gone;
    for (ViewController *vc : leaving) {
        removeChild(vc);
        gone.append(vc);
    }
    // Captures guarded pointers because, when animated, it runs after transitionDuration.
    auto finish = [this, top = QPointer(top), oldTop = QPointer(oldTop), changed, onScreen, gone] {
        // The old top is hidden only if it has not become the top again meanwhile and its view is
        // loaded.
        if (changed && oldTop && oldTop != topViewController() && oldTop->isViewLoaded())
            oldTop->view()->hide();
        if (onScreen && changed) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (top) top->endAppearanceTransition();
        }
        for (const auto &vc : gone)
            if (vc) vc->deleteLater();
    };
    // Animation needs both the flag and being on screen; otherwise finish runs synchronously.
    if (animated && onScreen)
        dispatch::after(transitionDuration, this, finish);
    else
        finish();
}

// The animated flag is ignored and layout follows at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) layoutContent();
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    View *container = view();
    const QRectF area = container->bounds();
    // The status bar backdrop fills the safe area's top inset in the bar's colour.
    const double top = container->safeAreaInsets().top();
    statusBarBackground_->setBackgroundColor(bar_->backgroundColor());
    statusBarBackground_->setFrame(QRectF(0, 0, area.width(), top));
    statusBarBackground_->setHidden(barHidden_);
    bar_->setFrame(QRectF(0, top, area.width(), NavigationBar::height));
    bar_->setHidden(barHidden_);
    // Raised on each layout so the bar stays above screen views inserted later.
    container->bringSubviewToFront(statusBarBackground_);
    container->bringSubviewToFront(bar_);
    if (ViewController *screen = topViewController()) {
        // E.g. opaque bar and safe top 20: the screen starts at y 64; translucent or hidden, it
        // starts at 0.
        const double below = (barHidden_ || bar_->isTranslucent()) ? 0 : top + NavigationBar::height;
        screen->view()->setFrame(area.adjusted(0, below, 0, 0));
    }
}

bool NavigationController::shouldAutorotate() const {
    ViewController *top = topViewController();
    return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

int NavigationController::supportedInterfaceOrientations() const {
    ViewController *visible = visibleViewController();
    if (!visible) return ViewController::supportedInterfaceOrientations();
    // A visible AlertController gets the constant 2 instead of its own answer.
    return qobject_cast<AlertController *>(visible) ? 2 : visible->supportedInterfaceOrientations();
}

int NavigationController::preferredInterfaceOrientationForPresentation() const {
    ViewController *top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation()
               : ViewController::preferredInterfaceOrientationForPresentation();
}

bool NavigationController::prefersStatusBarHidden() const {
    ViewController *top = topViewController();
    return top ? top->prefersStatusBarHidden() : ViewController::prefersStatusBarHidden();
}

int NavigationController::preferredStatusBarStyle() const {
    ViewController *top = topViewController();
    return top ? top->preferredStatusBarStyle() : ViewController::preferredStatusBarStyle();
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Only presses and releases matter, and every path returns false, so no event is consumed.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress) {
        ViewController *top = topViewController();
        // The first widget to see the press decides; the press then travels up its parents.
        if (swipeTracking_ || !widget || !top || !top->isViewLoaded() || !top->isBackSwipeEnabled() ||
            viewControllers().size() < 2 || presentedViewController() ||
            !(widget == top->view() || top->view()->isAncestorOf(widget)))
            return false;
        // A positive edge width limits the start to that strip from the top view's left edge; zero
        // allows anywhere.
        if (top->backSwipeEdgeWidth() > 0 &&
            top->view()->mapFromGlobal(mouse->globalPosition()).x() > top->backSwipeEdgeWidth())
            return false;
        swipeTracking_ = true;
        swipeStart_ = mouse->globalPosition();
        return false;
    }
    // Any release ends tracking, whichever widget it reaches.
    if (swipeTracking_) {
        swipeTracking_ = false;
        const QPointF moved = mouse->globalPosition() - swipeStart_;
        // E.g. bounds 375 wide: a move of (150, 40) pops, while (150, 160) or (100, 10) does not.
        if (isViewLoaded() && moved.x() > view()->bounds().width() / 3 && std::abs(moved.y()) < moved.x())
            dispatch::main(this, [this] { popViewController(true); });
    }
    return false;
}

}  // namespace platform
