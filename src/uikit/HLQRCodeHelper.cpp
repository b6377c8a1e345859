/*
 * Makes a QR code image by taking the module image from the platform scanner library and
 * stretching it to the requested pixel size.
 */
#include "uikit/HLQRCodeHelper.h"

#include "platform/scan/QrCode.h"

std::optional<platform::Image> HLQRCodeHelper::generateQRCode(const QString &text, const QSizeF &size) {
    // toSize rounds each side, so a size such as 0.4 x 100 becomes zero wide and returns nothing.
    const QSize pixels = size.toSize();
    if (text.isEmpty() || pixels.width() <= 0 || pixels.height() <= 0) return std::nullopt;
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (modules.isNull()) return std::nullopt;
    // Fast (nearest-neighbour) scaling copies whole modules, so the module edges stay hard instead
    // of being blurred.
    return platform::Image(modules.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation), 1);
}
