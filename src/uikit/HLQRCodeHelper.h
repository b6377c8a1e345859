#pragma once

#include "platform/ui/Image.h"

#include <QSizeF>
#include <QString>
#include <optional>

// The sale screen's payment codes: the code's modules stretched to the wanted size.
class HLQRCodeHelper {
public:
    // The text's QR code (level H) scaled without smoothing to size (a non-square size stretches it);
    // nothing for an empty text or a size without area.
    static std::optional<platform::Image> generateQRCode(const QString &text, const QSizeF &size);
};
