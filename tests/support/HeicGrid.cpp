#include "support/HeicGrid.h"

#include "support/HeicWriter.h"
#include "support/HeifItems.h"

#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace orvotest {

namespace {

// Each of `count` pictures coded as the primary picture of a file of its own, a few at once; a failed one
// is missing.
std::vector<std::optional<heif::Item>> coded(int count, const std::function<QImage(int)> &pictureAt) {
    std::vector<std::optional<heif::Item>> items(size_t(std::max(count, 0)));
    std::atomic<int> next = 0;
    const unsigned coders = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::jthread> running;
    for (unsigned i = 0; i < coders; ++i)
        running.emplace_back([&] {
            for (int at = next++; at < count; at = next++)
                items[size_t(at)] =
                    heif::codedPictureOf(HeicWriter::encode(pictureAt(at), 0, {.quickest = true}));
        });
    running.clear();  // joined
    return items;
}

// A grid describes its picture as its tiles do (the colour's layout among them), but for its own size and
// the turn it is seen with, which comes last as it changes what the others describe.
std::vector<heif::Property> gridProperties(QSize size, const std::vector<heif::Property> &ofTile,
                                           int rotation) {
    std::vector<heif::Property> properties{heif::storedSize(size)};
    for (const heif::Property &property : ofTile)
        if (property.type() != "hvcC" && property.type() != "ispe") properties.push_back(property);
    if (rotation != 0) properties.push_back(heif::turn(rotation));
    return properties;
}

// Even sides: libheif wraps a picture of odd sides in a grid of its own.
QImage thumbnailOf(const QImage &stored, int side) {
    QSize size = stored.size().scaled(side, side, Qt::KeepAspectRatio);
    size = QSize(size.width() & ~1, size.height() & ~1);
    return stored.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The property that marks a picture as another's alpha ("auxC").
heif::Property alphaKind() {
    const QByteArray urn("urn:mpeg:hevc:2015:auxid:1");
    QByteArray body(4, '\0');  // version and flags
    body += urn + QByteArray(1, '\0');
    QByteArray box(4, '\0');
    qToBigEndian(quint32(8 + body.size()), box.data());
    return {box + "auxC" + body, false};
}

// The mirroring a viewer gives the stored picture after its turn ("imir"): about the vertical axis.
heif::Property mirror() {
    QByteArray box(4, '\0');
    qToBigEndian(quint32(9), box.data());
    return {box + "imir" + QByteArray(1, '\1'), true};
}

// The alpha channel alone, as a grey picture.
QImage alphaOf(const QImage &tile) {
    QImage alpha(tile.size(), QImage::Format_Grayscale8);
    const QImage source = tile.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < tile.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *to = alpha.scanLine(y);
        for (int x = 0; x < tile.width(); ++x) to[x] = uchar(qAlpha(from[x]));
    }
    return alpha;
}

}  // namespace

