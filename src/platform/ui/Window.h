#pragma once

#include "platform/ui/View.h"

namespace platform {

class ViewController;

// The application's one window, phone-sized, with the device's safe-area insets. It shows its
// root screen's view at the bottom; presented screens, alerts, sheets and HUDs are child views
// above it, never windows of their own.
class Window : public View {
    Q_OBJECT
public:
    // Screen size and insets come from the device profile.
    Window();
    ~Window() override;

    // The window that keyboard and messages go to: the last one made key.
    static Window *keyWindow();
    void makeKeyAndVisible();

    ViewController *rootViewController() const;
    // The window owns its root; a replaced root is released with everything it presents.
    void setRootViewController(ViewController *root);

    QMarginsF safeAreaInsets() const override;

private:
    QPointer<ViewController> root_;
    QMarginsF insets_;
};

}  // namespace platform
