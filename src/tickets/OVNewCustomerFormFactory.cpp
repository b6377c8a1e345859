#include "tickets/OVNewCustomerFormFactory.h"

#include "platform/foundation/SequenceChecker.h"

namespace {

OVNewCustomerFormFactory::Factory &factorySlot() {
    static platform::SequenceChecker sequence;
    sequence.check();
    static OVNewCustomerFormFactory::Factory factory;
    return factory;
}

}  // namespace

void OVNewCustomerFormFactory::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

platform::ViewController *OVNewCustomerFormFactory::makeForm(const QString &scanned) {
    const Factory &factory = factorySlot();
    return factory ? factory(scanned) : nullptr;
}
