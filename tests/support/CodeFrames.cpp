/*
 * Draws a QR code from platform::scan::qrCodeModules onto a white camera-sized frame.
 */
#include "support/CodeFrames.h"

#include "platform/scan/QrCode.h"

#include <QPainter>
#include <algorithm>

namespace orvotest {

QImage codeFrame(const QString &text, const QSize &frameSize, const QRect &area) {
    const QImage modules = platform::scan::qrCodeModules(text.toUtf8());
    if (modules.isNull()) return {};
    // An area of 200×150 with 25 modules gives int(0.8×150)/25 = 4 pixels each, a 100-pixel code.
    // FastTransformation keeps the module edges sharp.
    const int perModule = int(0.8 * std::min(area.width(), area.height())) / modules.width();
    if (perModule < 2) return {};
    const QImage code =
        modules.scaled(modules.size() * perModule, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage frame(frameSize, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage(area.center() - QPoint(code.width() / 2, code.height() / 2), code);
    return frame;
}

}  // namespace orvotest
