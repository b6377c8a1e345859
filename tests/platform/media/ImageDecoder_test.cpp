#include "platform/media/ImageDecoder.h"

#include "support/FakeHeifDecoder.h"
#include "support/HeapPeak.h"
#include "support/HostilePictures.h"
#include "support/PhoneJpegs.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

using platform::Image;
using platform::media::ImageDecoder;

using orvotest::crc32;

namespace {

// 16 x 8 with a different colour in each quarter, so every turn and mirror gives another picture.
QImage quarters() {
    QImage bitmap(16, 8, QImage::Format_RGB32);
    QPainter painter(&bitmap);
    painter.fillRect(0, 0, 8, 4, Qt::red);
    painter.fillRect(8, 0, 8, 4, Qt::green);
    painter.fillRect(0, 4, 8, 4, Qt::blue);
    painter.fillRect(8, 4, 8, 4, Qt::yellow);
    return bitmap;
}

QByteArray encoded(const QImage &bitmap, const char *format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bitmap.save(&buffer, format)) << format;
    return data;
}

// A picture whose header claims a size its few bytes never hold.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = encoded(quarters(), "PNG");
    QByteArray header(8, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    png.replace(16, 8, header);  // IHDR's data starts after the signature, its length and its type
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(png.mid(12, 17)), crc.data());
    return png.replace(29, 4, crc);
}

QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = encoded(quarters(), "JPEG");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    QByteArray sides(4, '\0');
    qToBigEndian(height, sides.data());
    qToBigEndian(width, sides.data() + 2);
    return jpeg.replace(frame + 5, 4, sides);
}

QImage qtUpright(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(ImageDecoder, KeepsTheCameraOrientationOfAJpeg) {
    const struct {
        int exif;
        Image::Orientation orientation;
        bool sideways;
    } cases[] = {
        {1, Image::Orientation::Up, false},           {2, Image::Orientation::UpMirrored, false},
        {3, Image::Orientation::Down, false},         {4, Image::Orientation::DownMirrored, false},
        {5, Image::Orientation::LeftMirrored, true},  {6, Image::Orientation::Right, true},
        {7, Image::Orientation::RightMirrored, true}, {8, Image::Orientation::Left, true},
    };
    const QByteArray plain = encoded(quarters(), "JPEG");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exif);
        const QByteArray data = orvotest::withExifOrientation(plain, c.exif);
        const Image image = ImageDecoder::decode(data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.orientation(), c.orientation);
        EXPECT_EQ(image.bitmap().size(), QSize(16, 8)) << "the bitmap stays as stored";
        EXPECT_EQ(image.uprightBitmap().convertToFormat(QImage::Format_RGB32), qtUpright(data))
            << "stood upright the way the file means";
        EXPECT_EQ(ImageDecoder::pixelSize(data), c.sideways ? QSize(8, 16) : QSize(16, 8));
    }
}

TEST(ImageDecoder, ReadsEachFormatFromBytesAndFiles) {
    QTemporaryDir dir;
    for (const char *format : {"JPEG", "PNG", "TIFF"}) {
        SCOPED_TRACE(format);
        const QByteArray data = encoded(quarters(), format);
        const Image image = ImageDecoder::decode(data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.orientation(), Image::Orientation::Up);
        EXPECT_EQ(image.bitmap().size(), QSize(16, 8));
        EXPECT_EQ(image.bitmap().pixelColor(12, 6).rgb() & 0xF0F0F0, QColor(Qt::yellow).rgb() & 0xF0F0F0);

        const QString path = dir.filePath(QStringLiteral("p.") + QString::fromLatin1(format).toLower());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        EXPECT_EQ(ImageDecoder::decodeFile(path).bitmap().size(), QSize(16, 8));
        EXPECT_EQ(ImageDecoder::pixelSizeOfFile(path), QSize(16, 8));
    }
}

TEST(ImageDecoder, ReadsAGif) {
    // Qt writes no GIF: one red pixel, made by hand.
    const QByteArray gif =
        QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");
    const Image image = ImageDecoder::decode(gif);
    ASSERT_EQ(image.bitmap().size(), QSize(1, 1));
    EXPECT_EQ(image.bitmap().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(ImageDecoder::pixelSize(gif), QSize(1, 1));
}

TEST(ImageDecoder, ATiffTurnedByItsWriterComesBackSideways) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "TIFF");
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation)) GTEST_SKIP() << "no TIFF orientation";
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(quarters()));
    const Image image = ImageDecoder::decode(data);
    EXPECT_EQ(image.orientation(), Image::Orientation::Right);
    EXPECT_EQ(ImageDecoder::pixelSize(data), QSize(8, 16));
}

