#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::media {

// The barcode library's side of scan/LuminanceDecoder.h and scan/QrCode.h.
// The first code read from a grey (8-bit luminance) picture.
QString zxingFirstText(const QImage &luminance);
QImage zxingQrCodeModules(const QByteArray &utf8Message);

}  // namespace platform::media
