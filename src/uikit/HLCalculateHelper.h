#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class HLCalculateHelper {
public:
    // A number without needless decimals: "3", "2.5", "1.25".
    static QString formatFloat(float number);
    // The size of the text's bounding box within the maximum size, in the system font of that size.
    static QSizeF calculateTextSize(const QString &text, QSizeF size, float font);
    static QSizeF calculateTextSize(const QString &text, QSizeF size, const QFont &textFont);
};
