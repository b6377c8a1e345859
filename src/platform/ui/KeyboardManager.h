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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager() = default;
    bool resignOnTouchOutside_ = false;
};

}  // namespace platform
