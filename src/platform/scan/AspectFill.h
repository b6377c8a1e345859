#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace platform::scan {

// Where a picture of pictureSize lands in a view of viewSize when it fills the view, keeping its
// aspect and cutting what overflows (the way a camera preview is shown), in view coordinates.
QRectF aspectFillRect(const QSize &pictureSize, const QSizeF &viewSize);

// The pixels of the picture that a rectangle of the view shows under aspect fill, cut to the
// picture; empty when the rectangle shows none of it.
QRect viewRectInPicture(const QRectF &viewRect, const QSizeF &viewSize, const QSize &pictureSize);

}  // namespace platform::scan
