#pragma once

#include "support/AppFixture.h"

#include "platform/ui/Button.h"

#include <QColor>

namespace orvotest {

// A screen covered by one big button, to see whether a HUD lets touches through.
class TouchScreen : public platform::ViewController {
public:
    platform::Button *button = nullptr;
    int taps = 0;

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(Qt::white);
        button = new platform::Button(view());
        button->setFrame(QRectF(0, 0, 375, 600));
        connect(button, &platform::Button::touchUpInside, this, [this] { ++taps; });
    }
};

// The HUD tests' window: a touch screen on show.
class TouchScreenFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = show(new TouchScreen);
        view = screen->view();
    }
    bool touchesReachTheScreen() {
        const int before = screen->taps;
        ui.tapAt(QPointF(187, 300));
        return screen->taps > before;
    }

    TouchScreen *screen = nullptr;
    platform::View *view = nullptr;
};

}  // namespace orvotest
