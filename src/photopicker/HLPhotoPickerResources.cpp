/*
 * Finds the picker's pictures in its resource bundle and builds the back button its screens share;
 * each picture lookup first registers the compiled resources.
 */
#include "photopicker/HLPhotoPickerResources.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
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

platform::BarButtonItem *photoPickerBackItem(QObject *receiver, std::function<void()> action) {
    auto *back = new platform::Button(platform::Button::Type::Custom);
    back->setFrame({0, 0, 40, 44});
    back->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_back_normal")));
    // The highlighted arrow shows while the button is pressed.
    back->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_back_high")),
                   platform::Button::Highlighted);
    QObject::connect(back, &platform::Button::touchUpInside, receiver, std::move(action));
    return new platform::BarButtonItem(back);
}
