/*
 * Runs a screen's life: its view made on first use, its place among container screens, modal
 * presentation and dismissal, and the paired will/did appearance calls. Every presentation link
 * (presented_, presenting_) lives on the root of the parent_ chain, so any screen inside a
 * container presents and dismisses for the whole container. Presenting adds the new screen's view
 * to the window, frames it as a card or as the full area, and begins appearance transitions that
 * end at once or after transitionDuration. Dismissal collects the target and everything it
 * presents, hides them, ends their transitions, clears the links and releases the target.
 * Appearance transitions pass on to childrenForAppearance() in both directions.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ScreenChangeHold.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// Function-local static: one rule shared by every controller, made on first use; while it is empty
// presentViewController() goes straight to the platform's presentation.
ViewController::PresentationRule &presentationRule() {
    static ViewController::PresentationRule rule;
    return rule;
}

// Only FullScreen hides the presenter; a card, Custom or OverFullScreen leaves it on screen, so
// the presenter gets no appearance calls for them.
bool covers(ModalPresentationStyle style) {
    return style == ModalPresentationStyle::FullScreen;
}

}  // namespace

ViewController::ViewController(QObject *parent) : QObject(parent) {}

ViewController::~ViewController() {
    // The view may sit in another widget tree (a window, a stack's container); it is still ours.
    delete view_.data();
}

// A loadView() override that never calls setView() still ends with a plain View; because view_ is
// a QPointer, a deleted view is made again and viewDidLoad() runs again.
View *ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) setView(new View);
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    setView(new View);
}

// The connections use this controller as context, so the layout hooks stop if the controller goes
// before its view.
void ViewController::setView(View *view) {
    view_ = view;
    setBelongsTo(view, this);
    overlay::viewOf(view, this);
    connect(view, &View::willLayoutSubviews, this, [this] { viewWillLayoutSubviews(); });
    connect(view, &View::didLayoutSubviews, this, [this] { viewDidLayoutSubviews(); });
}

void ViewController::setTitle(const QString &title) {
    title_ = title;
    navigationItem()->setTitle(title);
}

// Made on first use and parented to this controller, so Qt deletes it with the controller.
NavigationItem *ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = new NavigationItem(this);
    return navigationItem_;
}

// Applied at once only when this screen is the top of its stack; otherwise only stored.
void ViewController::setPrefersNavigationBarHidden(bool hidden) {
    prefersNavigationBarHidden_ = hidden;
    NavigationController *nav = navigationController();
    if (nav && nav->topViewController() == this) nav->setNavigationBarHidden(hidden);
}

// The walk starts at the parent, so a stack asked for its own stack returns the one enclosing it,
// not itself.
NavigationController *ViewController::navigationController() const {
    for (ViewController *vc = parent_; vc; vc = vc->parent_)
        if (auto *nav = qobject_cast<NavigationController *>(vc)) return nav;
    return nullptr;
}

// Sets both the logical parent chain and the QObject owner; removeChild() clears only the chain
// link, so the child stays owned.
void ViewController::addChild(ViewController *child) {
    child->parent_ = this;
    child->setParent(this);
}

void ViewController::removeChild(ViewController *child) {
    if (child->parent_ == this) child->parent_ = nullptr;
}

Window *ViewController::window() const {
    return qobject_cast<Window *>(rootView(view_));
}

// The root of the parent chain; a screen with no parent is its own host.
ViewController *ViewController::presentationHost() const {
    const ViewController *vc = this;
    while (vc->parent_) vc = vc->parent_;
    return const_cast<ViewController *>(vc);
}

ViewController *ViewController::presentedViewController() const {
    return presentationHost()->presented_;
}

ViewController *ViewController::presentingViewController() const {
    return presentationHost()->presenting_;
}

void ViewController::setPresentationRule(PresentationRule rule) {
    presentationRule() = std::move(rule);
}

// A null screen is dropped before any rule sees it.
void ViewController::presentViewController(ViewController *screen, bool animated,
                                           std::function<void()> completion) {
    if (!screen) return;
    if (presentationRule())
        presentationRule()(this, screen, animated, std::move(completion));
    else
        presentViewControllerDirectly(screen, animated, std::move(completion));
}

void ViewController::presentViewControllerDirectly(ViewController *screen, bool animated,
                                                   std::function<void()> completion) {
    ViewController *host = presentationHost();
    Window *window = host->window();
    // Refuses when the screen is the host itself, when the host already presents one, or when the
    // host's view is in no Window.
    if (!screen || screen == host || host->presented_ || !window) {
        qWarning("A screen that is not on show, or already presents another, cannot present.");
        return;
    }
    ScreenChangeHold::begin(window);
    overlay::cover(host);
    host->presented_ = screen;
    screen->presenting_ = host;
    // The host becomes the QObject owner, so deleting the host deletes the screen too.
    screen->setParent(host);
    overlay::presented(screen, this);

    View *view = screen->view();
    overlay::addScreenView(window, view);
    const QRectF area = window->bounds();
    const ModalPresentationStyle style = screen->modalPresentationStyle();
    // With a top inset of 47 the card starts at y 57 and is 57 points shorter than the window, at
    // full width.
    if (style == ModalPresentationStyle::PageSheet || style == ModalPresentationStyle::Automatic) {
        // A card over the presenter, clear of the status bar.
        const double top = window->safeAreaInsets().top() + 10;
        view->setFrame(area.adjusted(0, top, 0, 0));
        view->setCornerRadius(10);
        view->setClipsToBounds(true);
    } else {
        view->setFrame(area);
    }
    const bool hidesPresenter = covers(style);
    screen->beginAppearanceTransition(true, animated);
    if (hidesPresenter) host->beginAppearanceTransition(false, animated);
    // QPointer captures let the step skip a screen or host deleted meanwhile; the presenter is
    // hidden only if it still presents this screen.
    auto finish = [screen = QPointer(screen), host = QPointer(host), hidesPresenter,
                   completion = std::move(completion)] {
        if (!screen) return;
        screen->endAppearanceTransition();
        if (hidesPresenter && host && host->presented_ == screen) {
            if (host->view_) host->view_->hide();
            host->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (animated)
        dispatch::after(transitionDuration, screen, finish);
    else
        finish();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController *host = presentationHost();
    ViewController *presenter = nullptr;
    ViewController *target = nullptr;
    // A host that presents dismisses what it presents; a host that is itself presented dismisses
    // itself.
    if (host->presented_) {
        presenter = host;
        target = host->presented_;
    } else if (host->presenting_) {
        presenter = host->presenting_;
        target = host;
    }
    if (!target) overlay::dismissShownInWindow(this);
    // A target already dismissing only gets the completion run, so a second call starts nothing.
    if (!target || target->dismissing_) {
        if (completion) completion();
        return;
    }
    ScreenChangeHold::begin(target->view_ ? target->view_.data() : presenter->view_.data());
    // Everything above the target goes with it, topmost first.
    QList<QPointer<ViewController>> chain;
    // With A presenting B presenting C and target B, the list becomes [C, B].
    for (ViewController *vc = target; vc; vc = vc->presented_) chain.prepend(vc);
    for (const auto &vc : chain) {
        markLeft(vc);
        vc->dismissing_ = true;
        vc->beginAppearanceTransition(false, animated);
    }
    const bool revealsPresenter = covers(target->modalPresentationStyle());
    if (revealsPresenter) {
        // Shown before the animation so the presenter is visible behind the leaving screens.
        if (presenter->view_) presenter->view_->show();
        presenter->beginAppearanceTransition(true, animated);
    }
    auto finish = [chain, presenter = QPointer(presenter), target = QPointer(target), revealsPresenter,
                   completion = std::move(completion)] {
        for (const auto &vc : chain) {
            if (!vc) continue;
            if (vc->view_) vc->view_->hide();
            vc->endAppearanceTransition();
        }
        if (presenter) {
            // Cleared only if the link still points at this target.
            if (presenter->presented_ == target) presenter->presented_ = nullptr;
            if (revealsPresenter) presenter->endAppearanceTransition();
        }
        if (target) {
            target->presenting_ = nullptr;
            // Screens presented by the target are its QObject children and go with it.
            target->deleteLater();
        }
        if (completion) completion();
        overlay::settle();
    };
    if (animated)
        dispatch::after(transitionDuration, presenter, finish);
    else
        finish();
}

bool ViewController::isAppearedOrAppearing() const {
    return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin in the same direction does nothing; view() makes sure the hooks find a
    // loaded view.
    if (appearing == isAppearedOrAppearing()) return;
    appearanceAnimated_ = animated;
    view();
    if (appearing) {
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (ViewController *child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // Only a begun transition ends; the view is laid out before viewDidAppear, which gets the
    // animated flag stored at begin.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        if (view_) view_->layoutIfNeeded();
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (ViewController *child : childrenForAppearance()) child->endAppearanceTransition();
}

}  // namespace platform
