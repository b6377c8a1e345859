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

}  // namespace
