#include "platform/media/MediaDevices.h"

#include "platform/foundation/OwnLibrary.h"

#include <atomic>
#include <mutex>

namespace platform::media {

namespace {

std::atomic<MediaDevices *> installed{nullptr};

}  // namespace

MediaDevices &MediaDevices::shared() {
    static std::once_flag loading;
    // The scanner's reader asks off the main thread, possibly while a screen asks on it.
    std::call_once(loading, [] {
        openOwnLibrary(QStringLiteral("liborvo_devices.so"), QStringLiteral(ORVO_DEVICES_LIBRARY),
                       [] { return installed.load() != nullptr; });
    });
    return *installed.load();
}

void MediaDevices::install(MediaDevices *devices) {
    installed.store(devices);
}

}  // namespace platform::media
