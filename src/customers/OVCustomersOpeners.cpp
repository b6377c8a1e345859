/*
 * Gives the ticket side's new-customer form factory a builder that creates OVNewCustomerVC with
 * the scanned text already set.
 */
#include "customers/OVCustomersOpeners.h"

#include "customers/OVNewCustomerVC.h"
#include "tickets/OVNewCustomerFormFactory.h"

void OVCustomersOpeners::registerOpeners() {
    OVNewCustomerFormFactory::setFactory([](const QString &scanned) {
        auto *form = new OVNewCustomerVC();
        form->setQrScanCodeS(scanned);
        return form;
    });
}
