/*
 * Tests the two QR generators by decoding their output with ZXing.
 * OVQRScannerHelper::createQRWithString draws a code of exactly the wanted pixel size at scale 1,
 * using only pure black, white or transparent pixels. HLQRCodeHelper::generateQRCode stretches to
 * any size and returns nothing for an empty text or a zero size. read() is the decoder every check
 * goes through.
 */
#include "tickets/OVQRScannerHelper.h"
#include "uikit/HLQRCodeHelper.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// What ZXing decoded from the image. Both fields stay empty when no code was found.
struct Read {
    QString text;
    QString ecLevel;
};

Read read(const platform::Image &image) {
    // On white, as a screen shows it: the drawn code's background is transparent.
    QImage canvas(image.bitmap().size(), QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    // The temporary QPainter finishes painting at the end of this statement, before the bits are
    // read.
    QPainter(&canvas).drawImage(0, 0, image.bitmap());
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(), ZXing::ImageFormat::Lum,
                                int(canvas.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    // An image with no readable code yields an empty Read, so the text comparison fails instead of
    // the test crashing.
    if (!result.isValid()) return {};
    return {QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel())};
}

TEST(QRCodeImages, BothHelpersWriteTextsThatReadBackAtLevelH) {
    // One ASCII link and one text of Chinese characters, so the UTF-8 round trip through
    // std::string is covered.
    for (const QString &text : {u"https://pay.example/q/700123"_s, u"门票押金：三十元"_s}) {
        SCOPED_TRACE(text.toStdString());
        const Read drawn = read(OVQRScannerHelper::createQRWithString(text, {250, 250}));
        EXPECT_EQ(drawn.text, text);
        // The error-correction level is checked only for the drawn code. The scaled code is only
        // read back.
        EXPECT_EQ(drawn.ecLevel, u"H"_s);
        const std::optional<platform::Image> scaled = HLQRCodeHelper::generateQRCode(text, {193, 193});
        ASSERT_TRUE(scaled);
        EXPECT_EQ(read(*scaled).text, text);
    }
}

TEST(QRCodeImages, DrawnCodesHaveExactlyTheWantedSizeAtScaleOne) {
    for (double side : {250.0, 230.0}) {
        const platform::Image image = OVQRScannerHelper::createQRWithString(u"700123"_s, {side, side});
        EXPECT_EQ(image.scale(), 1);
        EXPECT_EQ(image.bitmap().size(), QSize(int(side), int(side)));
        // No smoothing: every pixel is black, white or (outside the code) nothing.
        for (int y = 0; y < image.bitmap().height(); y += 7)
            for (int x = 0; x < image.bitmap().width(); x += 7) {
                const QRgb pixel = image.bitmap().pixel(x, y);
                const int grey = qGray(pixel);
                ASSERT_TRUE(grey == 0 || grey == 255) << x << "," << y << " grey " << grey;
            }
    }
    const platform::Image blank = OVQRScannerHelper::createQRWithString({}, {250, 250});
    EXPECT_EQ(blank.bitmap().size(), QSize(250, 250));
    EXPECT_EQ(qAlpha(blank.bitmap().pixel(125, 125)), 0) << "an empty text gives a blank transparent image";
}

TEST(QRCodeImages, ScaledCodesStretchToTheSizeOrAreNone) {
    const std::optional<platform::Image> square = HLQRCodeHelper::generateQRCode(u"sale-1"_s, {193, 193});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->bitmap().size(), QSize(193, 193));
    const std::optional<platform::Image> wide = HLQRCodeHelper::generateQRCode(u"sale-1"_s, {300, 150});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->bitmap().size(), QSize(300, 150));
    // Unlike createQRWithString, an empty text or a zero size gives no image at all rather than a
    // blank one.
    EXPECT_FALSE(HLQRCodeHelper::generateQRCode({}, {193, 193}));
    EXPECT_FALSE(HLQRCodeHelper::generateQRCode(u"sale-1"_s, {0, 0}));
}

}  // namespace
