#pragma once

#include "platform/ui/ViewController.h"

#include <QList>

namespace platform {

class NavigationBar;

// A stack of screens under one bar. Only the top screen's view is shown; the stack owns its
// screens, and a popped screen is released once its pop completes.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController *screen, bool animated);
    // The popped screen, or none when only the root is left.
    virtual ViewController *popViewController(bool animated);
    QList<ViewController *> popToRootViewController(bool animated);
    QList<ViewController *> popToViewController(ViewController *screen, bool animated);
    virtual void setViewControllers(const QList<ViewController *> &screens, bool animated);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    // The top screen, or what the stack presents.
    ViewController *visibleViewController() const;

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const override;
    bool prefersStatusBarHidden() const override;
    int preferredStatusBarStyle() const override;

protected:
    void loadView() override;
    QList<ViewController *> childrenForAppearance() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutContent();
    void showTop(ViewController *oldTop, bool animated, const QList<ViewController *> &leaving);

    QList<QPointer<ViewController>> stack_;
    NavigationBar *bar_ = nullptr;
    View *statusBarBackground_ = nullptr;
    bool barHidden_ = false;
    QPointF swipeStart_;
    bool swipeTracking_ = false;
};

}  // namespace platform
