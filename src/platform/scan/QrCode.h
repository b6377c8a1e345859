#pragma once

#include <QByteArray>
#include <QImage>

namespace platform::scan {

// The QR code of a message at error-correction level H (the UTF-8 text as its byte mode): one pixel
// per module, black on white, with a quiet zone of one module. A null image for an empty message
// or one too long for any QR version. Callers scale it without smoothing.
QImage qrCodeModules(const QByteArray &utf8Message);

}  // namespace platform::scan
