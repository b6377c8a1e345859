/*
 * Checks that ImageEncoder writes PNG and JPEG bytes that ImageDecoder reads back. PNG must come
 * back pixel for pixel. JPEG quality runs from 0 to 1, trades byte count for fidelity, and is held
 * to those ends. Both formats write the picture upright as it is seen, and a null image gives no
 * bytes.
 */
#include "platform/media/ImageEncoder.h"

#include "platform/media/ImageDecoder.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QRandomGenerator>

using platform::Image;
using platform::media::ImageDecoder;
using platform::media::ImageEncoder;

namespace {

// Noise compresses badly, so the quality shows in the byte count.
QImage noise(QSize size) {
    QImage bitmap(size, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the byte counts compared below, the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) bitmap.setPixel(x, y, 0xFF000000 | random.bounded(0x1000000));
    return bitmap;
}

// Compares red, green and blue only, so alpha is ignored; b must be at least as large as a.
int largestChannelDifference(const QImage &a, const QImage &b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    return largest;
}

}  // namespace

TEST(ImageEncoder, PngComesBackPixelForPixel) {
    QImage bitmap(5, 3, QImage::Format_ARGB32);
    bitmap.fill(QColor(10, 20, 30, 128));
    bitmap.setPixelColor(4, 2, Qt::red);
    const QByteArray png = ImageEncoder::png(Image(bitmap));
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const Image back = ImageDecoder::decode(png);
    // Converting back to ARGB32 lets the half-transparent fill, alpha 128, be compared exactly.
    EXPECT_EQ(back.bitmap().convertToFormat(QImage::Format_ARGB32), bitmap);
}

TEST(ImageEncoder, JpegQualityTradesBytesForFidelity) {
    const QImage smooth = [] {
        QImage bitmap(64, 64, QImage::Format_RGB32);
        QPainter painter(&bitmap);
        QLinearGradient gradient(0, 0, 64, 64);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(bitmap.rect(), gradient);
        return bitmap;
    }();
    const QByteArray best = ImageEncoder::jpeg(Image(smooth), 1.0);
    const QByteArray worst = ImageEncoder::jpeg(Image(smooth), 0.0);
    ASSERT_TRUE(best.startsWith("\xFF\xD8"));
    EXPECT_GT(best.size(), worst.size());
    const QImage back = ImageDecoder::decode(best).bitmap();
    ASSERT_EQ(back.size(), smooth.size());
    // Eight per channel separates the two ends: quality 1 stays within it on this gradient, and
    // quality 0 must go past it.
    EXPECT_LE(largestChannelDifference(back, smooth), 8);
    EXPECT_GT(largestChannelDifference(ImageDecoder::decode(worst).bitmap(), smooth), 8);

    const Image busy(noise({48, 48}));
    // Quality -1 must give the same bytes as 0, while 2 and NaN must match 1.
    const struct { double quality, sameAs; } held[] = {{-1, 0}, {2, 1}, {std::nan(""), 1}};
    for (const auto &c : held)
        EXPECT_EQ(ImageEncoder::jpeg(busy, c.quality), ImageEncoder::jpeg(busy, c.sameAs));
    EXPECT_LT(ImageEncoder::jpeg(busy, 0.3).size(), ImageEncoder::jpeg(busy, 0.83).size());
}

TEST(ImageEncoder, WritesThePictureAsItIsSeen) {
    QImage stored(4, 2, QImage::Format_RGB32);
    stored.fill(Qt::white);
    stored.setPixelColor(0, 0, Qt::black);
    // The 4x2 bitmap is seen turned to 2x4, so the black corner stored at (0,0) is expected at
    // (1,0). The decoded orientation of Up shows the turn went into the pixels.
    const Image sideways(stored, 1, Image::Orientation::Right);
    for (const QByteArray &data : {ImageEncoder::png(sideways), ImageEncoder::jpeg(sideways, 1)}) {
        const Image back = ImageDecoder::decode(data);
        EXPECT_EQ(back.orientation(), Image::Orientation::Up);
        EXPECT_EQ(back.bitmap().size(), QSize(2, 4));
        EXPECT_LT(back.bitmap().pixelColor(1, 0).lightness(), 60)
            << "the dark corner turned with the picture";
    }
}

TEST(ImageEncoder, NothingForANullPicture) {
    EXPECT_TRUE(ImageEncoder::png(Image()).isEmpty());
    EXPECT_TRUE(ImageEncoder::jpeg(Image(), 0.5).isEmpty());
}
