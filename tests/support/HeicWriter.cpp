/*
 * Encodes a QImage as HEIC bytes with libheif's HEVC encoder and collects the written file in a
 * QByteArray. `encode` makes a context, an encoder and an image, copies the picture's rows into
 * the image's one plane in the layout that `HeicCoding` asks for, then codes the primary picture,
 * an optional thumbnail, and writes the file. `encodeClaimingGrid` calls `encode` and then
 * rewrites the grid description the encoder left in "idat", so that the grid's output size
 * disagrees with the size the file declares. Every handle `encode` makes is released whether a
 * step fails or not.
 */
#include "support/HeicWriter.h"

#include <libheif/heif.h>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace orvotest {

namespace {

// libheif's writer callback: appends each chunk to the QByteArray given as `userdata` (`encode`
// passes `&out`) and always reports success, so writing never stops early.
heif_error append(heif_context *, const void *data, size_t size, void *userdata) {
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

bool isGrey(const QImage &image) {
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

// Above 8 bits this picks the two-byte little-endian layouts that `copyRows` fills; alpha adds a
// fourth channel.
heif_chroma chromaOf(bool alpha, int bitDepth) {
    if (bitDepth > 8) return alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    return alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
}

// The picture's rows into libheif's interleaved plane: 8-bit samples as they are, deeper ones as the top bits
// of Qt's 16-bit samples, in little-endian words.
void copyRows(const QImage &image, bool alpha, int bitDepth, uint8_t *plane, int stride) {
    if (isGrey(image)) {
        const QImage rows = image.convertToFormat(QImage::Format_Grayscale16);
        for (int y = 0; y < rows.height(); ++y) {
            const auto *samples = reinterpret_cast<const quint16 *>(rows.constScanLine(y));
            uint8_t *row = plane + qsizetype(y) * stride;
            for (int x = 0; x < rows.width(); ++x) {
                // Grey samples are widened to 16 bits first, so shifting by 16 - bitDepth keeps
                // the top bits: a sample 0xABCD becomes 0xAB at 8 bits and 0x2AF at 10 bits.
                const quint16 sample = quint16(samples[x] >> (16 - bitDepth));
                if (bitDepth == 8)
                    row[x] = uint8_t(sample);
                else
                    qToLittleEndian(sample, row + x * 2);
            }
        }
        return;
    }
    const int channels = alpha ? 4 : 3;
    if (bitDepth == 8) {
        // These formats' rows are already in libheif's interleaved byte order, so each row is
        // copied whole; the copy goes row by row because the plane's stride can be wider than
        // width * channels.
        const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        for (int y = 0; y < rows.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, rows.constScanLine(y),
                        size_t(rows.width()) * channels);
        return;
    }
    // Both 64-bit formats hold four 16-bit samples a pixel, so samples are indexed x * 4 + c even
    // when only three channels are written, and the fourth is dropped.
    const QImage rows = image.convertToFormat(alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    for (int y = 0; y < rows.height(); ++y) {
        const auto *samples = reinterpret_cast<const quint16 *>(rows.constScanLine(y));
        uint8_t *row = plane + qsizetype(y) * stride;
        for (int x = 0; x < rows.width(); ++x)
            for (int c = 0; c < channels; ++c)
                qToLittleEndian(quint16(samples[x * 4 + c] >> (16 - bitDepth)), row + (x * channels + c) * 2);
    }
}

// Passes the sampling as text, such as "420"; an encoder that refuses the parameter makes `encode`
// fail.
bool sampleChroma(heif_encoder *encoder, int chroma) {
    const QByteArray value = QByteArray::number(chroma);
    return heif_encoder_set_parameter(encoder, "chroma", value.constData()).code == heif_error_Ok;
}

// x265's quickest preset, on the calling thread alone.
bool codeQuickly(heif_encoder *encoder) {
    const std::pair<const char *, const char *> settings[] = {
        {"preset", "ultrafast"}, {"x265:pools", "none"}, {"x265:frame-threads", "1"}};
    // `all_of` stops at the first setting the encoder refuses, and `encode` then returns empty.
    return std::all_of(std::begin(settings), std::end(settings), [&](const auto &setting) {
        return heif_encoder_set_parameter(encoder, setting.first, setting.second).code == heif_error_Ok;
    });
}

}  // namespace

bool HeicWriter::available() {
    return heif_have_encoder_for_format(heif_compression_HEVC);
}

QByteArray HeicWriter::encode(const QImage &image, int thumbnailSide, HeicCoding coding) {
    if (!available() || image.isNull()) return {};
    const bool grey = isGrey(image);
    const bool alpha = image.hasAlphaChannel();
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *picture = nullptr;
    const heif_channel channel = grey ? heif_channel_Y : heif_channel_interleaved;
    QByteArray out;
    // The steps chain with &&, so the first failure skips the rest; whatever handles were made
    // before it are still released below.
    bool ok =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(image.width(), image.height(),
                          grey ? heif_colorspace_monochrome : heif_colorspace_RGB,
                          grey ? heif_chroma_monochrome : chromaOf(alpha, coding.bitDepth), &picture)
                .code == heif_error_Ok &&
        heif_image_add_plane(picture, channel, image.width(), image.height(), coding.bitDepth).code ==
            heif_error_Ok &&
        sampleChroma(encoder, coding.chroma) && (!coding.quickest || codeQuickly(encoder));
    if (ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(picture, channel, &stride);
        copyRows(image, alpha, coding.bitDepth, plane, stride);
        // Every picture is coded at the same lossy quality, 90.
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_writer writer{1, append};
        heif_image_handle *primary = nullptr;
        ok = heif_context_encode_image(context, picture, encoder, nullptr, &primary).code == heif_error_Ok;
        // The thumbnail is coded from the same picture with the same encoder and linked to the
        // primary handle; `thumbnailSide` sets its longer side.
        if (ok && thumbnailSide > 0)
            ok = heif_context_encode_thumbnail(context, picture, primary, encoder, nullptr, thumbnailSide,
                                               nullptr)
                     .code == heif_error_Ok;
        // The primary handle is released whether or not the thumbnail step succeeded, before the
        // file is written.
        if (primary) heif_image_handle_release(primary);
        ok = ok && heif_context_write(context, &writer, &out).code == heif_error_Ok;
    }
    if (picture) heif_image_release(picture);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    // Any failure returns empty, even when `out` has already received some bytes.
    return ok ? out : QByteArray();
}

QByteArray HeicWriter::encodeClaimingGrid(QSize declared, QSize grid) {
    QImage picture(declared, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // Default coding; a grid is expected only because of the declared sides, and when there is
    // none the check below returns empty.
    QByteArray heic = encode(picture);
    // The grid's description sits in the one "idat" box: version, flags (0: 16-bit sides), rows - 1,
    // columns - 1, output width, output height.
    const qsizetype box = heic.indexOf("idat") - 4;
    // A 16-byte box is an 8-byte header plus an 8-byte description with 16-bit sides; the byte at
    // box + 9 is the flags, and it must be 0 for the sides to be 16 bits.
    if (box < 0 || qFromBigEndian<quint32>(heic.constData() + box) != 16 || heic.at(box + 9) != 0) return {};
    // Overwrites the output width at box + 12 and the height at box + 14, leaving the rows and
    // columns as the encoder wrote them.
    qToBigEndian(quint16(grid.width()), heic.data() + box + 12);
    qToBigEndian(quint16(grid.height()), heic.data() + box + 14);
    return heic;
}

}  // namespace orvotest
