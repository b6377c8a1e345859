/*
 * Registers the payment resources once per process; later calls do nothing.
 */
#include "tickets/PaymentResources.h"

#include <QtGlobal>

void loadPaymentResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(payment);
        return true;
    }();
    Q_UNUSED(loaded);
}
