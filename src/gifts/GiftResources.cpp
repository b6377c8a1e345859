#include "gifts/GiftResources.h"

#include "uikit/WidgetResources.h"

#include <QtGlobal>

void loadGiftResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(gifts);
        // The round close button is the kit's own drawing.
        loadWidgetResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
