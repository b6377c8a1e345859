/*
 * Installs the scanner factory the lower layers call. Each call builds a new bar-scan screen of
 * the web-page scan type, carrying the caller's title and finish callback.
 */
#include "tickets/OVTicketsOpeners.h"

#include "tickets/HLBarScanController.h"
#include "uikit/HLScannerFactory.h"

void OVTicketsOpeners::registerOpeners() {
    HLScannerFactory::setFactory([](const QString &title, HLScannerFactory::FinishBlock finish) {
        auto *scanner = new HLBarScanController();
        scanner->codeScanFromType = scanTypeCode(ScanType::WebPage);
        scanner->topBarTitle = title;
        scanner->scanFinishBlock = std::move(finish);
        return scanner;
    });
}
