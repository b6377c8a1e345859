#pragma once

#include "platform/photos/PhotoAsset.h"

#include <QList>
#include <QString>
#include <memory>

// One album of the album list.
struct HLAlbumItem {
    QString albumName;
    qint64 count = 0;
    platform::photos::PhotoAsset asset;  // the cover
    QList<platform::photos::PhotoAsset> result;
    qint64 index = 0;
    qint64 selectedCount = 0;
};

using HLAlbumItemPtr = std::shared_ptr<HLAlbumItem>;
