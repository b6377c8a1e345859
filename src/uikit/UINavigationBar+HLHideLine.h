#pragma once

#include "platform/ui/NavigationBar.h"

void hl_hideBottomHairline(platform::NavigationBar *bar);
// A hairline of half a point in the colour.
void hl_setBottomHairlineColor(platform::NavigationBar *bar, const QColor &color);
