#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace orvotest {

// A camera frame of frameSize, white, with the QR code of the text drawn in the middle of area, as
// large as four fifths of it allows in whole pixels per module. A null image when the text makes
// no code or the area is too small for two pixels a module.
QImage codeFrame(const QString &text, const QSize &frameSize, const QRect &area);

}  // namespace orvotest
