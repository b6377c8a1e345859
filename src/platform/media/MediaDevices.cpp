#include "platform/media/MediaDevices.h"

#include "platform/foundation/OwnLibrary.h"

namespace platform::media {

namespace {

// The scanner's reader asks off the main thread, possibly while a screen asks on it.
OwnLibraryPart<MediaDevices> &part() {
    static OwnLibraryPart<MediaDevices> devices(QStringLiteral("liborvo_devices.so"),
                                                QStringLiteral(ORVO_DEVICES_LIBRARY));
    return devices;
}

}  // namespace

MediaDevices &MediaDevices::shared() {
    return part().get();
}

void MediaDevices::install(MediaDevices *devices) {
    part().install(devices);
}

}  // namespace platform::media
