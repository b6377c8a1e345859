#include "tickets/OVTicketsOpeners.h"

#include "tickets/HLBarScanController.h"
#include "uikit/HLScannerFactory.h"

namespace {

// The scan type of a scanner a web page asked for: the read text goes back to the page.
constexpr qint64 kWebPageScanType = 9;

}  // namespace

void OVTicketsOpeners::registerOpeners() {
    HLScannerFactory::setFactory([](const QString &title, HLScannerFactory::FinishBlock finish) {
        auto *scanner = new HLBarScanController();
        scanner->codeScanFromType = kWebPageScanType;
        scanner->topBarTitle = title;
        scanner->scanFinishBlock = std::move(finish);
        return scanner;
    });
}
