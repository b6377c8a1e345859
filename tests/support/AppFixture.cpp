#include "support/AppFixture.h"

#include "support/EventLoop.h"

#include "platform/ui/KeyboardManager.h"
#include "uikit/HLNavigationController.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

#include <QApplication>
#include <QCoreApplication>

namespace orvotest {

void AppFixture::SetUp() {
    ClockFixture::SetUp();
    hl_installPresentationRule();
    platform::KeyboardManager::shared().setResignsOnTouchOutside(true);
    window = std::make_unique<platform::Window>();
    window->makeKeyAndVisible();
    QApplication::setActiveWindow(window.get());
    ui.setWindow(window.get());
    ui.flush();
}

void AppFixture::TearDown() {
    ui.setWindow(nullptr);
    window.reset();
    ui.flush();
    ClockFixture::TearDown();
}

void AppFixture::showRoot(platform::ViewController *screen) {
    window->setRootViewController(new HLNavigationController(screen));
    ui.flush();
}

platform::NavigationController &AppFixture::navigation() const {
    return *qobject_cast<platform::NavigationController *>(window->rootViewController());
}

void AppFixture::settle(double seconds) {
    clock.advance(seconds);
    ui.flush();
}

bool AppFixture::waitFor(const std::function<bool()> &condition, int timeoutMs) {
    return waitUntil(
        [&] {
            ui.flush();
            return condition();
        },
        timeoutMs);
}

bool AppFixture::settleWhile(const std::function<bool()> &condition, double seconds) {
    constexpr double kStep = 0.1;
    for (double waited = 0; condition(); waited += kStep) {
        if (waited >= seconds) return false;
        QCoreApplication::processEvents();
        settle(kStep);
    }
    return true;
}

}  // namespace orvotest
