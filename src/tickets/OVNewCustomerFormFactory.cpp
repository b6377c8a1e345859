/*
 * Keeps one process-wide form factory in a registered slot; makeForm calls it with the scanned
 * text, or returns null while none is set.
 */
#include "tickets/OVNewCustomerFormFactory.h"

#include "uikit/RegisteredFactory.h"

void OVNewCustomerFormFactory::setFactory(Factory factory) {
    registeredFactory<OVNewCustomerFormFactory, Factory>() = std::move(factory);
}

platform::ViewController *OVNewCustomerFormFactory::makeForm(const QString &scanned) {
    const Factory &factory = registeredFactory<OVNewCustomerFormFactory, Factory>();
    return factory ? factory(scanned) : nullptr;
}
