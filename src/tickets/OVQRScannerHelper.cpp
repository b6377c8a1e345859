#include "tickets/OVQRScannerHelper.h"

#include "platform/scan/QrCode.h"

platform::Image OVQRScannerHelper::createQRWithString(const QString &text, const QSizeF &qRSize) {
    const QSize pixels = qRSize.toSize().expandedTo({0, 0});
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (modules.isNull() || pixels.isEmpty()) {
        QImage blank(pixels, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return platform::Image(blank, 1);
    }
    // The code covers the whole box; nearest neighbour, since a smoothed module edge is what makes a
    // scaled code hard to read.
    return platform::Image(modules.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation), 1);
}
