#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::media {

// The barcode library's side of scan/LuminanceDecoder.h and scan/QrCode.h.
QString zxingFirstText(const QImage &picture);
QImage zxingQrCodeModules(const QByteArray &utf8Message);

}  // namespace platform::media
