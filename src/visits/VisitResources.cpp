/*
 * Registers the "visits" resources on the first call only.
 */
#include "visits/VisitResources.h"

#include <QtGlobal>

void loadVisitResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(visits);
        return true;
    }();
    Q_UNUSED(loaded);
}
