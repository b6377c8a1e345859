/*
 * Registers the compiled customers resources once; later calls only read the static flag.
 */
#include "customers/CustomerResources.h"

#include <QtGlobal>

void loadCustomerResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(customers);
        return true;
    }();
    Q_UNUSED(loaded);
}
