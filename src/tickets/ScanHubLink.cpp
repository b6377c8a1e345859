#include "tickets/ScanHubLink.h"

#include "platform/ui/ViewController.h"
#include "uikit/UIView+HLProgressHUD.h"

platform::View *ScanHubLink::view() {
    return screen().view();
}

platform::NavigationController *ScanHubLink::navigationController() {
    return screen().navigationController();
}

void ScanHubLink::showErrorAndRearm(const QString &message) {
    hl_showError(view(), message);
    rearmScanner();
}
