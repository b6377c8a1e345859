#include "support/HeicWriter.h"

#include <libheif/heif.h>
#include <QtEndian>
#include <cstring>

namespace orvotest {

namespace {

heif_error append(heif_context *, const void *data, size_t size, void *userdata) {
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

}  // namespace

bool HeicWriter::available() {
    return heif_have_encoder_for_format(heif_compression_HEVC);
}

QByteArray HeicWriter::encode(const QImage &image, int thumbnailSide) {
    if (!available() || image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *picture = nullptr;
    QByteArray out;
    bool ok =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &picture)
                .code == heif_error_Ok &&
        heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
            heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), rgb.width() * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_writer writer{1, append};
        heif_image_handle *primary = nullptr;
        ok = heif_context_encode_image(context, picture, encoder, nullptr, &primary).code == heif_error_Ok;
        if (ok && thumbnailSide > 0)
            ok = heif_context_encode_thumbnail(context, picture, primary, encoder, nullptr, thumbnailSide,
                                               nullptr)
                     .code == heif_error_Ok;
        if (primary) heif_image_handle_release(primary);
        ok = ok && heif_context_write(context, &writer, &out).code == heif_error_Ok;
    }
    if (picture) heif_image_release(picture);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok ? out : QByteArray();
}

QByteArray HeicWriter::encodeClaimingGrid(QSize declared, QSize grid) {
    QImage picture(declared, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray heic = encode(picture);
    // The grid's description sits in the one "idat" box: version, flags (0: 16-bit sides), rows - 1,
    // columns - 1, output width, output height.
    const qsizetype box = heic.indexOf("idat") - 4;
    if (box < 0 || qFromBigEndian<quint32>(heic.constData() + box) != 16 || heic.at(box + 9) != 0) return {};
    qToBigEndian(quint16(grid.width()), heic.data() + box + 12);
    qToBigEndian(quint16(grid.height()), heic.data() + box + 14);
    return heic;
}

}  // namespace orvotest
