#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace platform::scan {

// The pixels of a picture that a rectangle of the view shows when the picture fills the view keeping
// its aspect (the way a camera preview is shown), cut to the picture; empty when it shows none of it.
QRect viewRectInPicture(const QRectF &viewRect, const QSizeF &viewSize, const QSize &pictureSize);

}  // namespace platform::scan
