#pragma once

#include "platform/ui/Image.h"

#include <QSizeF>
#include <QString>

// The deposit screen's payment codes: drawn into a bitmap of exactly the wanted size.
class OVQRScannerHelper {
public:
    // The text's QR code (level H) filling an image of qRSize points at scale 1, modules kept sharp;
    // a blank transparent image of that size when there is no code to draw (an empty text).
    static platform::Image createQRWithString(const QString &text, const QSizeF &qRSize);
};
