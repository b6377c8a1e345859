#include "platform/media/HeifDecoder.h"

#include "platform/media/ImageDecoder.h"
#include "platform/media/ImageEncoder.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"
#include "support/ConsoleLog.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeapPeak.h"
#include "support/HeicFiles.h"
#include "support/HeicGrid.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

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
    EXPECT_EQ(fake.sizes, 2) << "the decode read the size first";

    fake.picture = QImage();
    EXPECT_TRUE(ImageDecoder::decode(kHeicHead).isNull());
    QImage png(2, 2, QImage::Format_RGB32);
    png.fill(Qt::red);
    EXPECT_EQ(ImageDecoder::decode(ImageEncoder::png(Image(png))).bitmap().size(), QSize(2, 2));
    EXPECT_EQ(fake.decodes, 1) << "no size, no decoding; other formats never reach the HEIF decoder";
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

// A large file counts the bytes taken from it: the app reads none of them to ask its size, which the
// decoder process reads from the bytes handed to it.
class CountingBuffer : public QBuffer {
public:
    qint64 taken = 0;

protected:
    qint64 readData(char *data, qint64 size) override {
        const qint64 read = QBuffer::readData(data, size);
        taken += std::max<qint64>(read, 0);
        return read;
    }
};

TEST(HeifDecoder, TheSizeOfAHeicComesFromItsBoxesAlone) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    QImage source(64, 48, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    // Eight MiB of a box nobody reads stand in for a large coded picture.
    const qint64 padding = 8 * 1024 * 1024;
    QByteArray heic = orvotest::HeicWriter::encode(source);
    QByteArray box(8, '\0');
    qToBigEndian(quint32(padding), box.data());
    box.replace(4, 4, "free");
    heic += box + QByteArray(padding - 8, '\0');
    CountingBuffer file;
    file.setData(heic);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::media::HeifDecoder::shared().pixelSize(file), QSize(64, 48));
    EXPECT_LT(file.taken, 64 * 1024);
}

// libheif makes a grid at the size the grid itself gives, not the one its boxes declare: a file of a few
// hundred bytes could make it hold gigabytes before anything looked at the result. Two walls stand, each
// tried alone: the app's reading of the boxes refuses such a grid before a decoder sees it, and a decoder
// that meets one (the boxes unchecked) refuses it before a pixel of the grid is held.
TEST(HeifDecoder, AGridOtherThanItsDeclaredSizeIsRefusedBeforeItsPixelsAreHeld) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QSize declared(321, 241);
    const char *const byTheBoxes =
        "HEIC picture of 321 x 241 pixels not decoded: its boxes declare no main picture it can make";
    const struct {
        QSize grid;
        const char *refusal;  // by the decoder; nullptr: decoded
    } cases[] = {
        {declared, nullptr},
        {{9000, 9000}, "HEIC picture of 321 x 241 pixels not decoded: it holds a larger picture"},
        {{4000, 4000}, "HEIC picture of 321 x 241 pixels not decoded: it holds a larger picture"},
        {{400, 400}, "HEIC picture of 321 x 241 pixels not decoded: it holds a larger picture"},
        {{321, 242}, "HEIC picture of 321 x 241 pixels not decoded: its coded picture has another size"},
    };
    for (const bool boxesChecked : {true, false}) {
        platform::media::heic::ProcessHeifDecoder::Options options;
        options.boxesChecked = boxesChecked;
        platform::media::heic::ProcessHeifDecoder decoder(options);
        const orvotest::InstalledHeifDecoder installed(decoder);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.grid.width() << " x " << c.grid.height()
                                            << (boxesChecked ? ", its boxes checked" : ", by the decoder"));
            const QByteArray heic = orvotest::HeicWriter::encodeClaimingGrid(declared, c.grid);
            ASSERT_FALSE(heic.isEmpty()) << "the encoder wrapped no grid";
            ASSERT_LT(heic.size(), 8 * 1024);
            EXPECT_EQ(ImageDecoder::pixelSize(heic), declared);
            const orvotest::ConsoleLog log;
            const orvotest::HeapPeak peak;
            const Image image = ImageDecoder::decode(heic);
            const qint64 held = peak.bytesAboveStart();
            if (!c.refusal) {
                EXPECT_EQ(image.bitmap().size(), declared);
                continue;
            }
            EXPECT_TRUE(image.isNull());
            EXPECT_TRUE(log.contains(boxesChecked ? byTheBoxes : c.refusal)) << log.text();
            EXPECT_FALSE(log.contains("the HEIC decoder")) << "no decoder ended: " << log.text();
            // libheif ends some of its messages with a line break, which stays out of the line.
            EXPECT_FALSE(log.contains("\\n")) << log.text();
            EXPECT_LT(held, 16 * 1024 * 1024) << "no pixel of the grid was held";
        }
    }
}

namespace {

// The app's decoder, through the decoder program as the optimized build runs it.
struct PlainDecoder {
    PlainDecoder() : decoder(options()), installed(decoder) {}
    static platform::media::heic::ProcessHeifDecoder::Options options() {
        platform::media::heic::ProcessHeifDecoder::Options options;
        options.program = orvotest::plainHeicDecoder();
        return options;
    }
    platform::media::heic::ProcessHeifDecoder decoder;
    orvotest::InstalledHeifDecoder installed;
};

}  // namespace

