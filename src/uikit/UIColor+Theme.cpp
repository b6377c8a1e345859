/*
 * Gives each named theme colour by parsing a fixed six-digit hex text with the one-argument
 * colorWithHexString. Every call builds a new QColor, with alpha 1 since six digits carry no
 * alpha. Each text here has six digits, so that function's exception for other lengths is not
 * reached. A new colour written with five or seven digits would throw on its first use.
 */
#include "uikit/UIColor+Theme.h"

#include "uikit/UIColor+HLHexString.h"

QColor commonBackgroundColor() {
    return colorWithHexString(QStringLiteral("F6F6F6"));
}
QColor navBottomLineColor() {
    return colorWithHexString(QStringLiteral("E5E5E5"));
}
QColor chatTopBackgroundColor() {
    return colorWithHexString(QStringLiteral("EDEDED"));
}
// Gives the same value as commonBackgroundColor. In the same way, tableViewSeparatorColor matches
// navBottomLineColor, and textGreenColor matches buttonNormalBackgroundColor.
QColor chatBackgroundColor() {
    return colorWithHexString(QStringLiteral("F6F6F6"));
}
QColor tableViewSeparatorColor() {
    return colorWithHexString(QStringLiteral("E5E5E5"));
}
QColor badgeBackgroundColor() {
    return colorWithHexString(QStringLiteral("EB4D3C"));
}
QColor buttonNormalBackgroundColor() {
    return colorWithHexString(QStringLiteral("07C160"));
}
QColor buttonHighlightedBackgroundColor() {
    return colorWithHexString(QStringLiteral("6ADAA0"));
}
QColor buttonGrayNormalBackgroundColor() {
    return colorWithHexString(QStringLiteral("F5F5F5"));
}
QColor buttonGrayHighlightedBackgroundColor() {
    return colorWithHexString(QStringLiteral("F0F0F0"));
}
QColor buttonDisableBackgroundColor() {
    return colorWithHexString(QStringLiteral("DEDEDE"));
}
QColor redPointColor() {
    return colorWithHexString(QStringLiteral("FA5151"));
}
QColor layerBorderColor() {
    return colorWithHexString(QStringLiteral("EEEEEE"));
}
QColor textYellowColor() {
    return colorWithHexString(QStringLiteral("FFAA24"));
}
QColor textDarkYellowColor() {
    return colorWithHexString(QStringLiteral("FF8A00"));
}
QColor textBlackColor() {
    return colorWithHexString(QStringLiteral("1C1919"));
}
QColor textDarkGrayColor() {
    return colorWithHexString(QStringLiteral("545454"));
}
QColor textLightGrayColor() {
    return colorWithHexString(QStringLiteral("8C8C8C"));
}
QColor textPlaceholderColor() {
    return colorWithHexString(QStringLiteral("B8B8B8"));
}
QColor textRedColor() {
    return colorWithHexString(QStringLiteral("FF4343"));
}
QColor textGreenColor() {
    return colorWithHexString(QStringLiteral("07C160"));
}
QColor textOrangeColor() {
    return colorWithHexString(QStringLiteral("FF7800"));
}
QColor textLinkColor() {
    return colorWithHexString(QStringLiteral("0066CC"));
}
