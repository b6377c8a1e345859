#pragma once

#include "platform/media/VideoFile.h"

#include <QString>
#include <memory>

namespace platform::media {

// A playable movie file and its length.
struct VideoAsset {
    static VideoAsset fromFile(const QString &path) {
        const VideoFile file(path);
        return file.isValid() ? VideoAsset{path, file.duration()} : VideoAsset{};
    }

    QString path;
    double duration = 0;  // seconds
    // Set when `path` names a file held open (a descriptor's own name): it stays open while the asset lives.
    std::shared_ptr<const void> holder = {};
    bool isNull() const { return path.isEmpty(); }
};

}  // namespace platform::media
