#include "tickets/OVQRScannerHelper.h"

#include "platform/scan/QrCode.h"

#include <QPainter>

platform::Image OVQRScannerHelper::createQRWithString(const QString &text, const QSizeF &qRSize) {
    const QSize pixels = qRSize.toSize();
    QImage canvas(pixels.expandedTo({0, 0}), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (!modules.isNull() && !canvas.isNull()) {
        QPainter painter(&canvas);
        // Nearest neighbour: a smoothed module edge is what makes a scaled code hard to read.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), modules);
    }
    return platform::Image(canvas, 1);
}
