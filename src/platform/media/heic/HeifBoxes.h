#pragma once

#include <QByteArrayView>
#include <QList>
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

// How the main picture is coded, as its boxes declare it: the deepest bit depth that its own properties or
// its first source's give ("hvcC", "pixi"), 8 where none does, and whether another item is its auxiliary
// picture ("auxl"), as its alpha is. None when the boxes do not read.
struct Coding {
    int bitDepth = 8;
    bool alpha = false;
};
std::optional<Coding> declaredCoding(QByteArrayView file);

// The tiles the main picture is pasted of, as its boxes declare them: a grid's sources, 1 for any other
// picture or where the boxes do not read. What it costs to decode beside its pixels (DecoderBounds.h:
// processorNeed).
int declaredTiles(QByteArrayView file);

// What a decode of `decoded` pixels of this file (the main picture or a stored thumbnail) holds in libheif,
// from its declared coding (ImageDecoder::kHeifBytesPerPixel and what follows it); a file whose coding
// does not read is charged as the deepest with alpha. The decoder's data limit holds it to that.
qint64 decodeShare(QByteArrayView file, QSize decoded);

// The same, read from a device that can seek: only the top-level boxes' headers and the meta box are read,
// the rest (the coded pictures) passed over. The device is left where it was.
std::optional<QSize> declaredSize(QIODevice &file);

// What libheif makes when it decodes `item` (the main picture or a stored thumbnail) and its alpha (an item
// whose "auxl" names it), as their boxes lay them out: the longest side among those pictures and every
// picture each is pasted of, and the pixels of each derived picture (a grid, identity or overlay) with those
// of every source pasted into it, counted as often as it is pasted (a grid's tiles: columns x tile width by
// rows x tile height, however far they hang past its picture). None when the boxes do not read, or a
// picture among them declares no size ("ispe") or reaches itself. libheif's size limit follows it
// (DecoderBounds.h: libheifSizeLimit).
struct Extent {
    qint64 longestSide = 0;
    qint64 derivedPixels = 0;
};
std::optional<Extent> declaredExtent(QByteArrayView file, quint32 item);

// What libheif does to `item` as it is seen, in the order of its properties: a crop ("clap"), a turn of
// `value` quarter turns anticlockwise ("irot"), a mirror ("imir") on the axis `value` (as libheif reads it,
// 0 swaps top and bottom, 1 left and right). None when the boxes do not read.
struct Transform {
    enum Kind { Crop, Turn, Mirror } kind;
    int value = 0;
    bool operator==(const Transform &) const = default;
};
std::optional<QList<Transform>> declaredTransforms(QByteArrayView file, quint32 item);

}  // namespace platform::media::heic
