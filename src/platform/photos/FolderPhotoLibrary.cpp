#include "platform/photos/FolderPhotoLibrary.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/PoolWork.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/VideoFile.h"
#include "platform/photos/FolderFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThreadPool>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <span>
#include <thread>
#include <vector>

namespace platform::photos {

namespace {

const QString kManifestName = QStringLiteral("library.json");
// What tells a file's kind: a picture's signature, a movie's first box.
constexpr qsizetype kHeadBytes = 16;
const QString kDeletedFolder = QStringLiteral(".deleted");

std::atomic<bool> englishTitles{false};

struct SmartAlbum {
    const char *key;
    int subtype;
    const char16_t *chinese;
    const char16_t *english;
};

const SmartAlbum kSmartAlbums[] = {
    {"cameraRoll", kSubtypeSmartAlbumUserLibrary, u"相机胶卷", u"Camera Roll"},
    {"videos", 202, u"视频", u"Videos"},
    {"favorites", 203, u"个人收藏", u"Favorites"},
    {"screenshots", 211, u"屏幕快照", u"Screenshots"},
    {"bursts", 207, u"连拍快照", u"Bursts"},
    {"deleted", 1000000201, u"最近删除", u"Recently Deleted"},
};

enum class Kind { None, Image, Video };

// The kind of a file from its first bytes, never from its name.
Kind kindOf(const QByteArray &head) {
    if (media::ImageDecoder::formatOf(head) != media::ImageDecoder::Format::None) return Kind::Image;
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") return Kind::Video;
    return Kind::None;
}

bool isPlainComponent(const QString &name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

// The library is what its folder holds: a symbolic link could lead anywhere on the phone, so links are
// neither read (FolderFile) nor written through (replaceFileAt), wherever they point. Runs `work` on the
// library's folder held open; false when it cannot be opened.
template <typename Work>
bool inRoot(const QString &root, Work work) {
    const int folder = openRootFolder(root);
    if (folder < 0) return false;
    const bool done = work(folder);
    ::close(folder);
    return done;
}

// The library's own threads, reading its files: a reading started from the shared pool (the album
// visits of one load) would wait for that pool's busy threads for ever.
QThreadPool &readers() {
    static QThreadPool pool;
    return pool;
}

// The movie beside a live photo's picture: the same name ending in ".mov".
QString livePartnerOf(const QString &relative) {
    const QFileInfo info(relative);
    return QDir::cleanPath(info.path() + u'/' + info.completeBaseName() + ".mov");
}

// Whether the listing, in path order, holds a plain file at this path under the root.
bool isListed(const std::vector<ListedFile> &files, const QString &relative) {
    const QByteArray path = QFile::encodeName(relative);
    const auto found = std::lower_bound(
        files.begin(), files.end(), QByteArrayView(path),
        [](const ListedFile &file, QByteArrayView p) { return QByteArrayView(file.path) < p; });
    return found != files.end() && found->path == path;
}

// The manifest beneath the library's folder open as `root`: empty when there is none; none when one stands
// that cannot be read (a link, past its bound, not the reader's to read) or is no JSON object.
std::optional<QJsonObject> manifestBeneath(int root) {
    const FileContents file =
        readFileBeneath(root, QFile::encodeName(kManifestName), FolderPhotoLibrary::kMaxManifestBytes);
    if (file.found == FileContents::Found::Absent) return QJsonObject();
    if (file.found == FileContents::Found::Unreadable) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    if (document.isObject()) return document.object();
    return file.bytes.trimmed().isEmpty() ? std::optional(QJsonObject()) : std::nullopt;
}

QString title(const SmartAlbum &album) {
    return QString::fromUtf16(englishTitles ? album.english : album.chinese);
}

}  // namespace

const QString FolderPhotoLibrary::kAuthorizationKey = QStringLiteral("ORVOPhotoLibraryAuthorization");

// Requests of one change block. Nothing is written while the block asks: it lands as it is committed, its
// albums first, so a block whose request failed, or whose title cannot be kept, leaves nothing behind.
class FolderPhotoLibrary::Changes : public ChangeRequests {
public:
    explicit Changes(FolderPhotoLibrary &library) : library_(library) {}

