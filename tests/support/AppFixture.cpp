/*
 * Shows a key window for each UI test, with the app's presentation rule and keyboard setting, and
 * takes it down afterwards. showRoot puts a screen at the root of a new navigation stack, and
 * navigation() returns that stack.
 */
#include "support/AppFixture.h"

#include "platform/ui/KeyboardManager.h"
#include "uikit/HLNavigationController.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

#include <QApplication>

namespace orvotest {

void AppFixture::SetUp() {
    UIFixture::SetUp();
    hl_installPresentationRule();
    platform::KeyboardManager::shared().setResignsOnTouchOutside(true);
    window = std::make_unique<platform::Window>();
    window->makeKeyAndVisible();
    // The new window also becomes Qt's active window, not just the key one.
    QApplication::setActiveWindow(window.get());
    ui.setWindow(window.get());
    ui.flush();
}

void AppFixture::TearDown() {
    // The UI helper lets go of the window before the window is destroyed. flush() then runs
    // whatever the destruction left pending.
    ui.setWindow(nullptr);
    window.reset();
    ui.flush();
    UIFixture::TearDown();
}

void AppFixture::showRoot(platform::ViewController *screen) {
    // Each call replaces the window's root with a new stack, so screens shown earlier are not kept
    // underneath it.
    window->setRootViewController(new HLNavigationController(screen));
    ui.flush();
}

platform::NavigationController &AppFixture::navigation() const {
    return *qobject_cast<platform::NavigationController *>(window->rootViewController());
}

}  // namespace orvotest