TEST(ImageDecoder, BytesThatAreNoPicture) {
    for (const QByteArray &data : {QByteArray(), QByteArray("hello"), QByteArray("\xFF\xD8\xFF\xE0", 4),
                                   QByteArray("\0\0\0\x18"
                                              "ftypisom",
                                              12)}) {
        EXPECT_TRUE(ImageDecoder::decode(data).isNull());
        EXPECT_TRUE(ImageDecoder::pixelSize(data).isEmpty());
    }
    EXPECT_TRUE(ImageDecoder::decodeFile(QStringLiteral("/nonexistent/p.jpg")).isNull());
    EXPECT_TRUE(ImageDecoder::pixelSizeOfFile(QStringLiteral("/nonexistent/p.jpg")).isEmpty());
}

// Qt reads many more formats than the app takes (vector pictures among them, whose size alone may take
// minutes to learn): bytes of any of them are refused before a reader is made, from bytes and from files.
TEST(ImageDecoder, OnlyTheFormatsTheAppTakesAreRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture"));
    const auto asFile = [&](const QByteArray &data) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    const QByteArray svg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect width='9' "
        "height='9'/></svg>");
    QList<std::pair<const char *, QByteArray>> refused = {
        {"SVG", svg},
        {"SVGZ", orvotest::svgz()},
        {"BMP", encoded(quarters(), "BMP")},
        {"ICO", encoded(quarters(), "ICO")},
        {"PPM", encoded(quarters(), "PPM")},
        {"XPM", encoded(quarters(), "XPM")},
    };
    if (QImageWriter::supportedImageFormats().contains("webp"))
        refused.append({"WEBP", encoded(quarters(), "WEBP")});
    for (const auto &[format, data] : refused) {
        SCOPED_TRACE(format);
        ASSERT_FALSE(QImage::fromData(data).isNull()) << "Qt itself reads it";
        EXPECT_EQ(ImageDecoder::formatOf(data), ImageDecoder::Format::None);
        EXPECT_TRUE(ImageDecoder::decode(data).isNull());
        EXPECT_TRUE(ImageDecoder::pixelSize(data).isEmpty());
        asFile(data);
        EXPECT_TRUE(ImageDecoder::decodeFile(path).isNull());
        EXPECT_TRUE(ImageDecoder::pixelSizeOfFile(path).isEmpty());
    }
    // A picture of a format taken is read by that format's reader only, whatever Qt would make of it.
    const QByteArray pngAfterAJpegSignature = QByteArray("\xFF\xD8\xFF", 3) + encoded(quarters(), "PNG");
    EXPECT_EQ(ImageDecoder::formatOf(pngAfterAJpegSignature), ImageDecoder::Format::Jpeg);
    EXPECT_TRUE(ImageDecoder::decode(pngAfterAJpegSignature).isNull());
}

// Each scan of a progressive JPEG is a pass over the whole picture: a few thousand scans on a large one
// take minutes. Up to the most any camera or encoder writes, a JPEG decodes; one more is refused, also
// when the scans are counted past an EXIF block that holds markers of its own.
TEST(ImageDecoder, AJpegOfMoreScansThanEncodersWriteIsRefusedBeforeDecoding) {
    const QByteArray most = orvotest::manyScanJpeg(ImageDecoder::kMaxJpegScans);
    const Image decoded = ImageDecoder::decode(most);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.bitmap().size(), QSize(64, 64));
    // An application block may hold anything, start-of-scan markers too: it is stepped over whole.
    QByteArray markers;
    for (int i = 0; i < 2 * ImageDecoder::kMaxJpegScans; ++i) markers += QByteArray("\xFF\xDA\x00\x02", 4);
    QByteArray block("\xFF\xE9", 2);
    block += char((markers.size() + 2) >> 8);
    block += char((markers.size() + 2) & 0xFF);
    EXPECT_FALSE(ImageDecoder::decode(most.left(2) + block + markers + most.mid(2)).isNull());

    const QByteArray tooMany = orvotest::manyScanJpeg(ImageDecoder::kMaxJpegScans + 1);
    ASSERT_FALSE(QImage::fromData(tooMany).isNull()) << "Qt itself decodes it";
    EXPECT_TRUE(ImageDecoder::decode(tooMany).isNull());
    EXPECT_TRUE(ImageDecoder::decode(tooMany, QSize(8, 8)).isNull());
    // Its size comes from its header: no scan is read for it.
    EXPECT_EQ(ImageDecoder::pixelSize(tooMany), QSize(64, 64));
}

