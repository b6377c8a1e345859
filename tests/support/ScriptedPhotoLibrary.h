#pragma once

#include "platform/photos/PhotoLibrary.h"
#include "support/ScriptedImageManager.h"

#include <QMap>

namespace orvotest {

// A photo library whose collections, assets and access a test writes; installed as the shared
// library for its life. Concurrent visits run on threads and end in the order the test scripts.
class ScriptedPhotoLibrary : public platform::photos::PhotoLibrary {
public:
    ScriptedPhotoLibrary();
    ~ScriptedPhotoLibrary() override;

    static platform::photos::PhotoAsset image(const QString &id, quint64 subtypes = 0, bool cloud = false,
                                              const QString &filename = QString());
    static platform::photos::PhotoAsset video(const QString &id, double duration, bool cloud = false);

    void addCollection(const platform::photos::AssetCollection &collection,
                       const QList<platform::photos::PhotoAsset> &assets);
    // Visits end in this order of collection ids (unnamed ones after them); empty: all at once, any order.
    QStringList visitEndOrder;

    platform::photos::AuthorizationStatus status = platform::photos::AuthorizationStatus::Authorized;

    platform::photos::AuthorizationStatus authorizationStatus() const override { return status; }
    void requestAuthorization(std::function<void(platform::photos::AuthorizationStatus)> answer) override;
    QList<platform::photos::AssetCollection> fetchAssetCollections(int collectionType,
                                                                   int subtype) const override;
    QList<platform::photos::PhotoAsset> fetchAssets(
        const platform::photos::AssetCollection &collection,
        const platform::photos::FetchOptions &options) const override;
    void performChanges(std::function<void(platform::photos::ChangeRequests &)> changes,
                        std::function<void(bool)> done) override;
    void visitConcurrently(
        const QList<platform::photos::AssetCollection> &collections,
        const std::function<void(const platform::photos::AssetCollection &)> &visit) const override;

    platform::photos::ImageManager &imageManager() override { return images; }
    ScriptedImageManager images;

private:
    QList<std::pair<platform::photos::AssetCollection, QList<platform::photos::PhotoAsset>>> collections_;
};

}  // namespace orvotest
