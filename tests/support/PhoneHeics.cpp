/*
 * Paints synthetic phone-like photos and lists the HEIC test files made from them. phoneHeics()
 * names a few pictures the way phones write them. heicMatrix() spans tile sizes, bit depths,
 * chromas, alpha, turns, mirrors and thumbnails up to an 8192 x 8192 cap. Each entry pairs a name
 * with a function that paints and encodes, and bytes() passes both to madeOnce, so the name is
 * also the cache key and each file is encoded once per build. Both lists are function statics
 * returned by reference, so the pointer that phoneHeic() gives stays valid.
 */
#include "support/PhoneHeics.h"

#include "support/HeicGrid.h"
#include "support/HeicWriter.h"
#include "support/MadeOnce.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace orvotest {

// The pattern uses no randomness, so a given size and format always paint the same pixels.
QImage phonePicture(QSize size, QImage::Format format) {
    QImage picture(size, format);
    QPainter painter(&picture);
    const QRectF all(picture.rect());
    QLinearGradient across(all.topLeft(), all.topRight());
    // Seven stops at hues 0, 60, ... and 360 % 360 = 0, so the band is red at both edges.
    for (int i = 0; i <= 6; ++i) across.setColorAt(i / 6.0, QColor::fromHsv(i * 60 % 360, 170, 230));
    painter.fillRect(all, across);
    // A veil over all of it, clear at the top and alpha 150 of dark blue at the bottom, so the
    // rows differ as well as the columns.
    QLinearGradient down(all.topLeft(), all.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 40, 150));
    painter.fillRect(all, down);
    // A ring or a bar for each 40,000 pixels, of the sizes things have in a photo, spread over it all.
    painter.setRenderHint(QPainter::Antialiasing);
    // 4032 x 3024 is 12,192,768 pixels, which gives 304 shapes; a picture under 40,000 pixels gets
    // none.
    const qint64 shapes = qint64(size.width()) * size.height() / 40000;
    for (qint64 i = 0; i < shapes; ++i) {
        // Multiplying the index by a large constant and taking it modulo each side spreads the
        // shapes over the whole picture, in qint64 so the product cannot overflow.
        const QPointF at(qreal(i * 7919 % size.width()), qreal(i * 104729 % size.height()));
        const QColor colour = QColor::fromHsv(int(i * 37 % 360), 200, int(120 + i * 13 % 120));
        // Odd indices draw outlined ellipses and even ones filled bars, with sizes that cycle with
        // i.
        if (i % 2) {
            painter.setPen(QPen(colour, qreal(4 + i % 9)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, qreal(20 + i % 90), qreal(15 + i % 70));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRect(QRectF(at, QSizeF(qreal(8 + i % 40), qreal(30 + i % 120))));
        }
    }
    // DestinationIn keeps the painted colour and scales its alpha from fully opaque at the top to
    // 40 at the bottom, so alpha pictures carry real transparency.
    if (picture.hasAlphaChannel()) {
        QLinearGradient clearing(all.topLeft(), all.bottomLeft());
        clearing.setColorAt(0, QColor(0, 0, 0, 255));
        clearing.setColorAt(1, QColor(0, 0, 0, 40));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(all, clearing);
    }
    return picture;
}

namespace {

// Options are captured by value, so the encoder can run long after this call.
std::function<QByteArray(const QImage &)> grid(HeicGrid::Options options) {
    return [options](const QImage &seen) { return HeicGrid::encode(seen, options); };
}

// A camera's photo, with its thumbnail.
std::function<QByteArray(const QImage &)> camera(int rotation) {
    return grid({.rotation = rotation, .thumbnailSide = 320});
}

// Encodes the picture as one image through HeicWriter, not as a grid.
std::function<QByteArray(const QImage &)> single(HeicCoding coding) {
    return [coding](const QImage &seen) { return HeicWriter::encode(seen, 0, coding); };
}

}  // namespace

// The "phone-" prefix keeps these cache names apart from the "matrix-" ones. The captured `this`
// is an entry of the static list, so it outlives the call.
const QByteArray &PhoneHeic::bytes() const {
    return madeOnce(QStringLiteral("phone-") + name, [this] { return write(picture()); });
}