QByteArray HeicGrid::repeat(const QImage &tile, QSize stored, Options options) {
    const int side = tile.width();
    if (!HeicWriter::available() || tile.isNull() || tile.height() != side || stored.isEmpty()) return {};
    const int columns = (stored.width() + side - 1) / side, rows = (stored.height() + side - 1) / side;
    if (columns > 256 || rows > 256) return {};
    const bool alpha = tile.hasAlphaChannel();
    const QImage colour = alpha ? tile.convertToFormat(options.coding.bitDepth > 8 ? QImage::Format_RGBX64
                                                                                   : QImage::Format_RGB32)
                                : tile;
    const std::optional<heif::Item> coded =
        heif::codedPictureOf(HeicWriter::encode(colour, 0, options.coding));
    const std::optional<heif::Item> codedAlpha =
        alpha ? heif::codedPictureOf(HeicWriter::encode(alphaOf(tile), 0, options.coding)) : std::nullopt;
    if (!coded || (alpha && !codedAlpha)) return {};
    const int tiles = rows * columns;
    std::vector<heif::Property> properties = gridProperties(stored, coded->properties, options.rotation);
    if (options.mirrored) properties.push_back(mirror());
    std::vector<heif::Item> items{{"grid", properties, heif::gridDescription(stored, rows, columns)}};
    std::vector<heif::Reference> references;
    // One grid and its tiles, each tile the same coded picture.
    const auto addGrid = [&](const heif::Item &tileItem) {
        heif::Reference tilesOfGrid{"dimg", int(items.size()) - 1, {}};
        for (int at = 0; at < tiles; ++at) {
            tilesOfGrid.to.push_back(int(items.size()));
            items.push_back(tileItem);
            items.back().hidden = true;
        }
        references.push_back(std::move(tilesOfGrid));
    };
    addGrid(*coded);
    if (alpha) {
        std::vector<heif::Property> alphaProperties =
            gridProperties(stored, codedAlpha->properties, options.rotation);
        alphaProperties.push_back(alphaKind());
        if (options.mirrored) alphaProperties.push_back(mirror());
        references.push_back({"auxl", int(items.size()), {0}});
        items.push_back({"grid", alphaProperties, heif::gridDescription(stored, rows, columns), true});
        addGrid(*codedAlpha);
    }
    if (options.thumbnailSide > 0) {
        const QSize small = stored.scaled(options.thumbnailSide, options.thumbnailSide, Qt::KeepAspectRatio);
        const QImage picture =
            colour.scaled(QSize(small.width() & ~1, small.height() & ~1), Qt::IgnoreAspectRatio);
        std::optional<heif::Item> thumbnail =
            heif::codedPictureOf(HeicWriter::encode(picture, 0, {.quickest = true}));
        if (!thumbnail) return {};
        if (options.rotation != 0) thumbnail->properties.push_back(heif::turn(options.rotation));
        references.push_back({"thmb", int(items.size()), {0}});
        items.push_back(std::move(*thumbnail));
    }
    if (options.secondPicture) items.push_back(*coded);
    return heif::heicFile(items, references);
}

QByteArray HeicGrid::encode(const QImage &seen, Options options) {
    const int side = options.tileSide;
    if (!HeicWriter::available() || seen.isNull() || side <= 0) return {};
    const QImage stored =
        seen.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(options.rotation));
    const int columns = (stored.width() + side - 1) / side, rows = (stored.height() + side - 1) / side;
    if (columns > 256 || rows > 256) return {};
    const int tiles = rows * columns;
    const bool thumbnail = options.thumbnailSide > 0;
    // Tiles row by row, each a whole tile: past the picture's edges they are black, and the grid's size
    // crops them.
    std::vector<std::optional<heif::Item>> pictures = coded(tiles + (thumbnail ? 1 : 0), [&](int at) {
        return at == tiles ? thumbnailOf(stored, options.thumbnailSide)
                           : stored.copy(at % columns * side, at / columns * side, side, side);
    });
    if (std::any_of(pictures.begin(), pictures.end(), [](const auto &picture) { return !picture; }))
        return {};

    std::vector<heif::Item> items{
        {"grid", gridProperties(stored.size(), pictures.front()->properties, options.rotation),
         heif::gridDescription(stored.size(), rows, columns)}};
    heif::Reference tilesOfGrid{"dimg", 0, {}};
    for (int at = 0; at < tiles; ++at) {
        tilesOfGrid.to.push_back(int(items.size()));
        items.push_back(std::move(*pictures[size_t(at)]));
        items.back().hidden = true;
    }
    std::vector<heif::Reference> references{tilesOfGrid};
    if (thumbnail) {
        references.push_back({"thmb", int(items.size()), {0}});
        items.push_back(std::move(*pictures.back()));
        if (options.rotation != 0) items.back().properties.push_back(heif::turn(options.rotation));
    }
    return heif::heicFile(items, references);
}

}  // namespace orvotest
