#pragma once

#include "platform/ui/Image.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

namespace platform::media {

// Pictures from their bytes: JPEG, PNG, GIF and TIFF through Qt's readers, HEIC through the HEIF decoder.
// A picture keeps the orientation its file gives, as the camera stored it. Each format's facts (the work
// its reader is held to, its size, its share, where and how it is decoded) live in that format's own home
// (formats/PictureFormat.h); the decoder tells the format and asks its home.
//
// The format is told by the bytes' own signature, and only these formats are read: bytes of any other
// kind fail with a log line before a reader is made, so none of Qt's other readers (vector pictures,
// compressed ones among them) ever sees outside bytes. A JPEG with more scans than cameras and encoders
// write fails the same way, before decoding: each scan is one more pass over the whole picture. So does a
// TIFF whose JPEG strips (or tiles) overlap or have that many scans: a reader decodes shared bytes once for
// each strip that names them; and one whose strip (or tile) table names more strips than its size gives,
// as a reader reads the whole table with the header, for its size too (TiffFormat.h). So does a GIF whose
// screen is far larger than what its frames draw: the reader holds the whole screen from the first frame.
//
// No decode holds more than kMaxPixels of a picture, whatever its format: the picture's size is read from
// its header first, and a decode that would hold more (or one whose header tells no size) fails with a log
// line, before any pixel is held, and a reader that builds a larger bitmap than the header told (a GIF's
// screen) is held to the cap as well. Most readers hold the whole picture, so for them the cap bounds the
// picture's own pixels: a progressive JPEG's, a PNG's, a TIFF's, a GIF's, a HEIC's, and any picture's
// decoded whole. A JPEG of one scan decoded for a smaller size is read at the eighths of it that cover that
// size, a row of blocks at a time: the cap bounds the size it is read at (a 200-megapixel phone photo is
// read at an eighth for a grid cell, 3 megapixels), and its own pixels, each block of which the reader still
// reads, are held to kMaxScaledPixels for the time that takes. libheif bounds sides, not areas, and may
// build a grid larger than the picture declares: a HEIC picture is decoded only within the square of the
// cap (8192 a side) and within its own declared sides, whatever its grid says. The decodes
// in flight on all threads together stay within a memory budget that each takes before it starts
// (DecodeBudget.h), its share what its reader will hold: the bitmap in the format Qt tells from the header
// (a 16-bit picture two bytes a sample, a floating-point one four), what making it small holds (a JPEG's
// through Qt's scaler, with the copy it first makes of a bitmap in a format it does not scale as it is;
// any other's a band of rows at a time: PictureScaler.h), a progressive JPEG's coefficients, a
// TIFF's strip table and one strip, a GIF's screen; a HEIC picture heifBytesPerPixel(). A decode whose share
// is larger than the whole budget fails with a log line before any pixel is held: it would hold every
// other decode for as long as it runs (a progressive JPEG of full colour near the cap, asked for whole; the
// same picture for a small cell is decoded at an eighth, within it).
class ImageDecoder {
public:
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
    // A phone's 200-megapixel photo and a 30000 x 4000 panorama, read small.
    static constexpr qint64 kMaxScaledPixels = 4 * kMaxPixels;
    // What libheif holds for each pixel of a HEIC decode at its peak, as the picture's boxes declare its
    // coding (heic/HeifBoxes.h: decodeShare): the picture it builds, a plane a channel at one byte a sample
    // or two past 8 bits, and the interleaved 8-bit copy it hands over (past 8 bits with a third, 8-bit
    // planar step between). 8 bits: 3 + 3; deeper: 6 + 3 + 3; alpha adds its plane to each. Measured over
    // the decoder's matrix (bench/heic_room_bench.cpp, DecoderBounds.h): at the cap 6.5 to 6.8 bytes a pixel
    // for 8 bits, 8.6 with alpha, 12.7 deeper, 16.7 to 17.3 deeper with alpha, the room beside included.
    static constexpr qint64 kHeifBytesPerPixel = 6;
    static constexpr qint64 kHeifAlphaBytesPerPixel = 2;
    static constexpr qint64 kHeifDeepBytesPerPixel = 12;
    static constexpr qint64 kHeifDeepAlphaBytesPerPixel = 4;
    static constexpr qint64 heifBytesPerPixel(int bitDepth, bool alpha) {
        return bitDepth > 8 ? kHeifDeepBytesPerPixel + (alpha ? kHeifDeepAlphaBytesPerPixel : 0)
                            : kHeifBytesPerPixel + (alpha ? kHeifAlphaBytesPerPixel : 0);
    }
    // A GIF's screen may be larger than what its frames draw (each counted within it) by this much, and
    // any screen up to a megapixel.
    static constexpr qint64 kMostGifScreenPerDrawnPixel = 16;
    static constexpr qint64 kAnyGifScreenPixels = 1024 * 1024;
    // The largest picture file read: a camera's largest pictures take a fraction of it.
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
    // Cameras and encoders write a dozen scans or so; hardened decoders stop at this many.
    static constexpr int kMaxJpegScans = 100;

    enum class Format { None, Jpeg, Png, Gif, Tiff, Heic };
    // The format the bytes' signature gives; None for every other kind.
    static Format formatOf(QByteArrayView head);

    // The cap in force: kMaxPixels unless lowered. A fuzz target lowers it so that an allocation limit
    // just above it turns any picture held past the cap into a finding.
    static qint64 maxPixels();
    static void lowerMaxPixels(qint64 pixels);
    // kMaxScaledPixels, lowered with the cap.
    static qint64 maxScaledPixels();
    // The longest side a square picture within the cap has.
    static int maxSide();

    // Whether a picture of this size may be decoded; a refusal says so in the log.
    static bool allowsPixels(QSize size);

    // Bytes that start like a HEIF file (an "ftyp" box of a HEIC brand).
    static bool isHeif(const QByteArray &head);

    // Null when the bytes are no picture we read or the picture is too large (a file: or larger than
    // kMaxFileBytes). With a `fill` size (as the picture is seen), the picture comes at least that large
    // where it is, and no larger than needed: a JPEG is decoded at the eighths that cover it, a HEIC's
    // stored thumbnail may serve, and any other picture is made small once decoded.
    static Image decode(const QByteArray &data, QSize fill = {});
    static Image decodeFile(const QString &path, QSize fill = {});
    // The bytes decode(data, fill) takes from the decode budget, told from the header; 0 for bytes it
    // refuses.
    static qint64 shareOf(const QByteArray &data, QSize fill = {});
    // Whether decode(data, fill) hands back the whole picture: without a `fill`, or a HEIC none of whose
    // stored thumbnails covers it. Two such decodes of the same bytes give the same picture.
    static bool decodesWhole(const QByteArray &data, QSize fill);

    struct Frame {
        Image image;
        int delayMs = 0;  // 0 when the file gives none
    };
    // The frames of a GIF in turn, read until they would take more than `maxBytes` (those read by then
    // stay); a still picture of any format taken gives one frame, none for bytes that are no picture.
    static std::vector<Frame> decodeFrames(const QByteArray &data, qint64 maxBytes);

    // The size as the picture is seen (sideways orientations swap the sides), read from the header;
    // 0 x 0 when unreadable.
    static QSize pixelSize(const QByteArray &data);
    static QSize pixelSizeOfFile(const QString &path);

    // The orientation the file gives, read from its header without decoding a pixel; Up for bytes that
    // give none and for HEIC, which the decoder hands back upright.
    static Image::Orientation orientationOf(const QByteArray &data);
};

}  // namespace platform::media
