#pragma once

#include "platform/ui/Button.h"

#include <QPointer>

namespace platform {
class Timer;
}

// The home screen's large round scan button, whose picture can swing about its centre.
class OVScanButton : public platform::Button {
    Q_OBJECT
public:
    using platform::Button::Button;

    // Radians the picture is turned by.
    double rotation() const { return rotation_; }
    void setRotation(double radians);

    // Turns the picture from 0 to a full turn in `duration` seconds, easing in and out, then back again,
    // for as long as the button lives.
    void startSwinging(double duration);
    bool isSwinging() const { return !swing_.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double rotation_ = 0;
    QPointer<platform::Timer> swing_;
};
