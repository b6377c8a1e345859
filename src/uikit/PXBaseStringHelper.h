#pragma once

#include <QSizeF>
#include <QString>

class PXBaseStringHelper {
public:
    // The bounding size of the text in the system font of that size, wrapped within the maximum size.
    static QSizeF calculateTextSize(const QString &text, const QSizeF &size, float font);
};
