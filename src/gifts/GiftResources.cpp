#include "gifts/GiftResources.h"

#include <QtGlobal>

void loadGiftResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(gifts);
        return true;
    }();
    Q_UNUSED(loaded);
}
