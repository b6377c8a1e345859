/*
 * Runs Q_INIT_RESOURCE for home once, through a static's initialiser.
 */
#include "home/HomeResources.h"

#include <QtGlobal>

void loadHomeResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(home);
        return true;
    }();
    Q_UNUSED(loaded);
}
