#pragma once

#include "support/ClockFixture.h"
#include "support/UIDriver.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <memory>

namespace orvotest {

// A shown, active phone window on the virtual clock, for the platform layer on its own.
class WindowFixture : public ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(window.get());
        ui.setWindow(window.get());
        ui.flush();
    }
    void TearDown() override {
        ui.setWindow(nullptr);
        window.reset();
        ui.flush();
        ClockFixture::TearDown();
    }
    void settle(double seconds = 1.0) {
        clock.advance(seconds);
        ui.flush();
    }

    std::unique_ptr<platform::Window> window;
    UIDriver ui;
};

}  // namespace orvotest
