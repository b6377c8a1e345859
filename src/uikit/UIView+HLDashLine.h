#pragma once

#include "platform/ui/View.h"

// Adds a dashed line over the view, from its top-left to its bottom-right corner; dashes and gaps
// are `lineSpacing` long. A view no taller (type not 0) or no wider (type 0) than the line is thick
// gets a straight line filling it. Every call adds another line.
void hl_drawDashLine(platform::View *view, double thickness, double lineSpacing, const QColor &lineColor,
                     qint64 dashLineType);
