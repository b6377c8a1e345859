#pragma once

#include "platform/photos/FolderImageManager.h"
#include "platform/photos/PhotoLibrary.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QSize>

namespace platform::photos {

// A photo library on a folder: every media file is an asset (id = its path under the root), the
// first-level folders are the user albums, ".deleted" holds the recently deleted, and an optional
// "library.json" gives creation dates, the cloud flag, tags ("favorite", "screenshot", "burst"),
// live pairs and album titles that are no plain folder name.
class FolderPhotoLibrary : public PhotoLibrary {
public:
    // The root: $ORVO_PHOTO_LIBRARY, else "PhotoLibrary" in the app home.
    FolderPhotoLibrary();
    explicit FolderPhotoLibrary(QString root);

    static QString defaultRoot();
    // Smart albums carry the phone's English titles instead of the Chinese ones (tests of title rules).
    static void setEnglishTitles(bool english);
    static const QString kAuthorizationKey;  // user default holding the access state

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

    // What a file's own bytes tell, read once and kept while its size and time stay: a large library
    // opens again without reading every file.
    struct FileFacts {
        qint64 size = -1;
        QDateTime modified;
        int kind = 0;
        QSize pixels;
        double duration = 0;
    };
    FileFacts factsOfFile(const QString &path, qint64 size, const QDateTime &modified) const;

    QList<PhotoAsset> allAssets() const;
    QJsonObject manifest() const;
    void writeManifest(const QJsonObject &manifest) const;

    QString root_;
    mutable QMutex changeMutex_;
    mutable QMutex factsMutex_;
    mutable QHash<QString, FileFacts> factsCache_;
    FolderImageManager imageManager_;
};

}  // namespace platform::photos
