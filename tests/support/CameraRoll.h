#pragma once

#include "platform/photos/PhotoLibrary.h"

#include <gtest/gtest.h>
#include <QList>
#include <QString>

namespace orvotest {

// Every picture and movie of a photo library, as its camera roll lists them.
inline QList<platform::photos::PhotoAsset> cameraRoll(platform::photos::PhotoLibrary &library) {
    using namespace platform::photos;
    return library.fetchAssets(
        {QStringLiteral("smart/cameraRoll"), {}, kCollectionTypeSmartAlbum, kSubtypeSmartAlbumUserLibrary}, {});
}

// The camera roll's asset of this identifier; a failure of the test, and an empty asset, where it has none.
inline platform::photos::PhotoAsset cameraRollAsset(platform::photos::PhotoLibrary &library, const QString &id) {
    for (const platform::photos::PhotoAsset &asset : cameraRoll(library))
        if (asset.localIdentifier() == id) return asset;
    ADD_FAILURE() << "no asset " << id.toStdString();
    return {};
}

}  // namespace orvotest
