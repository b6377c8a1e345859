#include "photopicker/HLPhotoPickerResources.h"

#include "uikit/PodBundleHelp.h"

static void loadPhotoPickerResources() {
    // The resources live in a static library: their initialiser runs only when called by name.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(photopicker);
        return true;
    }();
    Q_UNUSED(loaded);
}

platform::Image photoPickerImage(const QString &imageName) {
    loadPhotoPickerResources();
    return bundleKey(QStringLiteral("HLPhotoPicker"), imageName);
}