// Each JPEG strip (or tile) of a TIFF goes to a JPEG reader of its own: strips that all name one JPEG of
// many scans make a small file decode that JPEG once per strip, for seconds. JPEG strips that share bytes
// are refused, and so is one of more scans than encoders write; strips of other kinds may share (each is
// read once, at the cost of its pixels).
TEST(ImageDecoder, ATiffWhoseJpegStripsShareBytesOrHaveTooManyScansIsRefused) {
    using orvotest::TiffStrip;
    const QByteArray jpeg = orvotest::manyScanJpeg(2, 16);
    const int n = int(jpeg.size());
    const QByteArray apart = jpeg + jpeg + jpeg + jpeg;
    const QList<TiffStrip> fourApart = {{0, n}, {n, n}, {2 * n, n}, {3 * n, n}};
    const QList<TiffStrip> fourOnOne = {{0, n}, {0, n}, {0, n}, {0, n}};
    const QByteArray tooManyScans = orvotest::manyScanJpeg(ImageDecoder::kMaxJpegScans + 1, 16);
    const QByteArray grey(16 * 16, '\x80');
    const struct {
        const char *name;
        quint16 compression;
        QByteArray payload;
        QList<TiffStrip> strips;
        bool tiled;
        bool decodes;
    } cases[] = {
        {"JPEG strips apart", 7, apart, fourApart, false, true},
        {"JPEG tiles apart", 7, apart, fourApart, true, true},
        {"JPEG strips on one JPEG", 7, jpeg, fourOnOne, false, false},
        {"JPEG tiles on one JPEG", 7, jpeg, fourOnOne, true, false},
        {"JPEG strips overlapping by a byte",
         7,
         apart,
         {{0, n + 1}, {n, n}, {2 * n, n}, {3 * n, n}},
         false,
         false},
        {"a JPEG strip of no bytes", 7, apart, {{0, n}, {n, 0}, {2 * n, n}, {3 * n, n}}, false, false},
        {"a JPEG strip of too many scans", 7, tooManyScans, {{0, int(tooManyScans.size())}}, false, false},
        {"plain strips on one picture", 1, grey, {{0, 256}, {0, 256}, {0, 256}, {0, 256}}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = orvotest::tiff(c.compression, c.payload, c.strips, c.tiled);
        ASSERT_EQ(ImageDecoder::pixelSize(file), QSize(16, 16 * int(c.strips.size())));
        const Image decoded = ImageDecoder::decode(file);
        EXPECT_EQ(decoded.isNull(), !c.decodes);
        if (c.decodes) EXPECT_EQ(decoded.bitmap().size(), QSize(16, 16 * int(c.strips.size())));
    }
}

// A picture file is read whole only up to the largest a picture may be; a larger one is no picture,
// however little of it is on disk.
TEST(ImageDecoder, APictureFileLargerThanAnyPictureIsNotRead) {
    QTemporaryDir dir;
    const QByteArray jpeg = encoded(quarters(), "JPEG");
    for (const qint64 size : {ImageDecoder::kMaxFileBytes, ImageDecoder::kMaxFileBytes + 1}) {
        const QString path = dir.filePath(QString::number(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        ASSERT_TRUE(file.resize(size));  // the rest a hole, after the picture's end
        file.close();
        EXPECT_EQ(ImageDecoder::decodeFile(path).isNull(), size > ImageDecoder::kMaxFileBytes) << size;
    }
}

TEST(ImageDecoder, APictureClaimingMorePixelsThanTheCapFailsBeforeAnyPixelIsHeld) {
    orvotest::FakeHeifDecoder heif(QImage(4, 4, QImage::Format_RGB32));
    heif.claimed = QSize(100000, 100000);
    const QByteArray heicHead = QByteArray(
                                    "\0\0\0\x18"
                                    "ftypheic",
                                    12) +
                                QByteArray("\0\0\0\0mif1heic", 12);
    const struct {
        const char *format;
        QByteArray bytes;
        QSize claimed;
    } cases[] = {
        {"PNG", pngClaiming(100000, 100000), {100000, 100000}},
        {"JPEG", jpegClaiming(60000, 60000), {60000, 60000}},
        {"HEIC", heicHead, {100000, 100000}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ImageDecoder::pixelSize(c.bytes), c.claimed) << "the header is still read";
        EXPECT_TRUE(ImageDecoder::decode(c.bytes).isNull());
        EXPECT_TRUE(ImageDecoder::decode(c.bytes, QSize(40, 30)).isNull()) << "not even scaled down";
        QFile file(dir.filePath(QString::fromLatin1(c.format)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_TRUE(ImageDecoder::decodeFile(file.fileName()).isNull());
    }
    EXPECT_EQ(heif.decodes, 0) << "a HEIC that claims too much never reaches its decoder";

    heif.claimed = QSize(8192, 8192);
    EXPECT_FALSE(ImageDecoder::decode(heicHead).isNull()) << "64 megapixels are allowed";
    EXPECT_FALSE(ImageDecoder::decode(pngClaiming(16, 8)).isNull());
}

TEST(ImageDecoder, AGifDrawnOnAScreenLargerThanTheCapIsNotDecoded) {
    // A 256 x 1 frame on a 65280 x 253 screen: the header tells the frame, the reader builds the screen.
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAP/9AIAAAAAAAP///yH5BAEAAAAALAAAEAAAAQABAAACAkQBADs=");
    ImageDecoder::lowerMaxPixels(1 << 20);
    const Image lowered = ImageDecoder::decode(gif);
    const Image loweredSmall = ImageDecoder::decode(gif, QSize(16, 12));
    ImageDecoder::lowerMaxPixels(ImageDecoder::kMaxPixels);
    EXPECT_TRUE(lowered.isNull());
    EXPECT_TRUE(loweredSmall.isNull());
    EXPECT_TRUE(ImageDecoder::decode(gif).isNull()) << "within the full cap its frame draws too little of it";
}

// The reader holds a GIF's whole screen from its first frame on, however little its frames draw: a screen
// larger than a megapixel is decoded only where its frames together draw at least a sixteenth of it, each
// counted within the screen. A refused one takes no share of the budget and holds no other decode.
TEST(ImageDecoder, AGifIsDecodedOnlyWhereItsFramesDrawEnoughOfItsScreen) {
    QList<QRect> smallFrames;
    for (int i = 0; i < 16; ++i) smallFrames.append(QRect(128 * i, 0, 128, 128));
    const struct {
        const char *name;
        QSize screen;
        QList<QRect> frames;
        bool decodes;
    } cases[] = {
        {"a pixel on an 8192 x 8192 screen", {8192, 8192}, {{0, 0, 1, 1}}, false},
        {"a pixel at each far corner", {8192, 8192}, {{0, 0, 1, 1}, {8191, 8191, 1, 1}}, false},
        {"a pixel on a screen of a megapixel", {1024, 1024}, {{0, 0, 1, 1}}, true},
        {"a frame of a sixteenth of its screen", {2048, 2048}, {{0, 0, 512, 512}}, true},
        {"a frame of a row less", {2048, 2048}, {{0, 0, 512, 511}}, false},
        {"sixteen frames of a 256th each", {2048, 2048}, smallFrames, true},
        {"a frame beyond the screen", {2048, 2048}, {{0, 0, 1, 1}, {2048, 0, 1024, 1024}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray gif = orvotest::gifOnScreen(c.screen, c.frames);
        ASSERT_LT(gif.size(), 1024);
        const Image still = ImageDecoder::decode(gif);
        EXPECT_EQ(still.isNull(), !c.decodes);
        if (c.decodes) EXPECT_EQ(still.size().toSize(), c.screen);
        EXPECT_EQ(ImageDecoder::decodeFrames(gif, 32 << 20).empty(), !c.decodes);
        EXPECT_EQ(ImageDecoder::shareOf(gif) > 0, c.decodes);
    }
}

// A TIFF reader reads the whole strip (or tile) table with the header, a few bytes of the file turning into
// sixteen bytes held for each strip and a pass over them: a table of more strips than the picture's rows
// give, or more than one for each 16 pixels past the first 4096, is refused before any reader sees it, for
// its size as well as its pixels.
TEST(ImageDecoder, ATiffWhoseStripTableIsLargerThanItsPictureIsRefusedBeforeAReaderReadsIt) {
    const struct {
        const char *name;
        quint32 width, height, rowsPerStrip, strips;
        bool reads;
    } cases[] = {
        {"a strip for each row", 16, 256, 1, 256, true},
        {"a strip for each 16 rows", 16, 256, 16, 16, true},
        {"a table of more strips than its rows give", 16, 16, 16, 5000, false},
        {"a strip for each of a million rows a pixel wide", 1, 1 << 20, 1, 1 << 20, false},
        {"strips of no rows", 16, 16, 0, 1, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = orvotest::stripTiff(c.width, c.height, c.rowsPerStrip, c.strips);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tiff);
        file.close();
        const QSize size(int(c.width), int(c.height));
        EXPECT_EQ(ImageDecoder::pixelSizeOfFile(path), c.reads ? size : QSize(0, 0));
        const orvotest::HeapPeak peak;
        EXPECT_EQ(ImageDecoder::pixelSize(tiff), c.reads ? size : QSize(0, 0));
        EXPECT_EQ(ImageDecoder::decode(tiff).size().toSize(), c.reads ? size : QSize(0, 0));
        if (!c.reads) EXPECT_LT(peak.bytesAboveStart(), 256 * 1024) << "nothing was read of the table";
    }
}

TEST(ImageDecoder, AJpegDecodedForASmallCellIsNoLargerThanTheCellNeeds) {
    QImage big(1600, 800, QImage::Format_RGB32);
    big.fill(Qt::darkBlue);
    const QByteArray jpeg = orvotest::withExifOrientation(encoded(big, "JPEG"), 6);  // seen 800 x 1600
    const Image small = ImageDecoder::decode(jpeg, QSize(100, 100));
    EXPECT_EQ(small.orientation(), Image::Orientation::Right);
    EXPECT_EQ(small.size(), QSizeF(100, 200)) << "covers the cell, upright";
    EXPECT_EQ(ImageDecoder::decode(jpeg).size(), QSizeF(800, 1600));
    EXPECT_EQ(ImageDecoder::decode(jpeg, QSize(2000, 2000)).size(), QSizeF(800, 1600)) << "never larger";
}

namespace {

// The size the previewer asks a picture at: fitted within a phone's screen, in pixels.
QSize onScreen(QSize picture) {
    return picture.scaled(1170, 2532, Qt::KeepAspectRatio);
}

// Whether a picture covers `fill` and is no larger than that needs: one side as the fill's.
bool covers(QSize picture, QSize fill) {
    return picture.width() >= fill.width() && picture.height() >= fill.height() &&
           (picture.width() <= fill.width() + 1 || picture.height() <= fill.height() + 1);
}

}  // namespace

// A JPEG of one scan is read at the eighths of it that cover the size asked for, a row of blocks at a time:
// the cap holds for what it is read at, so a phone's largest photos and panoramas show in a grid cell and on
// the screen, holding a few megabytes. Whole, or read at a size past the cap, or in several scans (whose
// reader holds the whole picture), or past four times the cap (each block is still read), such a photo is
// refused before any pixel is held.
TEST(ImageDecoder, APhonePhotoPastTheCapIsReadAtTheSizeAskedFor) {
    const QSize cell(200, 200);
    const QSize photo108(12000, 9000), photo200(16320, 12240), panorama(30000, 4000);
    const struct {
        const char *name;
        QSize size;
        bool progressive;
        QSize fill;
        bool decodes;
    } cases[] = {
        {"108 MP in a cell", photo108, false, cell, true},
        {"108 MP on the screen", photo108, false, onScreen(photo108), true},
        {"200 MP in a cell", photo200, false, cell, true},
        {"200 MP on the screen", photo200, false, onScreen(photo200), true},
        {"a 30000 x 4000 panorama in a cell", panorama, false, cell, true},
        {"a 30000 x 4000 panorama on the screen", panorama, false, onScreen(panorama), true},
        {"200 MP whole", photo200, false, {}, false},
        {"200 MP read at five eighths, 78 MP", photo200, false, {10000, 7500}, false},
        {"108 MP progressive in a cell", photo108, true, cell, false},
        {"a pixel past four times the cap in a cell", {16384, 16385}, false, cell, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = orvotest::flatJpeg(c.size, c.progressive);
        ASSERT_EQ(ImageDecoder::pixelSize(jpeg), c.size);
        const qint64 share = ImageDecoder::shareOf(jpeg, c.fill);
        const orvotest::HeapPeak peak;
        const Image image = ImageDecoder::decode(jpeg, c.fill);
        EXPECT_EQ(image.isNull(), !c.decodes);
        EXPECT_EQ(share > 0, c.decodes);
        if (!c.decodes) {
            EXPECT_LT(peak.bytesAboveStart(), 1 << 20) << "refused before any pixel is held";
            continue;
        }
        EXPECT_TRUE(covers(image.bitmap().size(), c.fill))
            << image.bitmap().width() << " x " << image.bitmap().height();
        const QColor middle = image.bitmap().pixelColor(image.bitmap().rect().center());
        EXPECT_NEAR(middle.red(), 128, 2);
        EXPECT_NEAR(middle.blue(), 128, 2);
        EXPECT_LE(share, 32 << 20) << "read at an eighth";
        EXPECT_LE(peak.bytesAboveStart(), share + (1 << 20)) << "the share holds what the decode holds";
    }
}

namespace {

// A grey picture of `grey(x, y)` in the given format: grey, or a palette of 256 colours indexed by the grey.
QImage greyPicture(QSize size, QImage::Format format, const std::function<uchar(int x, int y)> &grey) {
    QImage picture(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = 0; x < size.width(); ++x) row[x] = grey(x, y);
    }
    if (format != QImage::Format_Indexed8) return picture.convertToFormat(format);
    QImage indexed(size, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) colours.append(qRgb(i, 255 - i, 128));
    indexed.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(indexed.scanLine(y), picture.constScanLine(y), size_t(size.width()));
    return indexed;
}

// A horizontal ramp: every row the same.
QImage ramp(QSize size, QImage::Format format) {
    return greyPicture(size, format, [&](int x, int) { return uchar(x * 255 / (size.width() - 1)); });
}

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b) {
    const QImage first = a.convertToFormat(QImage::Format_ARGB32),
                 second = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

}  // namespace

// Qt's scaler first copies a grey, palette or 16-bit grey bitmap whole into 32 or 64 bits a pixel, five to
// ten times the bitmap: such a picture is made small a band of rows at a time instead, so a grid cell of it
// holds about what its whole decode does, and looks as Qt's scaler makes it.
TEST(ImageDecoder, AGreyOrPalettePngForACellHoldsAboutItsWholeDecode) {
    const QSize size(2000, 1500), cell(200, 200);
    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        const QImage picture = ramp(size, format);
        const QByteArray png = encoded(picture, "PNG");
        const qint64 whole = ImageDecoder::shareOf(png);
        const qint64 share = ImageDecoder::shareOf(png, cell);
        const orvotest::HeapPeak peak;
        const Image small = ImageDecoder::decode(png, cell);
        ASSERT_EQ(small.bitmap().size(), QSize(267, 200));
        EXPECT_LE(share, whole * 5 / 4);
        EXPECT_LE(peak.bytesAboveStart(), share + (256 << 10)) << "the share holds what the decode holds";
        // Qt keeps a palette picture's palette where it scales one, dithered: the colours are those it
        // scales from.
        const QImage qtMade = picture.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(QSize(267, 200), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(small.bitmap(), qtMade), 3);
    }
}

// Each row of a grey, palette or 16-bit grey picture made small comes from the rows it stands for: rows
// of alternating black and white, averaged by three, make rows of one and two thirds of white in turn, as
// Qt's scaler makes them.
TEST(ImageDecoder, AGreyOrPalettePngForACellKeepsItsRowsInPlace) {
    const QSize size(600, 450), cell(200, 150);
    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        const QImage picture = greyPicture(size, format, [](int, int y) { return uchar(y % 2 ? 255 : 0); });
        const Image small = ImageDecoder::decode(encoded(picture, "PNG"), cell);
        ASSERT_EQ(small.bitmap().size(), cell);
        EXPECT_NEAR(small.bitmap().pixelColor(100, 74).red(), 85, 1);
        EXPECT_NEAR(small.bitmap().pixelColor(100, 75).red(), 170, 1);
        const QImage qtMade = picture.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(small.bitmap(), qtMade), 3);
    }
}

// A 48-megapixel 16-bit grey scan: its whole decode (96 MB) fits in the budget, and so does its cell.
TEST(ImageDecoder, A16BitGreyScanOf48MegapixelsShowsInACell) {
    QImage scan(8000, 6000, QImage::Format_Grayscale16);
    scan.fill(90 * 257);  // grey 90 in 16 bits
    const QByteArray png = encoded(scan, "PNG");
    scan = QImage();
    EXPECT_LE(ImageDecoder::shareOf(png, QSize(200, 200)), ImageDecoder::shareOf(png) * 5 / 4);
    const Image cell = ImageDecoder::decode(png, QSize(200, 200));
    ASSERT_EQ(cell.bitmap().size(), QSize(267, 200));
    EXPECT_NEAR(cell.bitmap().pixelColor(100, 100).red(), 90, 1);
}
