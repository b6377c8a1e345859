/*
 * Registers the homeowners resources once through a static initializer, then loads the ticket
 * resources on every call.
 */
#include "customers/HomeownerResources.h"

#include "tickets/TicketResources.h"

#include <QtGlobal>

void loadHomeownerResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(homeowners);
        return true;
    }();
    Q_UNUSED(loaded);
    loadTicketResources();
}
