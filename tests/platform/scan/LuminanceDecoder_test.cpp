#include "support/CodeFrames.h"

#include "platform/scan/LuminanceDecoder.h"

#include <gtest/gtest.h>
#include <QImage>
#include <cstring>

namespace {

// A frame of a few dark and light stripes on which the barcode reader's Aztec detector throws: a camera
// frame like it must read as no code, not end the app.
TEST(LuminanceDecoder, AFrameTheReaderThrowsOnHoldsNoCode) {
    const int width = 17, height = 4;
    const char pixels[] =
        "\xff\xff\x00\x00\xff\xff\x00\x00\x00\x00\x00\xff\xff\x00\x00\xff\xff\x00\x2b\x00\x00\x00\x00\xff"
        "\x2e\x65\x78\x61\x6d\x70\x6c\x65\x3d\x30\x2b\x00\x00\x00\xff\x00\x00\xff\xff\x00\x00\xff\x00\xff"
        "\x00\x00\xff\xff\x01\x00\xff\xff\xff\x00\x00\x00\x2e\xff\xff\x00\x00\xff\xff\x00";
    QImage frame(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) std::memcpy(frame.scanLine(y), pixels + y * width, size_t(width));
    EXPECT_EQ(platform::scan::decodeFirstText(frame), QString());
}

// Cameras hand 32-bit colour frames; a code printed dark blue on yellow reads from each of them.
TEST(LuminanceDecoder, ACodeInColourReadsFromEachCameraFormat) {
    QImage printed = orvotest::codeFrame(QStringLiteral("SH20241012001"), {320, 240}, {40, 0, 240, 240});
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            printed.setPixel(x, y, qGray(printed.pixel(x, y)) > 128 ? qRgb(250, 220, 40) : qRgb(20, 30, 120));
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888})
        EXPECT_EQ(platform::scan::decodeFirstText(printed.convertToFormat(format)), QStringLiteral("SH20241012001"))
            << format;
}

}  // namespace
