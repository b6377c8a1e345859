#pragma once

#include "platform/photos/FolderFile.h"
#include "platform/photos/FolderImageManager.h"
#include "platform/photos/FolderIndex.h"
#include "platform/photos/FolderListing.h"
#include "platform/photos/FolderWatch.h"
#include "platform/photos/PhotoLibrary.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

namespace platform::photos {

// A photo library on a folder: every media file is an asset (id = its path under the root), the
// first-level folders are the user albums, ".deleted" holds the recently deleted, and an optional
// "library.json" gives creation dates, the cloud flag, tags ("favorite", "screenshot", "burst"),
// live pairs and album titles that are no plain folder name. Symbolic links are no part of the library:
// every file is read through FolderFile, beneath the root.
class FolderPhotoLibrary : public PhotoLibrary {
public:
    // The root: $ORVO_PHOTO_LIBRARY, else "PhotoLibrary" in the app home.
    FolderPhotoLibrary();
    explicit FolderPhotoLibrary(QString root);

    static QString defaultRoot();
    // Smart albums carry the phone's English titles instead of the Chinese ones (tests of title rules).
    static void setEnglishTitles(bool english);
    static const QString kAuthorizationKey;  // user default holding the access state
    // The manifest is read whole only up to this: one of tens of thousands of assets takes a few megabytes.
    static constexpr qint64 kMaxManifestBytes = 16 << 20;

    QString root() const { return root_; }

    AuthorizationStatus authorizationStatus() const override;
    void requestAuthorization(std::function<void(AuthorizationStatus)> answer) override;
    QList<AssetCollection> fetchAssetCollections(int collectionType, int subtype) const override;
    QList<PhotoAsset> fetchAssets(const AssetCollection &collection,
                                  const FetchOptions &options) const override;
    void performChanges(std::function<void(ChangeRequests &)> changes,
                        std::function<void(bool)> done) override;
    ImageManager &imageManager() override { return imageManager_; }

private:
    class Changes;

    // Each file's facts by its path under the root, kept while it stays the file stamped: a large library
    // opens again without reading every file, in this process and, through the index, in the next.
    // Shared with the assets, which fill in pixel sizes as they are read.
    struct FactsCache {
        explicit FactsCache(QString root) : root(std::move(root)) {}
        // Read in place by every asset's pixel reader: one text shared by all, never copied for each.
        const QString root;
        QMutex mutex;
        std::vector<IndexedFile> files;  // the folder's files as last read, in path order
        bool indexLoaded = false;
        // Facts learnt since the index was last written, and the number of entries it holds.
        bool unsaved = false;
        qsizetype indexed = 0;
    };
    // None when the file cannot be read.
    static std::optional<FileFacts> factsOfFile(const FolderFile &file, const FileStamp &stamp);
    static QSize pixelsOfPicture(FactsCache &cache, const QByteArray &relative, const FileStamp &stamp);

    // The assets of one reading of the folder, in the library's order, also split the ways the
    // camera roll is fetched most.
    struct Reading {
        QList<PhotoAsset> roll;  // every asset outside ".deleted"
        QList<PhotoAsset> rollPictures;
        QList<PhotoAsset> rollVideos;
        QList<PhotoAsset> deleted;
        bool finished = true;  // the root could be opened again to read the files
    };
    // The last reading while nothing under the root changed, else a new one.
    Reading reading() const;
    // A reading in steps: the folder's files, each one's facts (known, else read from its head), the
    // assets, then the facts kept and the index kept up to date.
    Reading readAssets() const;
    std::vector<ListedFile> listFiles() const;
    // The facts of a reading's files.
    struct FactsRead {
        std::vector<IndexedFile> facts;  // in the listing's order
        bool learnt = false;             // whether any file's head was read
        bool finished = true;            // whether the root could be opened again to read them
    };
    // Each listed file's facts; known ones come from the index when given (a first reading), else from the
    // cache. A file that cannot be read is taken out of `files`.
    FactsRead readFacts(std::vector<ListedFile> &files, const FolderIndex::Table *stored) const;
    template <typename Record>
    static std::vector<size_t> takeKnown(const std::vector<ListedFile> &files, const Record &record,
                                         std::vector<IndexedFile> &facts);
    // The reading's facts become the cache's; the index is written when it holds other entries and the
    // reading finished. `indexed`: the entries of the index read for this reading, if one was.
    void keepFacts(FactsRead read, std::optional<qsizetype> indexed) const;
    // A picture is live only with its movie beside it in the listing `files`; both stay assets here.
    AssetFacts assetFacts(const ListedFile &entry, const FileFacts &file, const QJsonObject &own,
                          const std::vector<ListedFile> &files,
                          const std::shared_ptr<FactsCache> &cache) const;
    QString filePathOf(const QString &relative) const;
    // What the manifest holds; empty when there is none or it cannot be read (readers take it as none).
    QJsonObject manifest() const;

    QString root_;
    QString filesPrefix_;  // the root and a slash: a file's path is this and its path under the root
    mutable QMutex changeMutex_;
    std::shared_ptr<FactsCache> facts_;
    FolderIndex index_;
    mutable QMutex readMutex_;
    mutable FolderWatch watch_;
    mutable std::optional<Reading> reading_;  // under readMutex_
    FolderImageManager imageManager_;
};

}  // namespace platform::photos
