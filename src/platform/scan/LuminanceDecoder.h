#pragma once

#include <QImage>
#include <QString>

namespace platform::scan {

// The first code the reader's default formats find in a picture, as UTF-8 decoded text; empty when
// there is none. The picture becomes 8-bit luminance first. Safe on any thread.
QString decodeFirstText(const QImage &picture);

}  // namespace platform::scan
