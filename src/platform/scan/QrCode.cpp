#include "QrCode.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>
#include <string>

namespace platform::scan {

QImage qrCodeModules(const QByteArray &utf8Message)
{
    if (utf8Message.isEmpty())
        return {};
    ZXing::BitMatrix modules;
    try {
        // Width and height 0 ask for the bare module matrix plus the margin.
        modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                      .setEncoding(ZXing::CharacterSet::UTF8)
                      .setEccLevel(8)
                      .setMargin(1)
                      .encode(utf8Message.toStdString(), 0, 0);
    } catch (const std::exception &) {
        return {};  // too long for a QR code
    }
    QImage image(modules.width(), modules.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < modules.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < modules.width(); ++x)
            line[x] = modules.get(x, y) ? 0 : 255;
    }
    return image;
}

}  // namespace platform::scan
