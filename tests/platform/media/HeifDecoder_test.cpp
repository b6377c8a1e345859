#include "platform/media/HeifDecoder.h"

#include "platform/media/ImageDecoder.h"
#include "platform/media/ImageEncoder.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>

using platform::Image;
using platform::media::ImageDecoder;
using platform::media::ImageEncoder;

namespace {

const QByteArray kHeicHead = QByteArray(
                                 "\0\0\0\x18"
                                 "ftypheic",
                                 12) +
                             QByteArray("\0\0\0\0mif1heic", 12);

}  // namespace

TEST(HeifDecoder, HeicBytesGoToTheInstalledDecoder) {
    orvotest::FakeHeifDecoder fake(QImage(40, 30, QImage::Format_RGB32));
    fake.picture.fill(Qt::blue);
    const Image image = ImageDecoder::decode(kHeicHead);
    EXPECT_EQ(fake.decodes, 1);
    EXPECT_EQ(image.bitmap().size(), QSize(40, 30));
    EXPECT_EQ(image.orientation(), Image::Orientation::Up) << "a HEIC picture comes upright";
    EXPECT_EQ(ImageDecoder::pixelSize(kHeicHead), QSize(40, 30));
    EXPECT_EQ(fake.sizes, 1);

    fake.picture = QImage();
    EXPECT_TRUE(ImageDecoder::decode(kHeicHead).isNull());
    QImage png(2, 2, QImage::Format_RGB32);
    png.fill(Qt::red);
    EXPECT_EQ(ImageDecoder::decode(ImageEncoder::png(Image(png))).bitmap().size(), QSize(2, 2));
    EXPECT_EQ(fake.decodes, 2) << "other formats never reach the HEIF decoder";
}

TEST(HeifDecoder, HeicBrandsAreTold) {
    const auto head = [](const char *brand) {
        return QByteArray(
                   "\0\0\0\x18"
                   "ftyp",
                   8) +
               QByteArray(brand);
    };
    for (const char *brand : {"heic", "heix", "hevc", "hevx", "mif1"})
        EXPECT_TRUE(ImageDecoder::isHeif(head(brand)));
    for (const char *brand : {"isom", "qt  ", "mp42"}) EXPECT_FALSE(ImageDecoder::isHeif(head(brand)));
    EXPECT_FALSE(ImageDecoder::isHeif(head("hei")));
}

TEST(HeifDecoder, LibheifReadsWhatItsEncoderWrote) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    QImage source(64, 48, QImage::Format_RGB32);
    source.fill(QColor(200, 40, 40));
    const QByteArray heic = orvotest::HeicWriter::encode(source);
    ASSERT_FALSE(heic.isEmpty());
    ASSERT_TRUE(ImageDecoder::isHeif(heic));
    EXPECT_EQ(ImageDecoder::pixelSize(heic), QSize(64, 48));
    const Image image = ImageDecoder::decode(heic);
    ASSERT_EQ(image.bitmap().size(), QSize(64, 48));
    const QColor centre = image.bitmap().pixelColor(32, 24);
    EXPECT_NEAR(centre.red(), 200, 12);
    EXPECT_NEAR(centre.green(), 40, 12);
    EXPECT_NEAR(centre.blue(), 40, 12);

    EXPECT_TRUE(ImageDecoder::decode(heic.left(heic.size() / 2)).isNull()) << "a cut-off file";
}
