// A folder library with any manifest, a file of any bytes and any index left by an earlier process: every
// asset is a picture or a movie read from a file inside the folder (never through a link), a live photo's
// movie is no asset of its own, the recently deleted stay apart, every album is a folder of the library
// holding only assets of the camera roll.
//
// The input is the manifest; after a zero byte, the bytes of a file the library has to sniff; after
// "\n--index--\n" in those, the index's entries (its count and what follows), which the target seals as
// the library does, so the entries' reader sees them past the header and the digest.
#include "FuzzApp.h"
#include "platform/photos/FolderPhotoLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace platform::photos;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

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
    require(picture.save(QDir(folder.path()).filePath(QStringLiteral("outside.jpg")), "JPEG"));
    require(QFile::link(QDir(folder.path()).filePath(QStringLiteral("outside.jpg")),
                        QDir(root).filePath(QStringLiteral("link.jpg"))));
    return root;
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
    if (marker < 0)
        QFile::remove(index.filePath());
    else
        writeIndex(index, rest.mid(marker + indexMarker.size()));
    // A new process: the library reads the index first.
    const FolderPhotoLibrary library(root);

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
    return 0;
}
