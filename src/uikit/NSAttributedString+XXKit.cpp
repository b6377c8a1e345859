/*
 * Builds the styled text in two layers: the whole string first gets the system font and normal
 * colour, then only the colour is overridden across the given range, so the highlighted part keeps
 * the same font and size.
 */
#include "uikit/NSAttributedString+XXKit.h"

#include "platform/ui/Font.h"

std::optional<platform::AttributedString> attributedStringWithString(const QString &text, double fontSize,
                                                                     const QColor &normalColor,
                                                                     const QColor &highColor,
                                                                     qsizetype location, qsizetype length) {
    if (text.isEmpty()) return std::nullopt;
    platform::TextAttributes normal;
    normal.font = platform::Font::system(fontSize);
    normal.color = normalColor;
    platform::AttributedString result(text, normal);
    platform::TextAttributes high;
    high.color = highColor;
    result.addAttributes(location, length, high);
    return result;
}
