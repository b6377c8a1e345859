/*
 * Registers the widgets resource once, however often it is called.
 */
#include "uikit/WidgetResources.h"

#include <QtGlobal>

void loadWidgetResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(widgets);
        return true;
    }();
    Q_UNUSED(loaded);
}
