#include "platform/scan/LuminanceDecoder.h"

#include <ZXing/ReadBarcode.h>
#include <exception>

namespace platform::scan {

QString decodeFirstText(const QImage &picture) {
    if (picture.isNull()) return {};
    const QImage luminance = picture.format() == QImage::Format_Grayscale8
                                 ? picture
                                 : picture.convertToFormat(QImage::Format_Grayscale8);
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

}  // namespace platform::scan
