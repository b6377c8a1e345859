#pragma once

#include "platform/ui/View.h"

// Adds a dashed line over the view, from its top-left to its bottom-right corner, centred on the
// top edge (type not 0) or on the left edge (type 0); dashes and gaps are `lineSpacing` long.
// Every call adds another line.
void hl_drawDashLine(platform::View *view, double thickness, double lineSpacing, const QColor &lineColor,
                     qint64 dashLineType);
