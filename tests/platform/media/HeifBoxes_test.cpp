// A HEIC file's main picture judged from its boxes alone, before any decoder sees the file.
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/ImageDecoder.h"

#include "support/BytesRead.h"
#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicGrid.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>

using platform::media::ImageDecoder;
using platform::media::heic::declaredSize;
using platform::media::heic::mainPictureIsWhole;

namespace {

class HeifBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        ASSERT_FALSE(good.isEmpty());
    }
    const QByteArray good = orvotest::redHeic();
};

// `file` with its one `from` (the type of a box or of an item) written as `to`; empty unless it holds one.
QByteArray renamed(QByteArray file, QByteArrayView from, QByteArrayView to) {
    const qsizetype at = file.indexOf(from);
    if (at < 0 || file.indexOf(from, at + 1) >= 0) return {};
    return file.replace(at, from.size(), to.toByteArray());
}

// `value` in `size` bytes, big-endian.
QByteArray number(quint64 value, int size) {
    QByteArray bytes(size, 0);
    for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[i] = char(value);
    return bytes;
}

QByteArray box(QByteArrayView type, const QByteArray &body) {
    return number(8 + body.size(), 4) + type.toByteArray() + body;
}

QByteArray fullBox(QByteArrayView type, int version, const QByteArray &body) {
    return box(type, number(version, 1) + number(0, 3) + body);
}

QByteArray ispe(quint32 width, quint32 height) {
    return fullBox("ispe", 0, number(width, 4) + number(height, 4));
}

QByteArray irot(int quarterTurns) {
    return box("irot", number(quarterTurns, 1));
}

QByteArray imir(int axis) {
    return box("imir", number(axis, 1));
}

// A grid's description: version 0, flags (1: sides of 32 bits), rows - 1, columns - 1, width, height.
QByteArray gridOf(int rows, int columns, quint32 width, quint32 height, bool wideSides = false) {
    const int side = wideSides ? 4 : 2;
    return number(0, 1) + number(wideSides, 1) + number(rows - 1, 1) + number(columns - 1, 1) +
           number(width, side) + number(height, side);
}

// A HEIF file built box by box: its primary item (1) of `type` with `properties`, derived from `sources`
// coded pictures (items 2 on) when it has any, its own data (when it has some) in idat or in the file.
struct Heif {
    QByteArray type = "hvc1";
    QList<QByteArray> properties;
    int sources = 0;
    QList<QByteArray> sourceProperties;  // each source's
    QByteArray data;
    bool dataInFile = false;
    QByteArray metaPadding;  // inside the meta box, as a "free" box

    QByteArray bytes() const {
        const QByteArray ftyp = box("ftyp", "heic" + number(0, 4) + "mif1heic");
        QByteArray entries = fullBox("infe", 2, number(1, 2) + number(0, 2) + type + '\0');
        QByteArray sourceIds;
        for (int id = 2; id < 2 + sources; ++id) {
            entries += fullBox("infe", 2, number(id, 2) + number(0, 2) + "hvc1" + '\0');
            sourceIds += number(id, 2);
        }
        QByteArray associations = number(1, 2) + number(properties.size(), 1);
        for (int i = 1; i <= properties.size(); ++i) associations += number(i, 1);
        const bool described = !sourceProperties.isEmpty();
        for (int id = 2; described && id < 2 + sources; ++id) {
            associations += number(id, 2) + number(sourceProperties.size(), 1);
            for (int i = 1; i <= sourceProperties.size(); ++i)
                associations += number(properties.size() + i, 1);
        }
        const QByteArray boxes =
            fullBox("pitm", 0, number(1, 2)) + fullBox("iinf", 0, number(1 + sources, 2) + entries) +
            (sources ? fullBox("iref", 0, box("dimg", number(1, 2) + number(sources, 2) + sourceIds))
                     : QByteArray()) +
            box("iprp", box("ipco", properties.join() + sourceProperties.join()) +
                            fullBox("ipma", 0, number(described ? 1 + sources : 1, 4) + associations)) +
            (metaPadding.isEmpty() ? QByteArray() : box("free", metaPadding));
        // An iloc of 32-bit offsets and lengths, its one extent the item's data.
        const auto meta = [&](quint32 offset) {
            const QByteArray iloc =
                fullBox("iloc", 1,
                        number(0x4400, 2) + number(1, 2) + number(1, 2) + number(!dataInFile, 2) +
                            number(0, 2) + number(1, 2) + number(offset, 4) + number(data.size(), 4));
            if (data.isEmpty()) return fullBox("meta", 0, boxes);
            return fullBox("meta", 0, boxes + iloc + (dataInFile ? QByteArray() : box("idat", data)));
        };
        if (!dataInFile) return ftyp + meta(0);
        const qsizetype offset = ftyp.size() + meta(0).size() + 8;
        return ftyp + meta(offset) + box("mdat", data);
    }
};

