#include "platform/scan/LuminanceDecoder.h"

#include "platform/media/MediaDevices.h"

namespace platform::scan {

QString decodeFirstText(const QImage &picture) {
    return media::MediaDevices::shared().decodeFirstText(picture);
}

}  // namespace platform::scan
