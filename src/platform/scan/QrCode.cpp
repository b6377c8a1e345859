/*
 * Hands the message to the shared media back end, which builds the module picture.
 */
#include "platform/scan/QrCode.h"

#include "platform/media/MediaDevices.h"

namespace platform::scan {

QImage qrCodeModules(const QByteArray &utf8Message) {
    return media::MediaDevices::shared().qrCodeModules(utf8Message);
}

}  // namespace platform::scan
