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
    // The gap the manager keeps between the field being edited and the keyboard.
    double keyboardDistanceFromTextField() const { return keyboardDistance_; }
    void setKeyboardDistanceFromTextField(double distance) { keyboardDistance_ = distance; }

    // This machine shows no keyboard of its own: whoever stands in for one (a test, the demo) says
    // when it opens or moves and when it closes, and screens hear it as they would on a phone.
    void simulateKeyboardFrame(double height);
    void simulateKeyboardHide();
    double keyboardHeight() const { return keyboardHeight_; }

Q_SIGNALS:
    // The keyboard opens or moves; its height in points.
    void keyboardWillChangeFrame(double height);
    void keyboardWillHide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager() = default;
    bool resignOnTouchOutside_ = false;
    bool enabled_ = true;
    bool autoToolbarEnabled_ = true;
    double keyboardDistance_ = 10;
    double keyboardHeight_ = 0;
};

}  // namespace platform
