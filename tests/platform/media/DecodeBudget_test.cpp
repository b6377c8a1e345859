#include "platform/media/DecodeBudget.h"

#include "platform/media/ImageDecoder.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeapPeak.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <thread>
#include <vector>

using platform::media::DecodeBudget;
using platform::media::ImageDecoder;

namespace {

QByteArray written(const QImage &picture, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes;
}

QImage filled(QSize size, QImage::Format format) {
    QImage picture(size, format);
    picture.fill(QColor(200, 120, 60, 180));
    return picture;
}

// The pixel cap lowered for one test, and the budget with it.
struct LoweredCap {
    explicit LoweredCap(qint64 pixels) { ImageDecoder::lowerMaxPixels(pixels); }
    ~LoweredCap() { ImageDecoder::lowerMaxPixels(ImageDecoder::kMaxPixels); }
};

}  // namespace

// Pictures decoded on several threads at once take their share of the budget before they start: a HEIC
// picture at the pixel cap (its RGBA bitmap and the planes it is made from) takes all of it, and the next
// waits for it to end; smaller ones do not wait.
TEST(DecodeBudget, DecodesInFlightStayWithinTheBudget) {
    EXPECT_EQ(DecodeBudget::bytes(), 2 * ImageDecoder::kMaxPixels * DecodeBudget::kBytesPerPixel);
    const struct {
        QSize claimed;
        int atOnce;
    } cases[] = {{{8192, 8192}, 1}, {{4096, 4096}, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.claimed.width());
        orvotest::HeldHeifDecoder heif(c.claimed);
        std::vector<std::thread> decodes;
        for (int i = 0; i < 3; ++i)
            decodes.emplace_back(
                [] { EXPECT_FALSE(ImageDecoder::decode(orvotest::HeldHeifDecoder::heic()).isNull()); });
        EXPECT_TRUE(orvotest::waitUntil([&] { return heif.decoding == c.atOnce; }));
        // Held, no decode ends: one more would only start past the budget.
        QThread::msleep(200);
        EXPECT_EQ(heif.decoding, c.atOnce);
        heif.release();
        for (std::thread &decode : decodes) decode.join();
        EXPECT_EQ(heif.mostAtOnce, c.atOnce);
    }
}

// A decode's share is what its reader holds: the bitmap in the format the reader makes for the picture's
// depth (16-bit and floating-point pictures take two and four times as much as 8-bit ones), the scaled
// copy of a picture decoded for a small cell, a progressive JPEG's coefficients (two bytes a sample of
// each component), a TIFF's strip table and one strip, a GIF's whole screen. A GIF whose screen is far
// larger than what its frames draw is refused, and takes nothing.
TEST(DecodeBudget, AShareIsWhatTheReaderHolds) {
    const QSize size(64, 48);
    const qint64 pixels = 64 * 48;
    QImage big(1600, 800, QImage::Format_RGB32);
    big.fill(Qt::darkBlue);
    orvotest::FakeHeifDecoder heif(QImage(100, 100, QImage::Format_RGB32));
    const struct {
        const char *name;
        QByteArray bytes;
        QSize fill;
        qint64 share;
    } cases[] = {
        {"an 8-bit JPEG", written(filled(size, QImage::Format_RGB32), "jpeg"), {}, pixels * 4},
        {"a grey JPEG", written(filled(size, QImage::Format_Grayscale8), "jpeg"), {}, pixels},
        // 4:2:0: the luma's 8 x 6 blocks and each chroma's 4 x 3, 128 bytes each.
        {"a progressive JPEG",
         written(filled(size, QImage::Format_RGB32), "jpeg", true),
         {},
         pixels * 4 + (48 + 12 + 12) * 128},
        {"a grey progressive JPEG of two scans", orvotest::manyScanJpeg(2, 64), {}, 64 * 64 + 64 * 128},
        // Decoded at an eighth (200 x 100), exactly the cell's cover, then copied at that size.
        {"a JPEG for a small cell", written(big, "jpeg"), {100, 100}, 2 * 200 * 100 * 4},
        {"an 8-bit PNG", written(filled(size, QImage::Format_ARGB32), "png"), {}, pixels * 4},
        {"a 16-bit PNG", written(filled(size, QImage::Format_RGBA64), "png"), {}, pixels * 8},
        {"a 16-bit grey PNG", written(filled(size, QImage::Format_Grayscale16), "png"), {}, pixels * 2},
        // Its strips of 16 rows of 16 bytes, and their offsets and lengths.
        {"a grey TIFF of four strips", orvotest::stripTiff(16, 64, 16, 4), {}, 16 * 64 + 16 * 16 + 4 * 16},
        {"a GIF of a megapixel screen and a one-pixel frame",
         orvotest::gifOnScreen({1000, 1000}, {{0, 0, 1, 1}}),
         {},
         1000 * 1000 * 4},
        {"a 1 KB GIF of an 8192 x 8192 screen and a one-pixel frame",
         orvotest::gifOnScreen({8192, 8192}, {{0, 0, 1, 1}}),
         {},
         0},
        {"a HEIC picture",
         orvotest::HeldHeifDecoder::heic(),
         {},
         100 * 100 * ImageDecoder::kHeifBytesPerPixel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::shareOf(c.bytes, c.fill), c.share);
    }

    // A floating-point TIFF: 16 bytes a pixel, beside one strip of three 4-byte samples a pixel at most and a
    // table of a strip for each row at most.
    const qint64 floating = ImageDecoder::shareOf(written(filled(size, QImage::Format_RGBX32FPx4), "tiff"));
    EXPECT_GE(floating, pixels * 16);
    EXPECT_LE(floating, pixels * 16 + pixels * 12 + 48 * 16);
}

// 16-bit pictures decoded on several threads at once hold no more than the budget (a small margin for the
// reader's rows and tables): with the cap lowered to a megapixel, the budget is 8 MB, and each picture of
// half a megapixel holds 4 MB while it decodes.
TEST(DecodeBudget, PicturesDecodedAtOnceHoldNoMoreThanTheBudget) {
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the shadow memory of the thread sanitizer counts as held";
#endif
#endif
    const LoweredCap cap(1 << 20);
    const QByteArray png = written(filled({724, 724}, QImage::Format_RGBA64), "png");
    const QSize cell(16, 16);
    ASSERT_EQ(ImageDecoder::shareOf(png, cell), (724 * 724 + 16 * 16) * 8);
    const orvotest::HeapPeak peak;
    std::vector<std::thread> decodes;
    for (int i = 0; i < 8; ++i)
        decodes.emplace_back([&] { EXPECT_EQ(ImageDecoder::decode(png, cell).size().toSize(), cell); });
    for (std::thread &decode : decodes) decode.join();
    EXPECT_LE(peak.bytesAboveStart(), DecodeBudget::bytes() * 5 / 4);
}
