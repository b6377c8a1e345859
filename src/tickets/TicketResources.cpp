#include "tickets/TicketResources.h"

#include "uikit/WidgetResources.h"

#include <QtGlobal>

void loadTicketResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tickets);
        // The alert's close button is the kit's own drawing.
        loadWidgetResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
