#pragma once

#include <QByteArrayView>
#include <QSize>
#include <optional>

class QIODevice;

namespace platform::media::heic {

// What a HEIF file's own boxes declare, read in the app before any decoder sees the file, so that a
// decoder's answers are held to it. Boxes that do not read declare nothing, nor does a meta box past the
// first 64 top-level boxes or larger than 4 MiB (a phone's is a few kilobytes).

// Whether the boxes describe a main picture that the decoder can make as they declare it: the primary item
// exists and is a coded picture (HEVC or AV1), or a grid, identity or overlay whose every source (its "dimg"
// references, one at least) exists and is such a picture or derivation in turn, none reached again through
// itself; and every grid among them has one source a tile, and a description (in the file's bytes) of a
// picture no larger on either side than its "ispe" declares. libheif aborts on a derivation whose source it
// does not hold, and builds a grid at its description's size whatever the file declares.
bool mainPictureIsWhole(QByteArrayView file);

// The primary picture's size as it is seen: its "ispe", sides swapped by each quarter or three-quarter turn
// ("irot") it has. None without an ispe, or with a side of 0. Any crop ("clap") is not applied: what a
// decoder makes is no larger. (A grid's ispe is the size of the picture the grid builds.)
std::optional<QSize> declaredSize(QByteArrayView file);

// The same, read from a device that can seek: only the top-level boxes' headers and the meta box are read,
// the rest (the coded pictures) passed over. The device is left where it was.
std::optional<QSize> declaredSize(QIODevice &file);

}  // namespace platform::media::heic
