#pragma once

#include "platform/device/DeviceInfo.h"

// Puts a phone of the given screen in place for one test and the default back afterwards.
class ScreenProfile {
public:
    explicit ScreenProfile(QSizeF points, QSize pixels = {}) {
        platform::DeviceProfile profile;
        profile.screenSize = points;
        profile.screenPixelMode = pixels;
        platform::DeviceInfo::setProfile(profile);
    }
    ~ScreenProfile() { platform::DeviceInfo::resetProfile(); }
    ScreenProfile(const ScreenProfile &) = delete;
    ScreenProfile &operator=(const ScreenProfile &) = delete;
};