struct Case {
    const char *file;
    QByteArray bytes;
    std::optional<QSize> declared;
};

// `declared` read both ways: from the bytes, and from a device over them, which it leaves where it was.
void expectDeclared(const Case &c) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(declaredSize(c.bytes), c.declared);
    QBuffer device;
    device.setData(c.bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    device.seek(std::min<qint64>(3, c.bytes.size()));
    const qint64 at = device.pos();
    EXPECT_EQ(declaredSize(device), c.declared);
    EXPECT_EQ(device.pos(), at);
}

}  // namespace

// A main picture derived from an item the file does not hold, or from none, is refused from the boxes, before
// any decoder sees it; what cameras and libheif's encoder write passes.
TEST_F(HeifBoxes, AMainPictureMadeOfPicturesTheFileDoesNotHoldIsRefusedFromItsBoxes) {
    const QByteArray aborting = orvotest::heicOnWhichLibheifAborts();
    const QByteArray grid = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241});
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The grid (item 2) has one source, its coded picture (item 1), in a "dimg" reference of 16-bit numbers:
    // the grid's, a count, the source's.
    const qsizetype dimg = grid.indexOf("dimg");
    ASSERT_GT(dimg, 0);
    ASSERT_EQ(grid.mid(dimg + 4, 6), QByteArray("\0\2\0\1\0\1", 6));
    QByteArray looping = grid;              // the grid made a source of itself
    looping[dimg + 9] = looping[dimg + 5];  // its one source: the grid's own number
    looping[dimg + 8] = looping[dimg + 4];
    QByteArray elsewhere = grid;  // its source an item the file does not hold
    qToBigEndian<quint16>(3, elsewhere.data() + dimg + 8);
    // In 32-bit numbers the same six bytes name the grid and count no source: no box changes size.
    QByteArray ofNothing = grid;
    ofNothing[grid.indexOf("iref") + 4] = 1;  // the references' version
    qToBigEndian<quint32>(2, ofNothing.data() + dimg + 4);
    qToBigEndian<quint16>(0, ofNothing.data() + dimg + 8);
    const QByteArray identity = renamed(grid, "grid", "iden");
    const QByteArray unreferenced = renamed(identity, "iref", "free");  // a box no reader looks into
    const struct {
        const char *file;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"a picture", good, true},
        {"a grid", grid, true},
        {"an identity of a picture", identity, true},
        {"a picture with a thumbnail", orvotest::HeicWriter::encode(picture, 320), true},
        {"a reference counting more sources than it holds", aborting, false},
        {"a grid made of itself", looping, false},
        {"a grid made of an item it does not hold", elsewhere, false},
        {"a grid made of nothing", ofNothing, false},
        {"an identity without references", unreferenced, false},
        {"cut within its boxes", good.left(200), false},
        {"no boxes past its type", good.left(24), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(platform::media::heic::mainPictureIsWhole(c.bytes), c.whole);
    }
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(aborting, {200, 200}).isNull());
    EXPECT_TRUE(log.contains(
        "HEIC picture of 63 x 47 pixels not decoded: its boxes declare no main picture it can make"))
        << log.text();
    EXPECT_FALSE(log.contains("the HEIC decoder ended"));
}

