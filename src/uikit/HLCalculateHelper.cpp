/*
 * Formats numbers without trailing decimals and measures word-wrapped text within a maximum size.
 */
#include "uikit/HLCalculateHelper.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <cmath>

QString HLCalculateHelper::formatFloat(float number) {
    // The remainders are taken in single precision: 0.1f * 10 is exactly 1 there.
    if (std::fmod(number, 1.0f) == 0.0f) return QString::asprintf("%.0f", double(number));
    if (std::fmod(number * 10.0f, 1.0f) == 0.0f) return QString::asprintf("%.1f", double(number));
    return QString::asprintf("%.2f", double(number));
}

QSizeF HLCalculateHelper::calculateTextSize(const QString &text, QSizeF size, float font) {
    return calculateTextSize(text, size, platform::Font::system(font));
}

QSizeF HLCalculateHelper::calculateTextSize(const QString &text, QSizeF size, const QFont &textFont) {
    const QFontMetricsF metrics(textFont);
    const QRectF box = metrics.boundingRect(QRectF(QPointF(0, 0), size), Qt::TextWordWrap, text);
    // The box is clamped, so the result never exceeds the given size in either direction.
    return QSizeF(std::min(box.width(), size.width()), std::min(box.height(), size.height()));
}
