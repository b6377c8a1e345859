/*
 * Sets a navigation bar's bottom hairline colour; hiding it passes an invalid QColor.
 */
#include "uikit/UINavigationBar+HLHideLine.h"

void hl_hideBottomHairline(platform::NavigationBar *bar) {
    bar->setHairlineColor(QColor());
}

void hl_setBottomHairlineColor(platform::NavigationBar *bar, const QColor &color) {
    bar->setHairlineColor(color);
}
