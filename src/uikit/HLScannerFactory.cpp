#include "uikit/HLScannerFactory.h"

#include "platform/foundation/SequenceChecker.h"

namespace {

HLScannerFactory::Factory &factorySlot() {
    static platform::SequenceChecker sequence;
    sequence.check();
    static HLScannerFactory::Factory factory;
    return factory;
}

}  // namespace

void HLScannerFactory::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

platform::ViewController *HLScannerFactory::makeScanner(const QString &title, FinishBlock finish) {
    const Factory &factory = factorySlot();
    return factory ? factory(title, std::move(finish)) : nullptr;
}
