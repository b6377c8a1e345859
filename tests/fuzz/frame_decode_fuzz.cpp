// Small greyscale pictures through the scanner's frame reader. An input starting with "Q" is a message:
// its QR code, drawn as the camera would see it, must read back as the message. Any other input is the
// picture itself (its first byte the width): whatever it reads is text that survives UTF-8.
#include "FuzzApp.h"
#include "platform/scan/LuminanceDecoder.h"
#include "platform/scan/QrCode.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    if (size == 0) return 0;
    if (data[0] == 'Q') {
        const QByteArray message(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
        const QString text = QString::fromUtf8(message);
        // Only text that survives UTF-8 can come back the same; a QR code of nothing is no code.
        if (text.isEmpty() || text.toUtf8() != message || message.size() > 300) return 0;
        const QImage modules = platform::scan::qrCodeModules(message);
        if (modules.isNull()) return 0;
        const QImage seen = modules.scaled(modules.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_Grayscale8);
        require(platform::scan::decodeFirstText(seen) == text);
        return 0;
    }
    const int width = 1 + data[0] % 96;
    const int height = int((size - 1) / size_t(width));
    if (height == 0) return 0;
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), data + 1 + size_t(y) * size_t(width), size_t(width));
    const QString text = platform::scan::decodeFirstText(picture);
    require(QString::fromUtf8(text.toUtf8()) == text);
    return 0;
}
