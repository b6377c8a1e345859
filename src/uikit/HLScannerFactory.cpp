/*
 * Holds one scanner factory for the whole process and builds scanners through it. Whatever was
 * registered last replaces the earlier one.
 */
#include "uikit/HLScannerFactory.h"

#include "uikit/RegisteredFactory.h"

void HLScannerFactory::setFactory(Factory factory) {
    registeredFactory<HLScannerFactory, Factory>() = std::move(factory);
}

platform::ViewController *HLScannerFactory::makeScanner(const QString &title, FinishBlock finish) {
    const Factory &factory = registeredFactory<HLScannerFactory, Factory>();
    // With no factory registered, the finish callback is dropped and never called.
    return factory ? factory(title, std::move(finish)) : nullptr;
}
