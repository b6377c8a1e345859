/*
 * Turns hex texts and integers into QColor values and replaces a colour's alpha. The one-argument
 * colorWithHexString strips every "#", picks a layout from the digit count, and reads each
 * component through colorComponentFrom. It throws HLInvalidColorException for any other length.
 * The two-argument form returns transparent for texts it cannot read. Each 0 to 255 component is
 * divided by 255 before QColor::fromRgbF.
 */
#include "uikit/UIColor+HLHexString.h"

#include <QRandomGenerator>

// what_ is built once here, so what() can return a pointer that stays valid as long as the
// exception lives.
HLInvalidColorException::HLInvalidColorException(const QString &text)
    : reason_(QStringLiteral("颜色值%1是无效的. 正确的格式是#RBG、#ARGB、#RRGGBB或#AARRGGBB").arg(text)),
      what_((name() + QStringLiteral(": ") + reason_).toStdString()) {}

QString HLInvalidColorException::name() const {
    return QStringLiteral("无效的颜色值");
}

double colorComponentFrom(const QString &text, int start, int length) {
    const QString part = text.mid(start, length);
    // A single digit is doubled, so "A" reads as "AA", which is 170 and about 0.667.
    const QString full = length == 2 ? part : part + part;
    // A part that is not hex makes toUInt return 0, so that component becomes 0 rather than an
    // error.
    return full.toUInt(nullptr, 16) / 255.0;
}

QColor colorWithHexString(const QString &text) {
    const QString digits = QString(text).remove(QLatin1Char('#')).toUpper();
    double alpha = 1, red = 0, green = 0, blue = 0;
    switch (digits.size()) {
        case 3:
            red = colorComponentFrom(digits, 0, 1);
            green = colorComponentFrom(digits, 1, 1);
            blue = colorComponentFrom(digits, 2, 1);
            break;
        case 4:
            alpha = colorComponentFrom(digits, 0, 1);
            red = colorComponentFrom(digits, 1, 1);
            green = colorComponentFrom(digits, 2, 1);
            blue = colorComponentFrom(digits, 3, 1);
            break;
        case 6:
            red = colorComponentFrom(digits, 0, 2);
            green = colorComponentFrom(digits, 2, 2);
            blue = colorComponentFrom(digits, 4, 2);
            break;
        case 8:
            alpha = colorComponentFrom(digits, 0, 2);
            red = colorComponentFrom(digits, 2, 2);
            green = colorComponentFrom(digits, 4, 2);
            blue = colorComponentFrom(digits, 6, 2);
            break;
        default:
            throw HLInvalidColorException(text);
    }
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor colorWithHexString(const QString &text, double alpha) {
    QString digits = text.trimmed().toUpper();
    // The length test runs before the prefixes are stripped, so "#FFF" is already transparent
    // here. After stripping, exactly six digits must remain.
    if (digits.size() <= 5) return QColor(Qt::transparent);
    if (digits.startsWith(QLatin1String("0X"))) digits = digits.mid(2);
    if (digits.startsWith(QLatin1Char('#'))) digits = digits.mid(1);
    if (digits.size() != 6) return QColor(Qt::transparent);
    auto component = [&](int start) { return float(digits.mid(start, 2).toUInt(nullptr, 16)) / 255.0f; };
    return QColor::fromRgbF(component(0), component(2), component(4), float(alpha));
}

QColor colorWithHex(quint32 hex, float alpha) {
    return QColor::fromRgbF(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                            (hex & 0xFF) / 255.0f, alpha);
}

QColor colorWithHex(quint32 hex) {
    return colorWithHex(hex, 1);
}

QColor randomColor() {
    auto component = [] { return float(QRandomGenerator::global()->generate() % 255) / 255.0f; };
    return QColor::fromRgbF(component(), component(), component(), 1);
}

QColor colorWithColor(const QColor &color, float alpha) {
    if (color == QColor(Qt::white)) return QColor::fromRgbF(1, 1, 1, alpha);
    if (color == QColor(Qt::black)) return QColor::fromRgbF(0, 0, 0, alpha);
    // Other colours are converted to RGB, and only their alpha is replaced.
    QColor result = color.toRgb();
    result.setAlphaF(alpha);
    return result;
}
