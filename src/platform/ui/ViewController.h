#pragma once

#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {

class NavigationController;
class NavigationItem;
class Window;

// How a presented screen covers its presenter, numbered as the phone numbers them.
enum class ModalPresentationStyle {
    Automatic = -2,
    FullScreen = 0,
    PageSheet = 1,
    Custom = 4,
    OverFullScreen = 5,
};

// One screen: a view made on first use, the appearance callbacks, its navigation item, and the
// screens it presents. A presented screen is owned by the screen that presents it; a dismissed
// one is released once its dismissal completes.
class ViewController : public QObject {
    Q_OBJECT
public:
    // The screen-changing animations (push, pop, present, dismiss) last this long.
    static constexpr double transitionDuration = 0.3;

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    View *view();
    bool isViewLoaded() const { return view_ != nullptr; }

    QString title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(const QString &title);
    NavigationItem *navigationItem();

    // The stack this screen is in, or the stack of the screen that contains it.
    NavigationController *navigationController() const;
    ViewController *parentViewController() const { return parent_; }

    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // Per-screen switch of the stack's back swipe (a drag to the right anywhere on the screen).
    bool isBackSwipeEnabled() const { return backSwipeEnabled_; }
    void setBackSwipeEnabled(bool enabled) { backSwipeEnabled_ = enabled; }
    // The back swipe starts only within this many points of the screen's left edge; 0: anywhere.
    double backSwipeEdgeWidth() const { return backSwipeEdgeWidth_; }
    void setBackSwipeEdgeWidth(double points) { backSwipeEdgeWidth_ = points; }

    // Per-screen switch of the stack's bar, applied whenever this screen comes to the top.
    bool prefersNavigationBarHidden() const { return prefersNavigationBarHidden_; }
    void setPrefersNavigationBarHidden(bool hidden);

    virtual ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }

    // Passes through the presentation rule when one is installed (see setPresentationRule).
    void presentViewController(ViewController *screen, bool animated, std::function<void()> completion = {});
    // The platform's own presentation, which the rule ends in. A screen already presenting keeps
    // what it presents and ignores the new one. The completion runs once the screen is up.
    void presentViewControllerDirectly(ViewController *screen, bool animated,
                                       std::function<void()> completion = {});
    // Called on a presenter, dismisses what it presents (and whatever that presents); called on a
    // presented screen, dismisses that screen. The completion runs once it is gone.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const;
    ViewController *presentingViewController() const;

    // Installed once by the application kit; every presentViewController() then runs it instead of
    // the platform's presentation.
    using PresentationRule = std::function<void(ViewController *presenter, ViewController *screen,
                                                bool animated, std::function<void()>)>;
    static void setPresentationRule(PresentationRule rule);

    // Rotation and status bar; the app is portrait only with a visible, default status bar.
    virtual bool shouldAutorotate() const { return false; }
    virtual int supportedInterfaceOrientations() const { return 2; }
    virtual int preferredInterfaceOrientationForPresentation() const { return 1; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual int preferredStatusBarStyle() const { return 0; }

    // The window this screen is shown in, if any.
    Window *window() const;

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    void setView(View *view);

    // Containers: the children that appear and disappear with this screen.
    virtual QList<ViewController *> childrenForAppearance() const { return {}; }
    void addChild(ViewController *child);
    void removeChild(ViewController *child);

public:
    // Appearance bookkeeping: each will-call is matched by one did-call, never repeated.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppearedOrAppearing() const;

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    ViewController *presentationHost() const;

    QPointer<View> view_;
    QString title_;
    NavigationItem *navigationItem_ = nullptr;
    QPointer<ViewController> parent_;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::Automatic;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool hidesBottomBarWhenPushed_ = false;
    bool backSwipeEnabled_ = true;
    double backSwipeEdgeWidth_ = 0;
    bool prefersNavigationBarHidden_ = false;
    bool dismissing_ = false;
};

}  // namespace platform
