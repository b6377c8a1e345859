/*
 * Measures the box a text takes in the system font of the given point size when word-wrapped to
 * the given width.
 */
#include "uikit/PXBaseStringHelper.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>

QSizeF PXBaseStringHelper::calculateTextSize(const QString &text, const QSizeF &size, float font) {
    const QFontMetricsF metrics(platform::Font::system(font));
    return metrics.boundingRect(QRectF(QPointF(0, 0), size), Qt::TextWordWrap, text).size();
}
