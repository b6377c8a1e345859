#include "platform/media/devices/BarcodeLibrary.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <exception>
#include <string>

namespace platform::media {

QString zxingFirstText(const QImage &luminance) {
    // The scan side makes the grey picture (scan/LuminanceDecoder), once, the cheap way.
    Q_ASSERT(luminance.isNull() || luminance.format() == QImage::Format_Grayscale8);
    if (luminance.isNull() || luminance.format() != QImage::Format_Grayscale8) return {};
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(),
                                ZXing::ImageFormat::Lum, int(luminance.bytesPerLine()));
    // One text per picture reaches the screen, so the search stops at the first code. The reader throws
    // on some pictures (its Aztec detector on a few dark and light stripes): such a frame holds no code.
    try {
        const ZXing::Results results =
            ZXing::ReadBarcodes(view, ZXing::DecodeHints().setMaxNumberOfSymbols(1));
        for (const ZXing::Result &result : results) {
            if (result.isValid()) return QString::fromStdString(result.text());
        }
    } catch (const std::exception &) {
    }
    return {};
}

QImage zxingQrCodeModules(const QByteArray &utf8Message)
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

}  // namespace platform::media
