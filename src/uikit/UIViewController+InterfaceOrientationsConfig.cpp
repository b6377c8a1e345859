/*
 * Makes presented screens full screen on newer systems unless the screen or its class opts out,
 * and routes presentations through one rule. A screen's own choice lives in a dynamic property,
 * and the class name decides when it is unset.
 */
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"

#include <QVariant>

namespace {

constexpr char switchProperty[] = "hl_automaticallySetModalPresentationStyle";

// The system chooses sheet-like presentations by itself from version 13 on.
bool systemChoosesPresentation() {
    // Only the major part counts: "13.4" gives 13, so true; "12.5" gives 12. A version that does
    // not parse gives 0, so false.
    return platform::DeviceInfo::systemVersion().section(QLatin1Char('.'), 0, 0).toInt() >= 13;
}

void applyFullScreenRule(platform::ViewController *screen) {
    if (systemChoosesPresentation() && hl_automaticallySetModalPresentationStyle(screen))
        screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
}

}  // namespace

bool hl_automaticallySetModalPresentationStyle(const QMetaObject *screenClass) {
    const QByteArray name = screenClass->className();
    return name != "platform::AlertController" && name != "platform::ImagePickerController";
}

bool hl_automaticallySetModalPresentationStyle(const platform::ViewController *screen) {
    const QVariant own = screen->property(switchProperty);
    // An unset property gives an invalid QVariant and falls back to the class rule; a stored false
    // opts this one screen out.
    return own.isValid() ? own.toBool() : hl_automaticallySetModalPresentationStyle(screen->metaObject());
}

void setHl_automaticallySetModalPresentationStyle(platform::ViewController *screen, bool value) {
    screen->setProperty(switchProperty, value);
}

void hl_presentViewController(platform::ViewController *presenter, platform::ViewController *screen,
                              bool animated, std::function<void()> completion) {
    if (presenter->presentedViewController()) {
        // The new screen is held by QPointer across the dismissal; if it is deleted meanwhile,
        // nothing is presented and the completion never runs.
        presenter->dismissViewController(
            false, platform::guard(presenter, [presenter, screen = QPointer(screen), animated,
                                               completion = std::move(completion)]() mutable {
                if (!screen) return;
                applyFullScreenRule(screen);
                presenter->presentViewControllerDirectly(screen, animated, std::move(completion));
            }));
        return;
    }
    applyFullScreenRule(screen);
    presenter->presentViewControllerDirectly(screen, animated, std::move(completion));
}

void hl_installPresentationRule() {
    platform::ViewController::setPresentationRule(&hl_presentViewController);
}
