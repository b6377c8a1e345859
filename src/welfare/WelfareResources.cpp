/*
 * Registers the welfare picture resources once, however often the function is called.
 */
#include "welfare/WelfareResources.h"

#include <QtGlobal>

void loadWelfareResources() {
    // A function-local static runs its initializer only on the first call, even when several
    // threads call at once.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(welfare);
        return true;
    }();
    Q_UNUSED(loaded);
}
