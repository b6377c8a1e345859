/*
 * Provides a swappable camera permission. shared() returns an installed instance, or a static
 * default that reports authorised whenever a video input exists and restricted otherwise.
 * requestOnMainThread turns the shared status into a granted or denied callback.
 */
#include "platform/scan/CameraPermission.h"

#include "platform/foundation/Scheduler.h"
#include "platform/media/MediaDevices.h"
#include "platform/scan/ImageFileFrameSource.h"

namespace platform::scan {

namespace {

CameraPermission *&installed() {
    static CameraPermission *permission = nullptr;
    return permission;
}

}  // namespace

CameraPermission &CameraPermission::shared() {
    if (installed()) return *installed();
    static CameraPermission machine;
    return machine;
}

void CameraPermission::setShared(CameraPermission *permission) {
    installed() = permission;
}

bool CameraPermission::hasVideoInput() {
    return ImageFileFrameSource::isConfigured() || media::MediaDevices::shared().hasCamera();
}

int CameraPermission::authorizationStatus() const {
    return hasVideoInput() ? kAuthorized : kRestricted;
}

void CameraPermission::requestAccess(std::function<void(bool granted)> answer) {
    // The default answers at once on the calling thread, and only when given a callable.
    if (answer) answer(authorizationStatus() == kAuthorized);
}

void CameraPermission::requestOnMainThread(std::function<void(bool granted)> result) {
    CameraPermission &permission = shared();
    switch (permission.authorizationStatus()) {
        case kRestricted:
        case kDenied:
            result(false);
            break;
        case kAuthorized:
            result(true);
            break;
        case kNotDetermined:
            // Only an undetermined status asks; the answer is reposted to the main queue because
            // requestAccess may answer on any thread.
            permission.requestAccess([result = std::move(result)](bool granted) {
                dispatch::mainQueue([result, granted] { result(granted); });
            });
            break;
        // An unknown status calls nothing, so the caller's callback never runs.
        default:
            break;
    }
}

}  // namespace platform::scan
