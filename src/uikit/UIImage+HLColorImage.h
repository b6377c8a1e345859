#pragma once

#include "platform/ui/Image.h"

#include <QColor>
#include <QSizeF>

class QPainter;

// Pictures made from colours and other pictures. A null Image means none.

// 1 by 1 point of the colour, to stretch as a button background; none for an invalid colour.
platform::Image hl_imageWithColor(const QColor &color);
// At the screen's scale, not opaque; none for an invalid colour or a side not above 0.
platform::Image hl_imageWithColor(const QColor &color, const QSizeF &size);
// Stretched into the size at the image's own scale; none for a side not above 0.
platform::Image hl_imageByResizeToSize(const platform::Image &image, const QSizeF &size);
// Placed into the size by the content mode, unclipped, at the image's own scale.
platform::Image hl_imageByResizeToSize(const platform::Image &image, const QSizeF &size, int contentMode);
// Draws into the painter's device by the content mode; with clipping and no painter, nothing.
void hl_drawInRect(const platform::Image &image, QPainter *painter, const QRectF &rect, int contentMode,
                   bool clipsToBounds);
// The part inside the rectangle (points), same scale and orientation; none when it is empty.
platform::Image hl_imageByCropToRect(const platform::Image &image, const QRectF &rect);
// A grey copy without alpha at scale 1, as wide and high as the image's whole points.
platform::Image hl_changeGrayImage(const platform::Image &image);