// What a picture's boxes declare as its size: its ispe, turned as it is seen (a phone stores a photo taken
// sideways so), a grid's the picture the grid builds; nothing for boxes that do not read.
TEST_F(HeifBoxes, APictureDeclaresItsSizeAsItIsSeen) {
    const QByteArray grid = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241});
    const QByteArray claiming = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {9000, 9000});
    // The encoder wraps a picture whose sides its coding does not fit in a grid of one tile (item 2), whose
    // properties are its ispe and its pixels' (essential).
    const qsizetype ipma = good.indexOf("ipma") + 4;
    ASSERT_EQ(good.mid(ipma + 13, 4), QByteArray("\0\2\2\3", 4));
    QByteArray unheld = good;  // its ispe a property that ipco does not hold
    unheld[ipma + 16] = 9;
    QByteArray free;  // to put the meta box behind 64 others
    for (int i = 0; i < 64; ++i) free += box("free", {});
    ASSERT_EQ(good.mid(32, 4), "meta");
    const QByteArray turned = Heif{.properties = {ispe(4032, 3024), irot(1)}}.bytes();
    const auto padded = [](qsizetype padding) {
        return Heif{.properties = {ispe(64, 48)}, .metaPadding = QByteArray(padding, 0)}.bytes();
    };
    const std::optional<QSize> none;
    // Its ftyp, then its meta box, the last one.
    const QByteArray small = Heif{.properties = {ispe(64, 48)}}.bytes();
    const QByteArray ftyp = small.first(24), meta = small.sliced(24);
    ASSERT_EQ(meta.mid(4, 4), "meta");
    QByteArray toTheEnd = small;  // a size of 0: up to the end of the file
    qToBigEndian<quint32>(0, toTheEnd.data() + 24);
    // A box whose size is in 64 bits after a size of 1; of 4 GiB or more, no file we read is that long.
    const auto wide = [](quint64 size) { return number(1, 4) + "free" + number(size, 8); };
    const Case cases[] = {
        {"a picture", orvotest::redHeic({320, 240}), QSize(320, 240)},
        {"its meta box of size 0, running to the end", toTheEnd, QSize(64, 48)},
        {"its meta box behind one of size 0", ftyp + number(0, 4) + "free" + meta, none},
        {"its meta box behind one of a 64-bit size", ftyp + wide(16) + meta, QSize(64, 48)},
        {"its meta box behind one of a 64-bit size of 4 GiB", ftyp + wide((quint64(1) << 32) + 16) + meta,
         none},
        {"a picture in a grid of one tile", good, QSize(64, 48)},
        {"a grid", grid, QSize(321, 241)},
        {"a grid that builds a larger picture", claiming, QSize(321, 241)},
        {"turned a quarter", turned, QSize(3024, 4032)},
        {"turned half", Heif{.properties = {ispe(4032, 3024), irot(2)}}.bytes(), QSize(4032, 3024)},
        {"turned three quarters", Heif{.properties = {irot(3), ispe(4032, 3024)}}.bytes(), QSize(3024, 4032)},
        {"turned with an empty irot", Heif{.properties = {ispe(4032, 3024), box("irot", {})}}.bytes(), none},
        {"without ispe", Heif{.properties = {irot(1)}}.bytes(), none},
        {"its ispe of no width", Heif{.properties = {ispe(0, 3024)}}.bytes(), none},
        {"its ispe of no height", Heif{.properties = {ispe(4032, 0)}}.bytes(), none},
        {"its ispe past the sides a size holds", Heif{.properties = {ispe(0x80000000, 3024)}}.bytes(), none},
        {"its ispe cut short", Heif{.properties = {fullBox("ispe", 0, number(4032, 4))}}.bytes(), none},
        {"its ispe not held", unheld, none},
        {"its meta box behind 64 others", good.left(28) + free + good.sliced(28), none},
        {"its meta box within 4 MiB", padded((4 << 20) - 1024), QSize(64, 48)},
        {"its meta box past 4 MiB", padded(4 << 20), none},
        {"no meta box", good.left(28) + box("mdat", QByteArray(100, 0)), none},
        {"cut within its boxes", good.left(200), none},
        {"no boxes past its type", good.left(28), none},
        {"nothing", {}, none},
        {"not boxes", QByteArray(64, '\xff'), none},
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty() && c.declared) << c.file;
        expectDeclared(c);
    }
}

