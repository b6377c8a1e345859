#pragma once

#include "platform/ui/Button.h"

#include <QFont>
#include <optional>

// Places the normal-state image against the normal-state title: 0 left of it, 1 right of it,
// 2 above it, 3 below it, `spacing` apart; any other type changes nothing.
void setImagePositionWithType(platform::Button *button, qint64 type, double spacing);
// Moves the title (element type 0) or the image (any other) to an edge or corner at `margin`:
// margin types 0 top, 1 bottom, 2 left, 3 right, 4 top-left, 5 top-right, 6 bottom-left, else bottom-right.
void setEdgeInsetsWithType(platform::Button *button, qint64 elementType, qint64 marginType, double margin);
// The size the text takes within `size` (system font of 12 without a font); line-break modes
// 2 to 5 (clip and the truncations) keep it on one line.
QSizeF sizeForText(const QString &text, const std::optional<QFont> &font, const QSizeF &size, int mode);
