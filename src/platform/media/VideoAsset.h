#pragma once

#include "platform/media/VideoFile.h"

#include <QString>

namespace platform::media {

// A playable movie file and its length.
struct VideoAsset {
    static VideoAsset fromFile(const QString &path) {
        const VideoFile file(path);
        return file.isValid() ? VideoAsset{path, file.duration()} : VideoAsset{};
    }

    QString path;
    double duration = 0;  // seconds
    bool isNull() const { return path.isEmpty(); }
};

}  // namespace platform::media