// libheif builds a grid at the size its description gives and pastes a source into each tile, whatever its
// ispe declares: a file that declares a small picture could make it build a huge one.
TEST_F(HeifBoxes, AGridThatBuildsAnotherPictureThanItDeclaresIsRefusedFromItsBoxes) {
    const auto claiming = [](QSize built) {
        return orvotest::HeicWriter::encodeClaimingGrid({321, 241}, built);
    };
    // A grid declaring 128 x 64, of `sources` tiles, described by `data` in idat or in the file.
    const auto grid = [](const QByteArray &data, int sources = 2, bool inFile = false) {
        return Heif{.type = "grid",
                    .properties = {ispe(128, 64)},
                    .sources = sources,
                    .data = data,
                    .dataInFile = inFile}
            .bytes();
    };
    const QByteArray inFile = grid(gridOf(1, 2, 128, 64), 2, true);
    const struct {
        const char *file;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"built as declared", claiming({321, 241}), true},
        {"built smaller", claiming({320, 240}), true},
        {"built wider", claiming({322, 241}), false},
        {"built taller", claiming({321, 242}), false},
        {"built far larger", claiming({9000, 9000}), false},
        {"of 32-bit sides, as declared", grid(gridOf(1, 2, 128, 64, true)), true},
        {"of 32-bit sides, wider", grid(gridOf(1, 2, 65536 + 128, 64, true)), false},
        {"described in the file", inFile, true},
        {"described in the file, larger", grid(gridOf(1, 2, 128, 65), 2, true), false},
        {"described past the bytes given", inFile.chopped(1), false},
        {"of fewer sources than tiles", grid(gridOf(2, 2, 128, 64), 3), false},
        {"of more sources than tiles", grid(gridOf(2, 2, 128, 64), 5), false},
        {"described in another version", grid("\1" + gridOf(1, 2, 128, 64).sliced(1)), false},
        {"described short of its height", grid(gridOf(1, 2, 128, 64).chopped(1)), false},
        {"not described", grid({}), false},
        {"declaring no size", Heif{.type = "grid", .sources = 2, .data = gridOf(1, 2, 128, 64)}.bytes(),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(mainPictureIsWhole(c.bytes), c.whole);
    }
}

