#pragma once

#include <QByteArrayView>

namespace platform::media::heic {

// Whether a HEIF file's boxes describe a main picture that the decoder can make: the primary item exists and
// is a coded picture (HEVC or AV1), or a grid, identity or overlay whose every source (its "dimg"
// references, one at least) exists and is such a picture or derivation in turn, none reached again through
// itself. Read from the boxes alone, before any decoder sees the file; false for boxes that do not read.
// libheif aborts on a derivation whose source it does not hold.
bool mainPictureIsWhole(QByteArrayView file);

}  // namespace platform::media::heic
