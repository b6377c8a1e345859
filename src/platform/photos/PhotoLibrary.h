#pragma once

#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoAsset.h"
#include "platform/ui/Image.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform::photos {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, Limited = 4 };

inline constexpr int kCollectionTypeAlbum = 1;
inline constexpr int kCollectionTypeSmartAlbum = 2;
inline constexpr int kSubtypeAlbumRegular = 2;
inline constexpr int kSubtypeSmartAlbumUserLibrary = 209;  // the camera roll

struct AssetCollection {
    QString localIdentifier;
    QString localizedTitle;
    int collectionType = kCollectionTypeAlbum;
    int subtype = kSubtypeAlbumRegular;
};

struct FetchOptions {
    bool sortByCreationDate = false;  // oldest first
    std::optional<MediaType> mediaType;
};

// What one change block may ask of the library; a failed request marks the whole change failed.
class ChangeRequests {
public:
    virtual ~ChangeRequests() = default;
    // The identifier of the album the block creates.
    virtual QString createAssetCollection(const QString &title) = 0;
    virtual QString createAssetFromImage(const Image &image) = 0;
    virtual QString createAssetFromVideo(const QString &filePath) = 0;
    virtual void addAssets(const QString &collectionIdentifier, const QStringList &assetIdentifiers) = 0;
};

// The phone's photo library as the picker uses it.
class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;

    static PhotoLibrary &shared();
    static void setShared(PhotoLibrary *library);  // nullptr puts the folder library back

    virtual AuthorizationStatus authorizationStatus() const = 0;
    // The answer comes on any thread.
    virtual void requestAuthorization(std::function<void(AuthorizationStatus)> answer) = 0;

    virtual QList<AssetCollection> fetchAssetCollections(int collectionType, int subtype) const = 0;
    virtual QList<PhotoAsset> fetchAssets(const AssetCollection &collection,
                                          const FetchOptions &options) const = 0;

    // Runs the block on the library's own thread; done(true) when every request of it succeeded.
    virtual void performChanges(std::function<void(ChangeRequests &)> changes,
                                std::function<void(bool)> done) = 0;

    // Pixels, bytes and media of the assets.
    virtual ImageManager &imageManager() = 0;

    // Called after each change the library made; returns a token for removeChangeObserver.
    int addChangeObserver(std::function<void()> observer);
    void removeChangeObserver(int token);

    // Visits the collections at the same time on a pool and returns when every visit has ended.
    virtual void visitConcurrently(const QList<AssetCollection> &collections,
                                   const std::function<void(const AssetCollection &)> &visit) const;

protected:
    void notifyChangeObservers();

private:
    QList<std::pair<int, std::function<void()>>> observers_;
    int nextToken_ = 1;
};

}  // namespace platform::photos