// libheif's size limit lets through what the boxes lay out: grids whose last tiles hang far past the picture
// (libheif counts their tiles whole, colour and alpha), and pictures coded whole, whose coded sides are
// padded to whole coding blocks across and down.
TEST(HeifDecoder, PicturesLaidOutAsTheirBoxesDeclareDecodeWithinLibheifsSizeLimit) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const auto grid = [](QSize size, int tile, int bitDepth, bool alpha) {
        const QImage painted =
            orvotest::phonePicture({tile, tile}, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        return orvotest::HeicGrid::repeat(painted, size,
                                          {.coding = {.bitDepth = bitDepth, .quickest = true}});
    };
    const auto whole = [](QSize size) {
        return orvotest::HeicWriter::encode(orvotest::phonePicture(size), 0, {.quickest = true});
    };
    const struct {
        const char *picture;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"2100 x 2100 in 3 x 3 tiles of 1024", grid({2100, 2100}, 1024, 8, false), {2100, 2100}},
        {"the same at 10 bits with alpha", grid({2100, 2100}, 1024, 10, true), {2100, 2100}},
        {"4032 x 3024 with alpha in tiles of 500", grid({4032, 3024}, 500, 8, true), {4032, 3024}},
        {"2049 x 1100 in 3 x 2 tiles of 1024", grid({2049, 1100}, 1024, 8, false), {2049, 1100}},
        {"1000 x 200 coded whole", whole({1000, 200}), {1000, 200}},
        {"200 x 1000 coded whole", whole({200, 1000}), {200, 1000}},
    };
    const PlainDecoder decoder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_FALSE(c.bytes.isEmpty());
        const orvotest::ConsoleLog log;
        EXPECT_EQ(ImageDecoder::decode(c.bytes).bitmap().size(), c.size) << log.text();
    }
}

// libheif mirrors no picture deeper than 8 bits: the decoder turns and mirrors those itself, each
// orientation as libheif gives an 8-bit one, and the answer is the picture as it is seen. One with alpha,
// whose alpha libheif turns and mirrors whatever it is asked, is refused saying so. A picture of four
// coloured quarters, stored 128 x 64, its corners read as they come.
TEST(HeifDecoder, EveryDepthIsTurnedAndMirroredAsItIsSeen) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QColor red(220, 30, 30), green(30, 200, 30), blue(30, 30, 220), yellow(230, 220, 40);
    QImage tile(64, 64, QImage::Format_ARGB32);
    QPainter painter(&tile);
    painter.fillRect(0, 0, 32, 32, red);
    painter.fillRect(32, 0, 32, 32, green);
    painter.fillRect(0, 32, 32, 32, blue);
    painter.fillRect(32, 32, 32, 32, yellow);
    painter.end();
    constexpr int kNone = -1;
    const struct {
        int turn;    // quarter turns anticlockwise
        int mirror;  // its axis as libheif reads it: 0 swaps top and bottom, 1 left and right
        QColor topLeft, topRight;
    } cases[] = {
        {0, kNone, red, green}, {0, 0, blue, yellow},  {0, 1, green, red},       {1, kNone, green, yellow},
        {1, 0, red, blue},      {1, 1, yellow, green}, {2, kNone, yellow, blue}, {2, 0, green, red},
        {2, 1, blue, yellow},   {3, kNone, blue, red}, {3, 0, yellow, green},    {3, 1, red, blue},
    };
    const auto near = [](QColor seen, QColor expected) {
        return std::abs(seen.red() - expected.red()) < 40 && std::abs(seen.green() - expected.green()) < 40 &&
               std::abs(seen.blue() - expected.blue()) < 40;
    };
    const PlainDecoder decoder;
    for (const int bitDepth : {8, 10, 12}) {
        for (const bool alpha : {false, true}) {
            const QImage painted = alpha ? tile : tile.convertToFormat(QImage::Format_RGB32);
            for (const auto &c : cases) {
                SCOPED_TRACE(testing::Message() << bitDepth << " bits" << (alpha ? " with alpha" : "") << ", "
                                                << c.turn << " quarter turns, mirror " << c.mirror);
                QByteArray bytes =
                    orvotest::HeicGrid::repeat(painted, {128, 64},
                                               {.rotation = 90 * c.turn,
                                                .coding = {.bitDepth = bitDepth, .quickest = true},
                                                .mirrored = c.mirror != kNone});
                ASSERT_FALSE(bytes.isEmpty());
                // The writer swaps left and right; its one "imir" box says which.
                if (c.mirror == 0) bytes[bytes.indexOf("imir") + 4] = 0;
                const orvotest::ConsoleLog log;
                const QImage seen = ImageDecoder::decode(bytes).bitmap();
                if (bitDepth > 8 && alpha && c.mirror != kNone) {
                    EXPECT_TRUE(seen.isNull());
                    EXPECT_TRUE(log.contains(platform::media::LibheifDecoder::kUnmirrored)) << log.text();
                    continue;
                }
                ASSERT_EQ(seen.size(), c.turn % 2 ? QSize(64, 128) : QSize(128, 64)) << log.text();
                EXPECT_EQ(seen.hasAlphaChannel(), alpha);
                EXPECT_TRUE(near(seen.pixelColor(4, 4), c.topLeft))
                    << qPrintable(seen.pixelColor(4, 4).name());
                EXPECT_TRUE(near(seen.pixelColor(seen.width() - 5, 4), c.topRight))
                    << qPrintable(seen.pixelColor(seen.width() - 5, 4).name());
            }
        }
    }
}
