/*
 * Reads HEIC bytes with libheif. Both the size query and the decode open a fresh context on the
 * caller's bytes and take the primary picture's handle through primary(). Every libheif object is
 * released by a unique_ptr deleter. decode asks libheif for interleaved RGB, or RGBA when the
 * picture has alpha, and copies that plane out as a QImage of the matching format.
 */
#include "platform/media/codecs/LibheifDecoder.h"

#include <libheif/heif.h>
#include <memory>

namespace platform::media {

namespace {

struct ContextFree {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image *image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// The primary picture's handle; the context must outlive it and reads `data` in place.
Handle primary(const QByteArray &data, Context &context) {
    // The caller's context is replaced before any check, so a failed read leaves no earlier
    // context behind. Empty data gives no handle rather than asking libheif to read nothing.
    context.reset(heif_context_alloc());
    if (!context || data.isEmpty()) return {};
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok) return {};
    return Handle(handle);
}

}  // namespace

QSize LibheifDecoder::pixelSize(const QByteArray &data) const {
    // Declared before the handle so it is destroyed after it, as primary() requires.
    Context context;
    const Handle handle = primary(data, context);
    if (!handle) return {};
    // The stored primary picture's width and height, found without decoding any pixels; an empty
    // size on any failure.
    return {heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())};
}

QImage LibheifDecoder::decode(const QByteArray &data) const {
    Context context;
    const Handle handle = primary(data, context);
    if (!handle) return {};
    // Alpha chooses both libheif's chroma layout and the QImage format below: RGBA goes with
    // Format_RGBA8888, and RGB with Format_RGB888.
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);
    int stride = 0;
    // libheif's stride is handed to QImage as it is, since a row may carry padding beyond its
    // pixels.
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) return {};
    // The plane belongs to libheif's image: copy before it is released.
    return QImage(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
        .copy();
}

}  // namespace platform::media
