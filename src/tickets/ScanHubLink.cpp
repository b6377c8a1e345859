/*
 * Gives each route group of the scan hub its view, and one call that shows a refusal and re-arms
 * the scanner.
 */
#include "tickets/ScanHubLink.h"

#include "platform/ui/ViewController.h"
#include "uikit/UIView+HLProgressHUD.h"

platform::View *ScanHubLink::view() {
    return screen().view();
}

void ScanHubLink::showErrorAndRearm(const QString &message) {
    hl_showError(view(), message);
    rearmScanner();
}
