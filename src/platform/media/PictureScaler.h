#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

namespace platform::media {

// Making a decoded picture small, and what that holds beside the bitmap.
//
// Qt's smooth scaler takes 32-bit RGB, 64-bit RGBX, floating-point RGBX and their premultiplied kinds as
// they are, and first copies a bitmap of any other format whole into the one of its channels' depth: a grey
// picture takes four bytes a pixel more for a small copy of it (five where the copy goes through one more
// of the bitmap), a 16-bit grey one eight (ten). scaledDown makes no such copy: it averages the bitmap down
// by a whole factor a band of rows at a time (a grey one read where it lies, any other band turned into the
// scaler's format first) and hands Qt's scaler only the small result.

// A bitmap's bytes, its rows padded to four bytes as QImage pads them; a format Qt does not tell (a GIF's)
// is one of four bytes a pixel, as its reader makes.
qint64 bitmapBytes(QSize size, QImage::Format format);

// What Qt's smooth scaler holds beside a bitmap of `decoded` in `format` to make it `scaled`: the scaled
// copy, and the whole copy first for a format it does not scale as it is (with the bitmap once more where
// the depth changes). Nothing for an empty `scaled`.
qint64 qtScalingBytes(QSize decoded, QSize scaled, QImage::Format format);

// `bitmap` scaled to `size` (smooth, the aspect as `size` gives it); the bitmap itself where `size` is not
// smaller on both sides.
QImage scaledDown(const QImage &bitmap, QSize size);

// What scaledDown holds beside a bitmap of `decoded` in `format` to make it `size`: a band turned into the
// scaler's format, the averaged bitmap and what Qt's scaler holds for it; Qt's own where it scales the
// format as it is. Nothing where no scaling is done.
qint64 scaledDownBytes(QSize decoded, QSize size, QImage::Format format);

}  // namespace platform::media
