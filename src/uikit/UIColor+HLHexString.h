#pragma once

#include <QColor>
#include <QString>
#include <exception>
#include <string>

// Raised by colorWithHexString() for a text of the wrong length: a programming error, since every
// caller passes a fixed text.
class HLInvalidColorException : public std::exception {
public:
    explicit HLInvalidColorException(const QString &text);
    QString name() const;
    QString reason() const { return reason_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    QString reason_;
    std::string what_;
};

// "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB", every "#" anywhere ignored, any case.
QColor colorWithHexString(const QString &text);
// Six digits after an optional "0X" and "#", spaces around ignored; the clear colour otherwise.
QColor colorWithHexString(const QString &text, double alpha);
// 0xRRGGBB.
QColor colorWithHex(quint32 hex);
QColor colorWithHex(quint32 hex, float alpha);
// Components of 0 to 254 out of 255: never a full 1.
QColor randomColor();
QColor colorWithColor(const QColor &color, float alpha);
// One or two hexadecimal digits from `start` as a component from 0 to 1 (one digit is doubled).
double colorComponentFrom(const QString &text, int start, int length);