// A file handed to a decoder by its descriptor is not read into memory for its size: its top-level boxes'
// headers and its meta box are, wherever the meta box lies, the coded pictures passed over.
TEST_F(HeifBoxes, AFileDeclaresItsSizeFromItsBoxHeadersAndMetaBoxAlone) {
    const QByteArray picture = Heif{.properties = {ispe(4032, 3024), irot(3)}}.bytes();
    const QByteArray ftyp = picture.first(24), meta = picture.sliced(24);
    ASSERT_EQ(meta.mid(4, 4), "meta");
    const qint64 coded = qint64(1) << 30;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int files = 0;
    // A file of `before`, `gap` bytes that take no room on disk, then `after`.
    const auto written = [&](const QByteArray &before, qint64 gap, const QByteArray &after) {
        const QString path = folder.filePath(QString::number(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(before) == before.size() &&
                    file.resize(before.size() + gap) && file.seek(before.size() + gap) &&
                    file.write(after) == after.size());
        return path;
    };
    // mdat's header of 64 bits, as a long one is written, its body the gap.
    const QByteArray longMdat = number(1, 4) + "mdat" + number(16 + coded, 8);
    const std::optional<QSize> none;
    const struct {
        const char *file;
        QString path;
        std::optional<QSize> declared;
    } cases[] = {
        {"its meta box first", written(picture, 0, {}), QSize(3024, 4032)},
        {"its meta box after a gigabyte of coded pictures", written(ftyp + longMdat, coded, meta),
         QSize(3024, 4032)},
        {"its meta box after coded pictures that run to its end",
         written(ftyp + number(0, 4) + "mdat", coded, meta), none},
        {"its meta box past 4 MiB",
         written({}, 0, Heif{.properties = {ispe(64, 48)}, .metaPadding = QByteArray(5 << 20, 0)}.bytes()),
         none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.seek(5));
        const orvotest::BytesRead read;
        EXPECT_EQ(declaredSize(file), c.declared);
        EXPECT_LT(read.count(), 64 * 1024);
        EXPECT_EQ(file.pos(), 5);
    }
}

// What a decode is charged follows the coding the boxes declare, as the encoder and the phones' grids write
// it: the depth of the picture's own configuration or its tiles', and an alpha picture beside it; boxes that
// do not read are charged as the deepest with alpha, never less.
TEST_F(HeifBoxes, ADecodeIsChargedForTheCodingItsBoxesDeclare) {
    using platform::media::heic::declaredCoding;
    using platform::media::heic::decodeShare;
    const QImage colour = orvotest::phonePicture({128, 128});
    const QImage clear = orvotest::phonePicture({128, 128}, QImage::Format_ARGB32);
    const struct {
        const char *kind;
        QByteArray file;
        int bitDepth;
        bool alpha;
    } cases[] = {
        {"8-bit whole", orvotest::HeicWriter::encode(colour, 0, {.quickest = true}), 8, false},
        {"10-bit whole", orvotest::HeicWriter::encode(colour, 0, {.bitDepth = 10, .quickest = true}), 10,
         false},
        {"12-bit 4:4:4 whole",
         orvotest::HeicWriter::encode(colour, 0, {.bitDepth = 12, .chroma = 444, .quickest = true}), 12,
         false},
        {"8-bit whole with alpha", orvotest::HeicWriter::encode(clear, 0, {.quickest = true}), 8, true},
        {"8-bit grid", orvotest::HeicGrid::repeat(colour, {512, 256}, {.tileSide = 128}), 8, false},
        {"10-bit grid with alpha",
         orvotest::HeicGrid::repeat(clear, {512, 256},
                                    {.tileSide = 128, .coding = {.bitDepth = 10, .quickest = true}}),
         10, true},
        {"10-bit grid whose tiles' coding alone declares its depth",
         renamed(orvotest::HeicGrid::repeat(colour, {512, 256},
                                            {.tileSide = 128, .coding = {.bitDepth = 10, .quickest = true}}),
                 "pixi", "pixX"),
         10, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.file.isEmpty());
        const auto coding = declaredCoding(c.file);
        ASSERT_TRUE(coding);
        EXPECT_EQ(coding->bitDepth, c.bitDepth);
        EXPECT_EQ(coding->alpha, c.alpha);
        EXPECT_EQ(decodeShare(c.file, {100, 10}),
                  1000 * ImageDecoder::heifBytesPerPixel(c.bitDepth, c.alpha));
    }
    EXPECT_FALSE(declaredCoding(renamed(good, "pitm", "pitX")));
    EXPECT_EQ(decodeShare(renamed(good, "pitm", "pitX"), {100, 10}),
              1000 * ImageDecoder::heifBytesPerPixel(16, true));
}

// What libheif makes of a picture as its boxes lay it out, which its size limit follows: a grid's canvas and
// every tile whole, however far the last ones hang past it, and its alpha's the same; a coded picture's
// sides alone. Nothing for a picture among them that declares no size or is made of itself.
TEST_F(HeifBoxes, WhatLibheifMakesOfAPictureIsHowItsBoxesLayItOut) {
    using platform::media::heic::declaredExtent;
    const QImage tile = orvotest::phonePicture({64, 64});
    const QImage clear = orvotest::phonePicture({64, 64}, QImage::Format_ARGB32);
    // A grid's items: the grid (1), its tiles, then its alpha grid and its tiles, then its thumbnail.
    const QByteArray thumbnailed = orvotest::HeicGrid::repeat(tile, {192, 128}, {.thumbnailSide = 96});
    const QByteArray ofTwo = Heif{.type = "grid",
                                  .properties = {ispe(128, 48)},
                                  .sources = 2,
                                  .sourceProperties = {ispe(64, 64)},
                                  .data = gridOf(1, 2, 128, 48)}
                                 .bytes();
    const QByteArray grid = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241});
    const qsizetype dimg = grid.indexOf("dimg");
    QByteArray looping = grid;  // the grid (item 2) made a source of itself
    looping[dimg + 9] = looping[dimg + 5];
    looping[dimg + 8] = looping[dimg + 4];
    const struct {
        const char *file;
        QByteArray bytes;
        quint32 item;
        std::optional<qint64> longestSide, derivedPixels;
    } cases[] = {
        {"coded whole", Heif{.properties = {ispe(4032, 3024)}}.bytes(), 1, 4032, 0},
        {"a grid its tiles fill", orvotest::HeicGrid::repeat(tile, {128, 128}, {}), 1, 128, 2 * 128 * 128},
        {"a grid its last tiles hang past", orvotest::HeicGrid::repeat(tile, {130, 70}, {}), 1, 130,
         130 * 70 + 3 * 2 * 64 * 64},
        {"a grid with alpha, its last tiles hanging past", orvotest::HeicGrid::repeat(clear, {130, 70}, {}),
         1, 130, 2 * (130 * 70 + 3 * 2 * 64 * 64)},
        {"a grid whose tiles are taller than it", ofTwo, 1, 128, 128 * 48 + 2 * 64 * 64},
        {"a grid's thumbnail", thumbnailed, 8, 96, 0},
        {"a grid of one tile, wrapped by the encoder", grid, 2, 322, 321 * 241 + 322 * 242},
        {"a grid whose tiles declare no size",
         Heif{.type = "grid", .properties = {ispe(128, 64)}, .sources = 2, .data = gridOf(1, 2, 128, 64)}
             .bytes(),
         1, std::nullopt, std::nullopt},
        {"a grid made of itself", looping, 2, std::nullopt, std::nullopt},
        {"an item it does not hold", Heif{.properties = {ispe(64, 48)}}.bytes(), 7, std::nullopt,
         std::nullopt},
        {"cut within its boxes", grid.left(200), 2, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(c.bytes.isEmpty());
        const auto extent = declaredExtent(c.bytes, c.item);
        ASSERT_EQ(extent.has_value(), c.longestSide.has_value());
        if (!extent) continue;
        EXPECT_EQ(extent->longestSide, c.longestSide);
        EXPECT_EQ(extent->derivedPixels, c.derivedPixels);
    }
}

