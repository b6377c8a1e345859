#pragma once

#include <QObject>

namespace platform {

// App-wide keyboard behaviour: when switched on, a touch outside the field being edited ends its
// editing. Touches on buttons and switches leave the keyboard up, so a tap on "Log in" still
// reads a field that is being edited; so do touches on the accessory shown above the keyboard.
class KeyboardManager : public QObject {
    Q_OBJECT
public:
    static KeyboardManager &shared();

    bool resignsOnTouchOutside() const { return resignOnTouchOutside_; }
    void setResignsOnTouchOutside(bool resign);

    // The whole manager: switched off, it leaves every touch alone (a screen fed by a scanner gun keeps
    // its field editing whatever is touched).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The toolbar the manager would lay over the keyboard; screens that want the bare keyboard turn it
    // off while they show.
    bool isAutoToolbarEnabled() const { return autoToolbarEnabled_; }
    void setEnableAutoToolbar(bool enabled) { autoToolbarEnabled_ = enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager() = default;
    bool resignOnTouchOutside_ = false;
    bool enabled_ = true;
    bool autoToolbarEnabled_ = true;
};

}  // namespace platform