const std::vector<PhoneHeic> &phoneHeics() {
    constexpr QImage::Format kColour = QImage::Format_RGB32;
    static const std::vector<PhoneHeic> kinds{
        {"grid-2x2-1024x1024", {1024, 1024}, kColour, grid({})},
        {"grid-4x3-2048x1536", {2048, 1536}, kColour, grid({})},
        {"camera-12mp-4032x3024", {4032, 3024}, kColour, camera(0)},
        {"camera-12mp-sideways-3024x4032", {3024, 4032}, kColour, camera(90)},
        {"camera-48mp-8000x6000", {8000, 6000}, kColour, grid({})},
        {"grid-1024-tiles-4096x3072", {4096, 3072}, kColour, grid({.tileSide = 1024})},
        {"panorama-12000x3000", {12000, 3000}, kColour, grid({})},
        {"10-bit-2048x1536", {2048, 1536}, QImage::Format_RGBX64, single({.bitDepth = 10, .quickest = true})},
        {"alpha-1024x768", {1024, 768}, QImage::Format_ARGB32, single({.quickest = true})},
    };
    return kinds;
}

namespace {

// A tile of phonePicture() in the format it is coded from: grey for monochrome, 16 bits a sample deeper.
QImage tileOf(int side, int bitDepth, int chroma, bool alpha) {
    const bool deep = bitDepth > 8;
    // Monochrome gives a grey image, alpha gives ARGB32 or RGBA64, and anything else gives RGB32
    // or RGBX64: a 10-bit 444 alpha tile becomes RGBA64.
    const QImage::Format format = chroma == 400
                                      ? (deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8)
                                  : alpha ? (deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32)
                                          : (deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    // Always painted at 8 bits, then converted, so a deep tile widens the same pixels.
    const QImage painted =
        phonePicture(QSize(side, side), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return painted.convertToFormat(format);
}

// One matrix entry; by default 512-pixel tiles, 8 bits, 420 chroma, no alpha, no turn and no
// thumbnail. `most` is passed on unchanged.
struct Layout {
    QSize stored;
    int tile = 512;
    int bitDepth = 8;
    int chroma = 420;
    bool alpha = false;
    int rotation = 0;
    bool mirrored = false;
    int thumbnailSide = 0;
    bool secondPicture = false;
    bool most = false;
};

HeicKind repeated(const Layout &layout) {
    // Every field that changes the file goes into the name, so different layouts never share a
    // cache key: {8192 x 8192, tile 512} gives "grid-512-tiles-8192x8192-8-bit-420".
    QString name = QStringLiteral("grid-%1-tiles-%2x%3-%4-bit-%5")
                       .arg(layout.tile)
                       .arg(layout.stored.width())
                       .arg(layout.stored.height())
                       .arg(layout.bitDepth)
                       .arg(layout.chroma == 400 ? QStringLiteral("mono") : QString::number(layout.chroma));
    if (layout.alpha) name += QStringLiteral("-alpha");
    if (layout.rotation != 0) name += QStringLiteral("-turned-%1").arg(layout.rotation);
    if (layout.mirrored) name += QStringLiteral("-mirrored");
    if (layout.thumbnailSide > 0) name += QStringLiteral("-thumbnail");
    if (layout.secondPicture) name += QStringLiteral("-two-pictures");
    // A turn by 90 or 270 swaps the shown sides: 4032 x 3024 turned 90 is seen as 3024 x 4032.
    const QSize seen = layout.rotation % 180 ? layout.stored.transposed() : layout.stored;
    QSize cell = seen;
    // With a thumbnail, the cell is the stored size fitted into the thumbnail square with both
    // sides rounded down to even, then turned like the picture: 4032 x 3024 at 320 gives 320 x
    // 240, and with a 90 turn 240 x 320.
    if (layout.thumbnailSide > 0) {
        const QSize small =
            layout.stored.scaled(layout.thumbnailSide, layout.thumbnailSide, Qt::KeepAspectRatio);
        cell = QSize(small.width() & ~1, small.height() & ~1);
        if (layout.rotation % 180) cell.transpose();
    }
    return {name, seen, cell, layout.bitDepth, layout.chroma, layout.alpha, layout.most, [layout] {
                // Monochrome is passed to the encoder as 420; it is the tile's grey format that
                // makes it monochrome.
                const HeicGrid::Options options{
                    .tileSide = layout.tile,
                    .rotation = layout.rotation,
                    .thumbnailSide = layout.thumbnailSide,
                    .coding = {.bitDepth = layout.bitDepth,
                               .chroma = layout.chroma == 400 ? 420 : layout.chroma,
                               .quickest = true},
                    .mirrored = layout.mirrored,
                    .secondPicture = layout.secondPicture};
                // Only one tile is painted and repeated across the stored size, so painting costs
                // the same for any picture size.
                return HeicGrid::repeat(tileOf(layout.tile, layout.bitDepth, layout.chroma, layout.alpha),
                                        layout.stored, options);
            }};
}

HeicKind codedWhole(QSize size, int bitDepth, int chroma, bool alpha, bool most = false) {
    QString name = QStringLiteral("whole-%1x%2-%3-bit-%4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(bitDepth)
                       .arg(chroma == 400 ? QStringLiteral("mono") : QString::number(chroma));
    if (alpha) name += QStringLiteral("-alpha");
    // Unlike the grids, the whole picture is painted at full size and encoded as a single image.
    return {name, size, size, bitDepth, chroma, alpha, most, [=] {
                const bool deep = bitDepth > 8;
                const QImage::Format format = chroma == 400 ? QImage::Format_Grayscale16
                                              : alpha       ? QImage::Format_ARGB32
                                              : deep        ? QImage::Format_RGBX64
                                                            : QImage::Format_RGB32;
                return HeicWriter::encode(
                    phonePicture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                        .convertToFormat(format),
                    0, {.bitDepth = bitDepth, .chroma = chroma == 400 ? 420 : chroma, .quickest = true});
            }};
}

}  // namespace

// `write` is handed over directly, since it already paints and encodes the picture.
const QByteArray &HeicKind::bytes() const {
    return madeOnce(QStringLiteral("matrix-") + name, write);
}

const std::vector<HeicKind> &heicMatrix() {
    // The list is built once, on the first call, by a lambda that initialises a function static.
    static const std::vector<HeicKind> kinds = [] {
        // The pixel cap's square.
        const QSize kCap(8192, 8192);
        std::vector<HeicKind> kinds;
        // Each tile size from 2 x 2 tiles to the cap.
        for (const int tile : {64, 128, 256, 512, 1024}) {
            // For tile 64: 128 x 128 (2 x 2 tiles), then the cap, 128 x 128 tiles.
            kinds.push_back(repeated({.stored = {2 * tile, 2 * tile}, .tile = tile}));
            kinds.push_back(repeated({.stored = kCap, .tile = tile}));
        }
        // Tiles that hang far past the picture, which libheif counts whole: at the cap (11 x 11 tiles of 768,
        // 17 x 17 of 500), and smaller ones CI tries.
        for (const int tile : {768, 500}) kinds.push_back(repeated({.stored = kCap, .tile = tile}));
        // 2100 in 1024 tiles takes 3 x 3 tiles: 3072 pixels, of which 972 hang past each side.
        kinds.push_back(repeated({.stored = {2100, 2100}, .tile = 1024, .most = true}));
        kinds.push_back(
            repeated({.stored = {2100, 2100}, .tile = 1024, .bitDepth = 10, .alpha = true, .most = true}));
        kinds.push_back(repeated({.stored = {4032, 3024}, .tile = 500, .alpha = true, .most = true}));
        // Every depth and chroma at the cap.
        for (const int bitDepth : {8, 10, 12})
            for (const int chroma : {420, 422, 444, 400})
                if (bitDepth != 8 || chroma != 420)
                    kinds.push_back(repeated({.stored = kCap, .bitDepth = bitDepth, .chroma = chroma}));
        // Alpha grids, from where a limit on the long side alone refused them to the cap.
        kinds.push_back(repeated({.stored = {1536, 1536}, .alpha = true}));
        kinds.push_back(repeated({.stored = {2048, 1536}, .alpha = true}));
        for (const int bitDepth : {8, 10, 12})
            kinds.push_back(repeated({.stored = kCap, .bitDepth = bitDepth, .alpha = true}));
        kinds.push_back(
            repeated({.stored = kCap, .tile = 1024, .bitDepth = 12, .chroma = 444, .alpha = true}));
        // Panoramas both ways: the phones' 10-bit one, and the longest side libheif builds at the cap's area.
        kinds.push_back(repeated({.stored = {12000, 3000}, .tile = 1024, .bitDepth = 10, .most = true}));
        kinds.push_back(repeated({.stored = {16384, 4096}, .tile = 1024, .bitDepth = 10, .alpha = true}));
        // 32768 x 2048, like 16384 x 4096 above, has exactly the cap's area, stretched along one
        // side.
        kinds.push_back(repeated({.stored = {32768, 2048}, .tile = 128}));
        kinds.push_back(repeated({.stored = {2048, 32768}, .tile = 128, .bitDepth = 10}));
        // What CI tries: the kinds that need the most for each pixel, each at a quarter of the cap (the room
        // beside the share is the same at any size, and the tiles in flight no larger), and the longest side.
        constexpr QSize kQuarter(4096, 4096);
        // 2048 x 2048 in 64-pixel tiles is 32 x 32 tiles.
        kinds.push_back(repeated({.stored = {2048, 2048}, .tile = 64, .most = true}));
        for (const int tile : {128, 256, 512, 1024})
            kinds.push_back(repeated({.stored = kQuarter, .tile = tile, .most = true}));
        for (const int chroma : {420, 444})
            kinds.push_back(repeated({.stored = kQuarter, .bitDepth = 10, .chroma = chroma, .most = true}));
        kinds.push_back(repeated({.stored = kQuarter, .bitDepth = 12, .chroma = 444, .most = true}));
        for (const int bitDepth : {8, 10})
            kinds.push_back(
                repeated({.stored = kQuarter, .bitDepth = bitDepth, .alpha = true, .most = true}));
        kinds.push_back(repeated(
            {.stored = kQuarter, .tile = 1024, .bitDepth = 12, .chroma = 444, .alpha = true, .most = true}));
        // 32768 x 512 in 128-pixel tiles is 256 tiles wide and 4 high.
        kinds.push_back(repeated({.stored = {32768, 512}, .tile = 128, .most = true}));
        // Thumbnails, turns, mirrors and a second picture.
        kinds.push_back(repeated({.stored = {4032, 3024}, .rotation = 90, .thumbnailSide = 320}));
        // libheif mirrors 8-bit pictures only; the decoder turns and mirrors deeper ones itself.
        kinds.push_back(repeated({.stored = {8000, 6000},
                                  .rotation = 270,
                                  .mirrored = true,
                                  .thumbnailSide = 320,
                                  .secondPicture = true}));
        kinds.push_back(
            repeated({.stored = {8000, 6000}, .bitDepth = 10, .rotation = 180, .thumbnailSide = 320}));
        kinds.push_back(
            repeated({.stored = {4096, 3072}, .tile = 1024, .mirrored = true, .secondPicture = true}));
        kinds.push_back(repeated({.stored = {8000, 6000}, .bitDepth = 10, .rotation = 90, .mirrored = true}));
        kinds.push_back(repeated({.stored = {4096, 3072},
                                  .bitDepth = 12,
                                  .chroma = 444,
                                  .rotation = 270,
                                  .mirrored = true,
                                  .most = true}));
        // Coded whole.
        for (const int bitDepth : {8, 10, 12})
            for (const int chroma : {420, 444, 400})
                kinds.push_back(
                    codedWhole({2048, 1536}, bitDepth, chroma, false, bitDepth == 12 && chroma == 444));
        // Alpha is coded whole only at 1024 x 768.
        kinds.push_back(codedWhole({1024, 768}, 8, 420, true));
        kinds.push_back(codedWhole({1024, 768}, 10, 444, true, true));
        kinds.push_back(codedWhole({4032, 3024}, 10, 420, false, true));
        return kinds;
    }();
    return kinds;
}

// A linear search by name that gives nullptr for an unknown name; a found pointer points into the
// static list.
const PhoneHeic *phoneHeic(const QString &name) {
    const std::vector<PhoneHeic> &kinds = phoneHeics();
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const PhoneHeic &kind) { return kind.name == name; });
    return found == kinds.end() ? nullptr : &*found;
}

}  // namespace orvotest
