// A folder library with any manifest, a file of any bytes and any index left by an earlier process: every
// asset is a picture or a movie read from a file inside the folder (never through a link), a live photo's
// movie is no asset of its own, the recently deleted stay apart, every album is a folder of the library
// holding only assets of the camera roll. A file or a folder swapped for a link after the listing hands
// out nothing of what the link leads to.
//
// The input is the manifest; after a zero byte, the bytes of a file the library has to sniff; after
// "\n--index--\n" in those, the index's entries (its count and what follows), which the target seals as
// the library does, so the entries' reader sees them past the header and the digest. Entries starting
// with "=" are instead one entry for a file the library keeps, stamped as that file stands (so the index
// answers for it): the next byte picks the file, the rest are its kind, width, height and length.
#include "FuzzApp.h"
#include "platform/photos/FolderPhotoLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace platform::photos;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

const QSize kOutsideSize(13, 11);

void write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString makeLibrary(const QTemporaryDir &folder) {
    const QString root = QDir(folder.path()).filePath(QStringLiteral("library"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (const char *name : {"a.jpg", "Trip/t.jpg", ".deleted/d.jpg"}) {
        QDir(root).mkpath(QFileInfo(QString::fromLatin1(name)).path());
        require(picture.save(QDir(root).filePath(QString::fromLatin1(name)), "JPEG"));
    }
    write(QDir(root).filePath(QStringLiteral("a.mov")), QByteArray("\0\0\0\x14"
                                                                   "ftypqt  ",
                                                                   12) +
                                                            QByteArray(8, '\0'));
    // What a swapped link leads to: pictures of their own size, at the names the library's would have.
    const QImage outside = picture.scaled(kOutsideSize);
    for (const char *name : {"outside.jpg", "outside/a.jpg", "outside/t.jpg", "outside/odd"}) {
        QDir(folder.path()).mkpath(QFileInfo(QString::fromLatin1(name)).path());
        require(outside.save(QDir(folder.path()).filePath(QString::fromLatin1(name)), "JPEG"));
    }
    require(QFile::link(QDir(folder.path()).filePath(QStringLiteral("outside.jpg")),
                        QDir(root).filePath(QStringLiteral("link.jpg"))));
    return root;
}

// One entry for a kept file, stamped as the listing finds it, with the facts the input gives.
QByteArray matchingEntry(const FolderIndex &index, const QString &root, QByteArrayView given) {
    static const char *const kept[] = {"a.jpg", "a.mov", "Trip/odd", "Trip/t.jpg"};
    const QByteArray path = kept[given.isEmpty() ? 0 : quint8(given[0]) % std::size(kept)];
    QThreadPool pool;
    FileFacts facts;
    for (const ListedFile &file : listPlainFiles(root, &pool))
        if (file.path == path) facts.stamp = file.stamp;
    QByteArray raw = given.size() > 1 ? given.sliced(1).toByteArray() : QByteArray();
    raw.resize(17, '\0');
    qint32 width = 0, height = 0;
    std::memcpy(&width, raw.constData() + 1, 4);
    std::memcpy(&height, raw.constData() + 5, 4);
    std::memcpy(&facts.duration, raw.constData() + 9, 8);
    facts.kind = quint8(raw[0]);
    if (width != -1 || height != -1) facts.pixels = QSize(width, height);
    constexpr qsizetype kHeaderBytes = 4 + 4 + 4;  // magic, version, the root's length
    // The entries as the library writes them, past the header (and the root's text) and before the digest.
    const qsizetype header = kHeaderBytes + QDir(root).absolutePath().toUtf8().size();
    return index.serialized({{path, facts}}).sliced(header).chopped(20);
}

// A listed file or folder swapped for a link to its counterpart outside, and back.
struct Swap {
    Swap(const QString &root, const QString &outside, const QString &entry)
        : at(QDir(root).filePath(entry)), aside(at + QStringLiteral(".aside")) {
        require(QDir().rename(at, aside));
        require(QFile::link(outside, at));
    }
    ~Swap() {
        require(QFile::remove(at));
        require(QDir().rename(aside, at));
    }
    const QString at, aside;
};

// Nothing read through the library after the swap is the outside picture.
void readsNothingFromOutside(ImageManager &images, const PhotoAsset &asset, const QByteArray &outsideBytes) {
    ImageRequestOptions synchronous;
    synchronous.synchronous = true;
    images.requestImageData(asset, synchronous,
                            [&](const QByteArray &bytes, int, const ImageResultInfo &) {
                                require(bytes.isEmpty() || bytes != outsideBytes);
                            });
    images.requestImage(asset, kImageManagerMaximumSize, kContentModeAspectFill, synchronous,
                        [](const platform::Image &image, const ImageResultInfo &) {
                            require(image.isNull() || image.size().toSize() != kOutsideSize);
                        });
}

// The index file as the library would write it, with the given entries after its header.
void writeIndex(const FolderIndex &index, const QByteArray &entries) {
    constexpr qsizetype kCountAndDigest = 4 + 20;
    QByteArray bytes = index.serialized({}).chopped(kCountAndDigest) + entries;
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    write(index.filePath(), bytes);
}

QSet<QString> ids(const QList<PhotoAsset> &assets) {
    QSet<QString> set;
    for (const PhotoAsset &asset : assets) set.insert(asset.localIdentifier());
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::useTemporaryHome();
    orvofuzz::ensureApplication();
    static QTemporaryDir folder;
    static const QString root = makeLibrary(folder);
    static const FolderIndex index(root);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype zero = input.indexOf('\0');
    const QByteArray rest = zero < 0 ? QByteArray() : input.mid(zero + 1);
    const QByteArray indexMarker = QByteArrayLiteral("\n--index--\n");
    const qsizetype marker = rest.indexOf(indexMarker);
    write(QDir(root).filePath(QStringLiteral("library.json")), zero < 0 ? input : input.left(zero));
    write(QDir(root).filePath(QStringLiteral("Trip/odd")), marker < 0 ? rest : rest.left(marker));
    const QByteArray entries = marker < 0 ? QByteArray() : rest.mid(marker + indexMarker.size());
    if (marker < 0)
        QFile::remove(index.filePath());
    else if (entries.startsWith('='))
        writeIndex(index, matchingEntry(index, root, QByteArrayView(entries).sliced(1)));
    else
        writeIndex(index, entries);
    // A new process: the library reads the index first.
    FolderPhotoLibrary library(root);

    const QList<PhotoAsset> roll = library.fetchAssets({QStringLiteral("smart/cameraRoll"), {}, 0, 0}, {});
    const QSet<QString> rollIds = ids(roll);
    const QString inside = QDir(root).absolutePath() + u'/';
    for (const PhotoAsset &asset : roll) {
        require(asset.mediaType() == MediaType::Image || asset.mediaType() == MediaType::Video);
        require(QFileInfo(asset.facts().filePath).absoluteFilePath().startsWith(inside));
        require(QFileInfo(asset.facts().filePath).isFile() && !QFileInfo(asset.facts().filePath).isSymLink());
        require(!asset.localIdentifier().startsWith(QStringLiteral(".deleted/")));
        require(asset.pixelWidth() >= 0 && asset.pixelHeight() >= 0);
        require(std::isfinite(asset.duration()) && asset.duration() >= 0);
        if (asset.mediaSubtypes() & kSubtypePhotoLive) {
            const QFileInfo own(asset.localIdentifier());
            require(asset.mediaType() == MediaType::Image);
            require(!rollIds.contains(QDir::cleanPath(own.path() + u'/' + own.completeBaseName() + ".mov")));
        }
    }
    for (const PhotoAsset &asset : library.fetchAssets({QStringLiteral("smart/deleted"), {}, 0, 0}, {}))
        require(asset.localIdentifier().startsWith(QStringLiteral(".deleted/")));
    for (const AssetCollection &album :
         library.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular)) {
        const QString folderName = album.localIdentifier.mid(6);
        require(album.localIdentifier.startsWith(QStringLiteral("album/")));
        require(QFileInfo(QDir(root).filePath(folderName)).isDir());
        require(!QFileInfo(QDir(root).filePath(folderName)).isSymLink());
        for (const QString &id : ids(library.fetchAssets(album, {}))) require(rollIds.contains(id));
    }
    for (const AssetCollection &smart : library.fetchAssetCollections(kCollectionTypeSmartAlbum, 0)) {
        if (smart.localIdentifier == u"smart/deleted") continue;
        for (const QString &id : ids(library.fetchAssets(smart, {}))) require(rollIds.contains(id));
    }
    // Between the listing and the reading, a picture or the folder of one becomes a link.
    static const QByteArray outsideBytes = [] {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("outside/a.jpg")));
        require(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    const bool folderSwapped = size % 2;
    const Swap swap(root, QDir(folder.path()).filePath(folderSwapped ? "outside" : "outside/a.jpg"),
                    folderSwapped ? "Trip" : "a.jpg");
    const QString swappedIds = folderSwapped ? QStringLiteral("Trip/") : QStringLiteral("a.jpg");
    for (const PhotoAsset &asset : roll)
        if (asset.localIdentifier().startsWith(swappedIds))
            readsNothingFromOutside(library.imageManager(), asset, outsideBytes);
    return 0;
}
