/*
 * Keeps the application's key window, sized to the device screen, and swaps its root controller.
 * On a swap the old root and every screen in its presented chain are hidden inside one appearance
 * transition, then the old root is deleted later. The new root is parented to the window, and its
 * view goes in at the bottom, filling the bounds.
 */
#include "platform/ui/Window.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Leave.h"
#include "platform/ui/ScreenChangeHold.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {
// A guarded pointer, so keyWindow() returns null once the window made key has been destroyed.
QPointer<Window> &key() {
    static QPointer<Window> window;
    return window;
}
}  // namespace

Window::Window() : insets_(DeviceInfo::safeAreaInsets()) {
    setFrame(QRectF(QPointF(0, 0), DeviceInfo::screenSize()));
    setFixedSize(size());
    setBackgroundColor(Qt::white);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

Window::~Window() {
    // The root's view is one of our children: let the controller go first so it does not outlive it.
    delete root_.data();
}

Window *Window::keyWindow() {
    return key();
}

ViewController *Window::rootViewController() const {
    return root_;
}

void Window::makeKeyAndVisible() {
    key() = this;
    show();
    activateWindow();
}

void Window::setRootViewController(ViewController *root) {
    // Setting the current root again does nothing, so it is neither torn down nor shown again.
    if (root_ == root) return;
    ViewController *old = root_;
    root_ = root;
    if (old) {
        markLeft(old);
        ScreenChangeHold::begin(this);
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->hide();
        for (ViewController *vc = old->presentedViewController(); vc; vc = vc->presentedViewController())
            if (vc->isViewLoaded()) vc->view()->hide();
        old->endAppearanceTransition();
        // deleteLater waits for the event loop, so code still on the call stack may keep using the
        // old root for the rest of this turn.
        old->deleteLater();
    }
    if (!root) return;
    // Parenting the root to the window makes the window its owner, which the destructor's delete
    // relies on.
    root->setParent(this);
    View *view = root->view();
    // Index 0 keeps the root's view below presented screens, alerts and HUDs.
    insertSubview(view, 0);
    view->setFrame(bounds());
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
}

QMarginsF Window::safeAreaInsets() const {
    return insets_;
}

}  // namespace platform
