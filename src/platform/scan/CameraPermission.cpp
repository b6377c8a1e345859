#include "platform/scan/CameraPermission.h"

#include "platform/scan/ImageFileFrameSource.h"

#include <QCameraDevice>
#include <QMediaDevices>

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
    return ImageFileFrameSource::isConfigured() || !QMediaDevices::videoInputs().isEmpty();
}

int CameraPermission::authorizationStatus() const {
    return hasVideoInput() ? kAuthorized : kRestricted;
}

void CameraPermission::requestAccess(std::function<void(bool granted)> answer) {
    if (answer) answer(authorizationStatus() == kAuthorized);
}

}  // namespace platform::scan
