#pragma once

#include <QColor>

// The named colours of the app, each a new opaque colour made from its hex text.
QColor commonBackgroundColor();                 // page background, cards and picture placeholders
QColor navBottomLineColor();                    // hairline under the navigation bar
QColor chatTopBackgroundColor();                // bar and page background
QColor chatBackgroundColor();                   // page background
QColor tableViewSeparatorColor();               // list separators, hairlines and dashed lines
QColor badgeBackgroundColor();                  // badge background
QColor buttonNormalBackgroundColor();           // main button (green)
QColor buttonHighlightedBackgroundColor();      // pressed main button (light green)
QColor buttonGrayNormalBackgroundColor();       // grey button
QColor buttonGrayHighlightedBackgroundColor();  // pressed grey button
QColor buttonDisableBackgroundColor();          // disabled button
QColor redPointColor();                         // red dot
QColor layerBorderColor();                      // border
QColor textYellowColor();                       // yellow text, the web screen's progress bar
QColor textDarkYellowColor();                   // dark yellow text
QColor textBlackColor();                        // main text
QColor textDarkGrayColor();                     // secondary text
QColor textLightGrayColor();                    // tertiary text
QColor textPlaceholderColor();                  // placeholder text
QColor textRedColor();                          // warning text, highlighted search key
QColor textGreenColor();                        // green text
QColor textOrangeColor();                       // orange text
QColor textLinkColor();                         // link text