    QString createAssetCollection(const QString &title) override {
        QString folder = title;
        if (!isPlainComponent(title) || title == kDeletedFolder) {
            // A title that is no plain folder name stays data: the folder gets a generated name.
            folder = QStringLiteral("album-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            titles_.insert(folder, title);
        }
        albums_.append(folder);
        return QStringLiteral("album/") + folder;
    }

    QString createAssetFromImage(const Image &image) override {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.uprightBitmap().save(&buffer, "PNG")) ok_ = false;
        return addFile(data, QStringLiteral("png"));
    }

    QString createAssetFromVideo(const QString &filePath) override {
        QFile file(filePath);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (kindOf(data.left(16)) != Kind::Video) ok_ = false;
        return addFile(data, QStringLiteral("mp4"));
    }

    void addAssets(const QString &collectionIdentifier, const QStringList &assetIdentifiers) override {
        const QString folder = collectionIdentifier.mid(QStringLiteral("album/").size());
        if (!collectionIdentifier.startsWith(QStringLiteral("album/")) || !isPlainComponent(folder)) {
            ok_ = false;
            return;
        }
        for (const QString &id : assetIdentifiers) targets_[id] = folder;
    }

    bool commit() {
        return ok_ && inRoot(library_.root_, [this](int root) { return land(root); });
    }

private:
    // The albums' folders, then their titles, then the files, beneath the library's folder open as `root`.
    // A title that cannot be kept (a manifest that cannot be read, another user's in a sticky shared folder)
    // fails the block before any file is written, and the folders it made go again.
    bool land(int root) {
        std::optional<QJsonObject> manifest;
        if (!titles_.isEmpty() && !(manifest = manifestToChange(root))) return false;
        std::vector<QByteArray> made;
        const auto undo = [&] {
            for (auto it = made.crbegin(); it != made.crend(); ++it)
                ::unlinkat(root, it->constData(), AT_REMOVEDIR);  // only while empty
            return false;
        };
        for (const QString &folder : std::as_const(albums_)) {
            const QByteArray name = QFile::encodeName(folder);
            const int standing = openExistingFolderBeneath(root, name);
            if (standing >= 0) {
                ::close(standing);
                continue;
            }
            if (errno != ENOENT || !makeFolderBeneath(root, name, Access::LikeFolder)) return undo();
            made.push_back(name);
        }
        if (manifest) {
            QJsonObject titles = manifest->value(QStringLiteral("albums")).toObject();
            for (auto it = titles_.cbegin(); it != titles_.cend(); ++it) titles.insert(it.key(), it.value());
            manifest->insert(QStringLiteral("albums"), titles);
            if (!replaceFileAt(root, QFile::encodeName(kManifestName), QJsonDocument(*manifest).toJson(),
                               Access::LikeFolder))
                return undo();
        }
        for (auto it = files_.cbegin(); it != files_.cend(); ++it) {
            const QString folder = targets_.value(it.key());
            const QString relative = folder.isEmpty() ? it.key() : folder + u'/' + it.key();
            if (!replaceFileBeneath(root, QFile::encodeName(relative), it.value(), Access::LikeFolder))
                return false;
        }
        return true;
    }

    QString addFile(const QByteArray &data, const QString &extension) {
        const QString name = QUuid::createUuid().toString(QUuid::Id128).left(16) + u'.' + extension;
        files_.insert(name, data);
        return name;
    }

    // The manifest a title goes into: what it holds stays. None, with a log line, when one stands that
    // cannot be read: written anew it would hold only this block's titles.
    std::optional<QJsonObject> manifestToChange(int root) const {
        const std::optional<QJsonObject> manifest = manifestBeneath(root);
        if (!manifest)
            log::error("the library's manifest cannot be read, the album's title is not kept: {}",
                       log::safe(library_.root_ + u'/' + kManifestName));
        return manifest;
    }

