#include "platform/media/heic/decoder/LibheifDecoder.h"

#include "platform/media/heic/DecoderBounds.h"

#include <libheif/heif.h>
#include <pthread.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform::media {

namespace {

struct ContextFree {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// The context reads `data` in place: the bytes outlive it, and it outlives every handle.
Context readFrom(const QByteArray &data) {
    Context context(heif_context_alloc());
    if (!context || data.isEmpty() ||
        heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()),
                                                   nullptr)
                .code != heif_error_Ok)
        return {};
    return context;
}

Handle primaryOf(heif_context *context) {
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok) return {};
    return Handle(handle);
}

qint64 areaOf(const heif_image_handle *handle) {
    return qint64(heif_image_handle_get_width(handle)) * heif_image_handle_get_height(handle);
}

// The smallest stored thumbnail that still covers `fill` and is smaller than the picture, else the picture.
Handle coveringThumbnail(Handle primary, QSize fill) {
    if (!fill.isValid() || fill.isEmpty()) return primary;
    const int count = heif_image_handle_get_number_of_thumbnails(primary.get());
    std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
    heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary.get(), id, &thumbnail).code != heif_error_Ok) continue;
        Handle candidate(thumbnail);
        const int width = heif_image_handle_get_width(candidate.get());
        const int height = heif_image_handle_get_height(candidate.get());
        if (width < fill.width() || height < fill.height() ||
            areaOf(candidate.get()) >= areaOf(primary.get()))
            continue;
        if (!best || areaOf(candidate.get()) < areaOf(best.get())) best = std::move(candidate);
    }
    return best ? std::move(best) : std::move(primary);
}

// libheif makes a grid (or an overlay's canvas) at the size its own box gives, and a coded picture at the
// size its stream gives. Its limit, one for both sides, holds them within the longer side the item declares
// (plus the coding blocks a coded picture is padded to), before a pixel is held: a panorama's long side is
// its own; it refuses a side at or above the limit. The app refuses a grid whose box gives a larger picture
// than the item declares before a decoder sees it, and a decode holds no more memory than its share.
void limitToDeclaredSides(heif_context *context, const heif_image_handle *handle) {
    constexpr int kLargestCodingBlock = 64;
    const int declared =
        std::max(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle));
    heif_context_set_maximum_image_size_limit(context, declared + kLargestCodingBlock + 1);
}

QSize sizeOf(const heif_image_handle *handle) {
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

}  // namespace

bool LibheifDecoder::setUpProcess() {
    heif_init(nullptr);
    pthread_attr_t threads;
    if (pthread_attr_init(&threads) != 0) return false;
    const bool set = pthread_attr_setstacksize(&threads, size_t(heic::bounds::kThreadStackBytes)) == 0 &&
                     pthread_setattr_default_np(&threads) == 0;
    pthread_attr_destroy(&threads);
    return set;
}

HeifDecoder::Sizes LibheifDecoder::sizes(const QByteArray &data, QSize fill) {
    const Context context = readFrom(data);
    if (!context) return {};
    Handle primary = primaryOf(context.get());
    if (!primary) return {};
    const QSize picture = sizeOf(primary.get());
    return {picture, sizeOf(coveringThumbnail(std::move(primary), fill).get())};
}

LibheifDecoder::Decoded LibheifDecoder::decode(const QByteArray &data, QSize fill, int maxSide) {
    const Context context = readFrom(data);
    if (!context) return {};
    Handle primary = primaryOf(context.get());
    if (!primary) return {};
    const Handle handle = coveringThumbnail(std::move(primary), fill);
    const QSize declared = sizeOf(handle.get());
    if (declared.isEmpty() || qint64(declared.width()) * declared.height() > qint64(maxSide) * maxSide)
        return {{}, declared, "it is larger than the app's cap"};
    limitToDeclaredSides(context.get(), handle.get());
    heif_context_set_max_decoding_threads(context.get(), heic::bounds::kDecodingThreads);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok) {
        if (error.subcode == heif_suberror_Security_limit_exceeded)
            return {{}, declared, "it holds a larger picture"};
        if (error.code == heif_error_Memory_allocation_error) return {{}, declared, kOutOfMemory};
        return {{}, declared, {}};
    }
    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    if (!pixels || size.isEmpty() || size != declared) {
        heif_image_release(decoded);
        return {{}, declared, pixels ? "its coded picture has another size" : ""};
    }
    // The bitmap keeps libheif's plane, released with the last copy of the picture: no second copy.
    return {QImage(
                pixels, size.width(), size.height(), stride,
                alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888,
                [](void *image) { heif_image_release(static_cast<heif_image *>(image)); }, decoded),
            declared,
            {}};
}

}  // namespace platform::media
