#pragma once

#include "platform/ui/Button.h"

#include <QPointer>

namespace platform {
class Timer;
}

// A picture button whose picture turns about its centre, as the arrow of an option row does while its
// list is open. The button draws its picture itself, turned; its image view stays hidden.
class HLTurningButton : public platform::Button {
    Q_OBJECT
public:
    using platform::Button::Button;

    // Radians the picture is turned by now.
    double rotation() const { return rotation_; }
    // Turns the picture to `radians` over `duration` seconds of scheduler time; 0 turns it at once.
    void turnTo(double radians, double duration);

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setRotation(double radians);

    double rotation_ = 0;
    QPointer<platform::Timer> turn_;
};