    FolderPhotoLibrary &library_;
    QStringList albums_;             // folders of the albums the block creates
    QMap<QString, QString> titles_;  // the titles of those that are no plain folder names, by folder
    QMap<QString, QByteArray> files_;
    QMap<QString, QString> targets_;
    bool ok_ = true;
};

FolderPhotoLibrary::FolderPhotoLibrary() : FolderPhotoLibrary(defaultRoot()) {}

FolderPhotoLibrary::FolderPhotoLibrary(QString root)
    : root_(std::move(root)),
      filesPrefix_(QDir(root_).path() + u'/'),
      facts_(std::make_shared<FactsCache>(root_)),
      index_(root_),
      watch_(root_),
      imageManager_(root_) {}

QString FolderPhotoLibrary::defaultRoot() {
    const QString moved = qEnvironmentVariable("ORVO_PHOTO_LIBRARY");
    return moved.isEmpty() ? QDir(AppHome::root()).filePath(QStringLiteral("PhotoLibrary")) : moved;
}

void FolderPhotoLibrary::setEnglishTitles(bool english) {
    englishTitles = english;
}

AuthorizationStatus FolderPhotoLibrary::authorizationStatus() const {
    const QVariant stored = UserDefaults::standard().value(kAuthorizationKey);
    return stored.isValid() ? AuthorizationStatus(stored.toInt()) : AuthorizationStatus::NotDetermined;
}

void FolderPhotoLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> answer) {
    // Asked once: the folder stands in for a user who allows access.
    if (authorizationStatus() == AuthorizationStatus::NotDetermined)
        UserDefaults::standard().setValue(kAuthorizationKey, int(AuthorizationStatus::Authorized));
    const AuthorizationStatus status = authorizationStatus();
    std::thread([answer = std::move(answer), status] {
        if (answer) answer(status);
    }).detach();
}

QJsonObject FolderPhotoLibrary::manifest() const {
    std::optional<QJsonObject> manifest;
    inRoot(root_, [&](int root) {
        manifest = manifestBeneath(root);
        return true;
    });
    return manifest.value_or(QJsonObject());
}

FolderPhotoLibrary::Reading FolderPhotoLibrary::reading() const {
    // Fetches that come together (the album visits of one load) wait for one reading and share it.
    QMutexLocker locker(&readMutex_);
    if (reading_ && !watch_.changed()) return *reading_;
    watch_.arm();
    Reading read = readAssets();
    // A reading that left a file out (one that could not be read) is kept all the same: the file is tried
    // again by the next reading, once anything changes, not by every fetch. One that could not finish is
    // not kept.
    if (read.finished)
        reading_ = read;
    else
        reading_.reset();
    return read;
}

FolderPhotoLibrary::Reading FolderPhotoLibrary::readAssets() const {
    // A first reading reads the index beside the listing and waits for the slower of the two only.
    std::optional<PoolResult<FolderIndex::Table>> stored;
    {
        QMutexLocker locker(&facts_->mutex);
        if (!facts_->indexLoaded) stored.emplace(readers(), [index = index_] { return index.load(); });
        facts_->indexLoaded = true;
    }
    std::vector<ListedFile> files = listFiles();
    const std::optional<FolderIndex::Table> table = stored ? std::optional(stored->take()) : std::nullopt;
    FactsRead read = readFacts(files, table ? &*table : nullptr);
    const std::vector<IndexedFile> &known = read.facts;
    const QJsonObject manifested = manifest().value(QStringLiteral("assets")).toObject();
    // Each asset is made on its own: a large library's are made on several threads.
    struct Made {
        size_t at;  // in files
        PhotoAsset asset;
    };
    std::vector<Made> made;
    made.reserve(files.size());
    for (size_t at = 0; at < files.size(); ++at)
        if (Kind(known[at].facts.kind) != Kind::None) made.push_back({at, {}});
    // Every asset holds the cache; each share of them holds it once for its own, so the threads do not
    // all count on one counter.
    constexpr size_t kShare = 256;
    std::vector<std::span<Made>> shares;
    for (size_t at = 0; at < made.size(); at += kShare)
        shares.push_back(std::span(made).subspan(at, std::min(kShare, made.size() - at)));
    runEach(readers(), shares, [&](std::span<Made> share) {
        const auto held = std::make_shared<std::shared_ptr<FactsCache>>(facts_);
        const std::shared_ptr<FactsCache> cache(held, facts_.get());
        const QJsonObject ownCopy = manifested;  // each thread reads a copy of its own
        for (Made &m : share) {
            const ListedFile &file = files[m.at];
            m.asset = PhotoAsset(
                assetFacts(file, known[m.at].facts, ownCopy.value(file.relative).toObject(), files, cache));
        }
    });
    // A live photo's movie is no asset of its own.
    QSet<QString> livePartners;
    for (const Made &m : made)
        if (m.asset.mediaSubtypes() & kSubtypePhotoLive)
            livePartners.insert(livePartnerOf(files[m.at].relative));
    // The reading's lists, decided from the listing at hand rather than from each asset's facts.
    const QByteArray deletedPrefix = kDeletedFolder.toUtf8() + '/';
    Reading reading;
    reading.roll.reserve(qsizetype(made.size()));
    qsizetype videos = 0;
    for (Made &m : made) {
        const ListedFile &file = files[m.at];
        if (!livePartners.isEmpty() && livePartners.contains(file.relative)) continue;
        if (file.path.startsWith(deletedPrefix)) {
            reading.deleted.append(std::move(m.asset));
        } else {
            videos += Kind(known[m.at].facts.kind) == Kind::Video;
            reading.roll.append(std::move(m.asset));
        }
    }
    // Copies share their assets: a list that holds all of another is that list, as most readings show.
    if (videos == 0) {
        reading.rollPictures = reading.roll;
    } else if (videos == reading.roll.size()) {
        reading.rollVideos = reading.roll;
    } else {
        for (const PhotoAsset &a : std::as_const(reading.roll))
            (a.mediaType() == MediaType::Video ? reading.rollVideos : reading.rollPictures).append(a);
    }
    reading.finished = read.finished;
    keepFacts(std::move(read), table ? std::optional(table->size()) : std::nullopt);
    return reading;
}

std::vector<ListedFile> FolderPhotoLibrary::listFiles() const {
    // Each folder is watched before its names are read: a change while the reading runs shows next time.
    std::vector<ListedFile> files =
        listPlainFiles(root_, &readers(), [this](QByteArrayView folder) { watch_.watch(folder); });
    // The manifest is the library's own file, no asset.
    std::erase_if(files, [](const ListedFile &file) { return file.relative == kManifestName; });
    return files;
}

namespace {

// The facts the cache holds, read as the index's are.
struct CachedFiles {
    const std::vector<IndexedFile> &files;
    qsizetype size() const { return qsizetype(files.size()); }
    QByteArrayView path(qsizetype i) const { return files[size_t(i)].path; }
    const FileFacts &facts(qsizetype i) const { return files[size_t(i)].facts; }
};

}  // namespace

// Gives each listed file, in turn, the facts the record holds for it as it stands now (none when it holds
// none), and answers the files left unknown. Both are in the byte order of their paths: one walk side by
// side matches them.
template <typename Record>
std::vector<size_t> FolderPhotoLibrary::takeKnown(const std::vector<ListedFile> &files, const Record &record,
                                                  std::vector<IndexedFile> &facts) {
    std::vector<size_t> unknown;
    qsizetype known = 0;
    for (const ListedFile &file : files) {
        const QByteArrayView path(file.path);
        while (known < record.size() && record.path(known) < path) ++known;
        if (known < record.size() && record.path(known) == path) {
            // Read once: the index reads its entries from its bytes when asked.
            const auto &kept = record.facts(known);
            if (kept.describes(file.stamp)) {
                facts.push_back({file.path, kept});
                continue;
            }
        }
        unknown.push_back(facts.size());
        facts.push_back({file.path, FileFacts()});
    }
    return unknown;
}

FolderPhotoLibrary::FactsRead FolderPhotoLibrary::readFacts(std::vector<ListedFile> &files,
                                                            const FolderIndex::Table *stored) const {
    // One entry for each file, kept by the cache afterwards: a large library copies no facts around.
    FactsRead read;
    read.facts.reserve(files.size());
    std::vector<size_t> unknown;
    if (stored) {
        // The index's paths are only keys: the folder's own listing decides which files there are.
        unknown = takeKnown(files, *stored, read.facts);
    } else {
        QMutexLocker locker(&facts_->mutex);
        unknown = takeKnown(files, CachedFiles{facts_->files}, read.facts);
    }
    // Opened again after the listing: a folder renamed away meanwhile (or never made) ends the reading
    // here.
    const int root = openRootFolder(root_);
    read.finished = root >= 0;
    // The heads of files not seen before are read on several threads: a large library opens sooner.
    std::vector<char> lost(files.size(), 0);
    runEach(readers(), unknown, [&](size_t at) {
        const ListedFile &file = files[at];
        if (const std::optional<FileFacts> facts =
                factsOfFile(FolderFile::openAt(root, file.path), file.stamp))
            read.facts[at].facts = *facts;
        else
            lost[at] = 1;
    });
    if (root >= 0) ::close(root);
    // A file that could not be read (no descriptor left, an I/O error) is left out of this reading: what
    // it holds is not known, so it is no file of no picture either.
    size_t kept = 0;
    for (size_t at = 0; at < files.size(); ++at) {
        if (lost[at]) continue;
        if (kept != at) {
            files[kept] = std::move(files[at]);
            read.facts[kept] = std::move(read.facts[at]);
        }
        ++kept;
    }
    read.learnt = unknown.size() > files.size() - kept;
    files.erase(files.begin() + std::ptrdiff_t(kept), files.end());
    read.facts.erase(read.facts.begin() + std::ptrdiff_t(kept), read.facts.end());
    return read;
}

void FolderPhotoLibrary::keepFacts(FactsRead read, std::optional<qsizetype> indexed) const {
    std::vector<IndexedFile> entries;
    {
        QMutexLocker locker(&facts_->mutex);
        facts_->files = std::move(read.facts);
        if (indexed) facts_->indexed = *indexed;
        if (read.learnt) facts_->unsaved = true;
        // A reading that could not finish leaves the index as it was.
        if (!read.finished) return;
        if (!facts_->unsaved && facts_->indexed == qsizetype(facts_->files.size())) return;
        entries = facts_->files;
        facts_->unsaved = false;
        facts_->indexed = qsizetype(entries.size());
    }
    index_.save(entries);
}

// Written out rather than added: the root's text is shared by every thread making paths at once.
QString FolderPhotoLibrary::filePathOf(const QString &relative) const {
    QString path;
    path.reserve(filesPrefix_.size() + relative.size());
    path.append(QStringView(filesPrefix_));
    path.append(QStringView(relative));
    return path;
}

AssetFacts FolderPhotoLibrary::assetFacts(const ListedFile &entry, const FileFacts &file,
                                          const QJsonObject &own, const std::vector<ListedFile> &files,
                                          const std::shared_ptr<FactsCache> &cache) const {
    const Kind kind = Kind(file.kind);
    AssetFacts f;
    f.localIdentifier = entry.relative;
    const qsizetype slash = entry.relative.lastIndexOf(u'/');
    f.filename = slash < 0 ? entry.relative : entry.relative.mid(slash + 1);
    f.filePath = filePathOf(entry.relative);
    f.mediaType = kind == Kind::Image ? MediaType::Image : MediaType::Video;
    f.creationDate = QDateTime::fromMSecsSinceEpoch(entry.modifiedMilliseconds(), Qt::UTC);
    if (file.pixels) {
        f.pixelWidth = file.pixels->width();
        f.pixelHeight = file.pixels->height();
    } else {
        f.readPixelSize = [cache, relative = entry.path, stamp = entry.stamp] {
            return pixelsOfPicture(*cache, relative, stamp);
        };
    }
    f.duration = file.duration;
    // Most files have no word in the manifest.
    if (own.isEmpty()) return f;
    f.isCloudPlaceholder = own.value(QStringLiteral("cloud")).toBool();
    if (own.contains(QStringLiteral("created")))
        f.creationDate = QDateTime::fromString(own.value(QStringLiteral("created")).toString(), Qt::ISODate);
    if (kind == Kind::Image && own.value(QStringLiteral("live")).toBool() &&
        isListed(files, livePartnerOf(entry.relative)))
        f.mediaSubtypes = kSubtypePhotoLive;
    // The manifest's length wins: a cloud placeholder's bytes are no playable movie.
    const double listed = own.value(QStringLiteral("duration")).toDouble(-1);
    if (std::isfinite(listed) && listed >= 0) f.duration = listed;
    for (const QJsonValue &tag : own.value(QStringLiteral("tags")).toArray()) f.tags.append(tag.toString());
    // Only a picture with its movie beside it is live: the manifest's subtypes cannot say so alone.
    f.mediaSubtypes |= quint64(own.value(QStringLiteral("subtypes")).toInteger()) & ~kSubtypePhotoLive;
    return f;
}

std::optional<FileFacts> FolderPhotoLibrary::factsOfFile(const FolderFile &file, const FileStamp &stamp) {
    const std::optional<QByteArray> head = file.head(kHeadBytes);
    if (!head) return std::nullopt;
    FileFacts facts;
    facts.stamp = stamp;
    const Kind kind = kindOf(*head);
    facts.kind = int(kind);
    if (kind == Kind::Video) {
        const media::VideoFile video(file.path());
        facts.pixels = video.pixelSize();
        facts.duration = video.duration();
    }
    return facts;
}

QSize FolderPhotoLibrary::pixelsOfPicture(FactsCache &cache, const QByteArray &relative,
                                          const FileStamp &stamp) {
    const auto known = [&]() -> FileFacts * {
        const auto found = std::lower_bound(cache.files.begin(), cache.files.end(), relative,
                                            [](const IndexedFile &file, const QByteArray &p) {
                                                return QByteArrayView(file.path) < QByteArrayView(p);
                                            });
        return found != cache.files.end() && found->path == relative && found->facts.describes(stamp)
                   ? &found->facts
                   : nullptr;
    };
    {
        QMutexLocker locker(&cache.mutex);
        if (const FileFacts *facts = known(); facts && facts->pixels) return *facts->pixels;
    }
    const FolderFile file = FolderFile::open(cache.root, QByteArrayView(relative));
    // A file that cannot be opened now (its folder renamed away for a moment) tells nothing to keep.
    if (!file.isOpen()) return QSize(0, 0);
    const QSize pixels = media::ImageDecoder::pixelSizeOfFile(file.path());
    QMutexLocker locker(&cache.mutex);
    if (FileFacts *facts = known()) {
        facts->pixels = pixels;
        cache.unsaved = true;
    }
    return pixels;
}

QList<AssetCollection> FolderPhotoLibrary::fetchAssetCollections(int collectionType, int) const {
    QList<AssetCollection> collections;
    if (collectionType == kCollectionTypeSmartAlbum) {
        for (const SmartAlbum &album : kSmartAlbums)
            collections.append({QStringLiteral("smart/") + album.key, title(album), kCollectionTypeSmartAlbum,
                                album.subtype});
        return collections;
    }
    const QJsonObject titles = manifest().value(QStringLiteral("albums")).toObject();
    for (const QString &folder : listFolders(root_))
        collections.append({QStringLiteral("album/") + folder, titles.value(folder).toString(folder),
                            kCollectionTypeAlbum, kSubtypeAlbumRegular});
    return collections;
}

QList<PhotoAsset> FolderPhotoLibrary::fetchAssets(const AssetCollection &collection,
                                                  const FetchOptions &options) const {
    const QString id = collection.localIdentifier;
    const QString albumPrefix = id.mid(6) + u'/';
    const auto tagged = [](const PhotoAsset &a, const char *tag) {
        return a.facts().tags.contains(QLatin1StringView(tag));
    };
    // The album's rule is chosen once; a large library runs it on every asset.
    std::function<bool(const PhotoAsset &)> belongs = [](const PhotoAsset &) { return false; };
    if (id == u"smart/cameraRoll" || id == u"smart/deleted")
        belongs = {};
    else if (id == u"smart/videos")
        belongs = [](const PhotoAsset &a) { return a.mediaType() == MediaType::Video; };
    else if (id == u"smart/favorites")
        belongs = [&](const PhotoAsset &a) { return tagged(a, "favorite"); };
    else if (id == u"smart/screenshots")
        belongs = [&](const PhotoAsset &a) { return tagged(a, "screenshot"); };
    else if (id == u"smart/bursts")
        belongs = [&](const PhotoAsset &a) { return tagged(a, "burst"); };
    else if (id.startsWith(u"album/"))
        belongs = [&](const PhotoAsset &a) { return a.facts().localIdentifier.startsWith(albumPrefix); };

    const Reading reading = this->reading();
    const QList<PhotoAsset> *source = &reading.roll;
    if (id == u"smart/deleted")
        source = &reading.deleted;
    else if (options.mediaType == MediaType::Image)
        source = &reading.rollPictures;
    else if (options.mediaType == MediaType::Video)
        source = &reading.rollVideos;
    // Only the assets kept are copied: a small album of a large library costs little.
    const auto kept = [&](const PhotoAsset &a) {
        return (!belongs || belongs(a)) && (!options.mediaType || a.mediaType() == *options.mediaType);
    };
    QList<PhotoAsset> assets;
    if (!belongs && !options.mediaType)
        assets = *source;
    else
        std::copy_if(source->cbegin(), source->cend(), std::back_inserter(assets), kept);
    if (options.sortByCreationDate)
        std::stable_sort(assets.begin(), assets.end(), [](const PhotoAsset &a, const PhotoAsset &b) {
            return a.facts().creationDate < b.facts().creationDate;
        });
    return assets;
}

void FolderPhotoLibrary::performChanges(std::function<void(ChangeRequests &)> changes,
                                        std::function<void(bool)> done) {
    std::thread([this, changes = std::move(changes), done = std::move(done)] {
        bool ok = false;
        {
            QMutexLocker locker(&changeMutex_);
            Changes requests(*this);
            if (changes) changes(requests);
            ok = requests.commit();
        }
        if (ok) notifyChangeObservers();
        if (done) done(ok);
    }).detach();
}

}  // namespace platform::photos
