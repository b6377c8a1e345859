// The routes that pass a read text on and leave the scanner: a web address opens the web screen, the
// new-customer type hands the code to the form that takes the scanner's place, any type without a route
// of its own gives the text back to the opener.
#include "tickets/HLBarScanController.h"

#include "platform/ui/NavigationController.h"
#include "tickets/OVNewCustomerFormFactory.h"
#include "uikit/HLWebViewController.h"

// Stays blocked until the scanner shows again.
void HLBarScanController::openWebPage(const QString &address) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *web = new HLWebViewController();
    web->setUrl(address);
    stack->pushViewController(web, true);
}

void HLBarScanController::openNewCustomerForm(const QString &text) {
    platform::NavigationController *stack = navigationController();
    platform::ViewController *form = stack ? OVNewCustomerFormFactory::makeForm(text) : nullptr;
    if (!form) return;
    QList<platform::ViewController *> screens = stack->viewControllers();
    screens.removeLast();
    screens.append(form);
    stack->setViewControllers(screens, true);
}

void HLBarScanController::handBack(const QString &text) {
    if (scanFinishBlock) scanFinishBlock(text);
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}
