#pragma once

#include "platform/ui/Image.h"

#include <QString>

// An edited still image, written as a PNG under a hashed name.
struct HLEditPhotoItem {
    // The path stays empty when the save fails.
    static HLEditPhotoItem factoryEditImageModel(const platform::Image &image);

    platform::Image editImage;
    QString editName;
    QString editPath;
    qint64 editWidth = 0;
    qint64 editHeight = 0;
    qint64 editSize = 0;
};