// What libheif does to a picture as it is seen, in the order of its properties, each read from the bits that
// say it; nothing for boxes that do not say it.
TEST_F(HeifBoxes, APictureDeclaresItsTransformsInTheirOrder) {
    using platform::media::heic::declaredTransforms;
    using platform::media::heic::Transform;
    const QByteArray clap = box("clap", QByteArray(32, '\1'));
    const struct {
        const char *file;
        QList<QByteArray> properties;
        std::optional<QList<Transform>> transforms;
    } cases[] = {
        {"none", {ispe(64, 48)}, QList<Transform>()},
        {"a quarter turn", {ispe(64, 48), irot(1)}, QList<Transform>{{Transform::Turn, 1}}},
        {"three quarters and a mirror on one axis",
         {ispe(64, 48), irot(3), imir(0)},
         QList<Transform>{{Transform::Turn, 3}, {Transform::Mirror, 0}}},
        {"a crop, a half turn and a mirror on the other axis",
         {ispe(64, 48), clap, irot(2), imir(1)},
         QList<Transform>{{Transform::Crop}, {Transform::Turn, 2}, {Transform::Mirror, 1}}},
        {"a mirror before a turn",
         {imir(1), ispe(64, 48), irot(1)},
         QList<Transform>{{Transform::Mirror, 1}, {Transform::Turn, 1}}},
        {"its reserved bits set",
         {ispe(64, 48), irot(0xfd), imir(0xfe)},
         QList<Transform>{{Transform::Turn, 1}, {Transform::Mirror, 0}}},
        {"an empty turn", {ispe(64, 48), box("irot", {})}, std::nullopt},
        {"an empty mirror", {ispe(64, 48), box("imir", {})}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(declaredTransforms(Heif{.properties = c.properties}.bytes(), 1), c.transforms);
    }
    EXPECT_FALSE(declaredTransforms(good.left(200), 1));
}
