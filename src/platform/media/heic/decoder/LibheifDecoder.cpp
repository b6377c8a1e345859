#include "platform/media/heic/decoder/LibheifDecoder.h"

#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeifBoxes.h"

#include <libheif/heif.h>
#include <pthread.h>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace platform::media {

namespace {

// Allocations the data limit refused, since the process started.
std::atomic<quint64> refusedAllocations = 0;

struct ContextFree {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// libheif's own words for an error, in one line.
std::string said(const heif_error &error) {
    std::string message = error.message ? error.message : "";
    // Some of its messages end with a line break of their own.
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return message.empty() ? "no reason given" : message;
}

// The context reads `data` in place: the bytes outlive it, and it outlives every handle. Null, with `why`,
// when libheif does not read it.
Context readFrom(const QByteArray &data, std::string &why) {
    Context context(heif_context_alloc());
    if (!context) {
        why = LibheifDecoder::kOutOfMemory;
        return {};
    }
    const heif_error error = heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                                        size_t(data.size()), nullptr);
    if (error.code == heif_error_Ok) return context;
    why = "libheif does not read it: " + said(error);
    return {};
}

// A picture of the file and its item.
struct Picture {
    Handle handle;
    heif_item_id id;
};

std::optional<Picture> primaryOf(heif_context *context, std::string &why) {
    heif_item_id id = 0;
    heif_image_handle *handle = nullptr;
    heif_error error = heif_context_get_primary_image_ID(context, &id);
    if (error.code == heif_error_Ok) error = heif_context_get_primary_image_handle(context, &handle);
    if (error.code == heif_error_Ok) return Picture{Handle(handle), id};
    why = "libheif finds no main picture in it: " + said(error);
    return std::nullopt;
}

qint64 areaOf(const heif_image_handle *handle) {
    return qint64(heif_image_handle_get_width(handle)) * heif_image_handle_get_height(handle);
}

// The smallest stored thumbnail that still covers `fill` and is smaller than the picture, else the picture.
Picture coveringThumbnail(Picture primary, QSize fill) {
    if (!fill.isValid() || fill.isEmpty()) return primary;
    const int count = heif_image_handle_get_number_of_thumbnails(primary.handle.get());
    std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
    heif_image_handle_get_list_of_thumbnail_IDs(primary.handle.get(), ids.data(), count);
    std::optional<Picture> best;
    for (const heif_item_id id : ids) {
        heif_image_handle *thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary.handle.get(), id, &thumbnail).code != heif_error_Ok)
            continue;
        Picture candidate{Handle(thumbnail), id};
        const int width = heif_image_handle_get_width(candidate.handle.get());
        const int height = heif_image_handle_get_height(candidate.handle.get());
        if (width < fill.width() || height < fill.height() ||
            areaOf(candidate.handle.get()) >= areaOf(primary.handle.get()))
            continue;
        if (!best || areaOf(candidate.handle.get()) < areaOf(best->handle.get())) best = std::move(candidate);
    }
    return best ? std::move(*best) : std::move(primary);
}

// What libheif makes of the picture as its boxes lay it out; where they do not read as a whole, its own
// declared sides alone, libheif judging the rest.
heic::Extent extentOf(const QByteArray &data, const Picture &picture) {
    if (const std::optional<heic::Extent> extent = heic::declaredExtent(data, picture.id)) return *extent;
    const heif_image_handle *handle = picture.handle.get();
    return {std::max(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle)), 0};
}

// Why libheif refused a decode, in one line: what it reports, or what it was behind that. Its size limit
// holds what the boxes lay out, so a picture that passes it is larger than they declare.
std::string refusalOf(const heif_error &error, bool memoryRefused) {
    if (memoryRefused || (error.code == heif_error_Memory_allocation_error &&
                          error.subcode != heif_suberror_Security_limit_exceeded))
        return LibheifDecoder::kOutOfMemory;
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return "it holds a larger picture than its boxes declare: " + said(error);
    return "libheif refused it: " + said(error);
}

bool has(const QList<heic::Transform> &transforms, heic::Transform::Kind kind) {
    return std::any_of(transforms.cbegin(), transforms.cend(),
                       [kind](const heic::Transform &transform) { return transform.kind == kind; });
}

// Whether libheif can apply the transforms to the picture: it mirrors pictures of 8 bits only.
bool libheifTransforms(const heif_image_handle *handle, const QList<heic::Transform> &transforms) {
    return !has(transforms, heic::Transform::Mirror) ||
           (heif_image_handle_get_luma_bits_per_pixel(handle) == 8 &&
            heif_image_handle_get_chroma_bits_per_pixel(handle) == 8);
}

// The picture decoded as stored, turned and mirrored as it is seen. A half turn and a mirror move its
// pixels in place; a quarter turn makes it anew, holding its pixels twice (6 bytes a pixel) until the stored
// one goes, after libheif let go of its own and within a deep picture's share of 12: a 10-bit 8000 x 6000
// picture turned and mirrored needed 44 MB beyond its share of 549 MB, as deep pictures libheif turns do
// (bench/heic_room_bench.cpp, the optimized build).
QImage transformed(QImage image, const QList<heic::Transform> &transforms) {
    for (const heic::Transform &transform : transforms) {
        if (transform.kind == heic::Transform::Mirror)
            image = std::move(image).mirrored(transform.value == 1, transform.value == 0);
        else if (transform.value == 2)
            image = std::move(image).mirrored(true, true);
        else if (transform.value != 0)
            image = image.transformed(QTransform().rotate(-90.0 * transform.value));
    }
    return image;
}

QSize sizeOf(const heif_image_handle *handle) {
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

}  // namespace

void LibheifDecoder::noteRefusedAllocation() {
    refusedAllocations.fetch_add(1, std::memory_order_relaxed);
}

bool LibheifDecoder::setUpProcess() {
    heif_init(nullptr);
    pthread_attr_t threads;
    if (pthread_attr_init(&threads) != 0) return false;
    const bool set = pthread_attr_setstacksize(&threads, size_t(heic::bounds::kThreadStackBytes)) == 0 &&
                     pthread_setattr_default_np(&threads) == 0;
    pthread_attr_destroy(&threads);
    return set;
}

HeifDecoder::Sizes LibheifDecoder::sizes(const QByteArray &data, QSize fill, std::string &refusal) {
    const Context context = readFrom(data, refusal);
    if (!context) return {};
    std::optional<Picture> primary = primaryOf(context.get(), refusal);
    if (!primary) return {};
    const QSize picture = sizeOf(primary->handle.get());
    const QSize decoded = sizeOf(coveringThumbnail(std::move(*primary), fill).handle.get());
    if (picture.isEmpty() || decoded.isEmpty()) refusal = "libheif reads no size of its main picture";
    return {picture, decoded};
}

LibheifDecoder::Decoded LibheifDecoder::decode(const QByteArray &data, QSize fill, int maxSide) {
    Decoded refused;
    const Context context = readFrom(data, refused.refusal);
    if (!context) return refused;
    std::optional<Picture> primary = primaryOf(context.get(), refused.refusal);
    if (!primary) return refused;
    const Picture picture = coveringThumbnail(std::move(*primary), fill);
    const heif_image_handle *handle = picture.handle.get();
    const QSize declared = sizeOf(handle);
    if (declared.isEmpty()) return {{}, declared, "libheif reads no size of it"};
    if (qint64(declared.width()) * declared.height() > qint64(maxSide) * maxSide)
        return {{}, declared, "it is larger than the app's cap"};
    const heic::Extent extent = extentOf(data, picture);
    // Transforms the boxes do not say are libheif's to apply as far as it can.
    const QList<heic::Transform> transforms =
        heic::declaredTransforms(data, picture.id).value_or(QList<heic::Transform>());
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    // libheif turns and mirrors an alpha picture whatever it is asked, and a crop here would have to be
    // made as libheif makes it.
    const bool ownTransforms = !libheifTransforms(handle, transforms);
    if (ownTransforms && (alpha || has(transforms, heic::Transform::Crop)))
        return {{}, declared, kUnmirrored};
    heif_context_set_maximum_image_size_limit(
        context.get(), heic::bounds::libheifSizeLimit(extent.longestSide, extent.derivedPixels));
    heif_context_set_max_decoding_threads(context.get(), heic::bounds::kDecodingThreads);
    const std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options *)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options) return {{}, declared, kOutOfMemory};
    options->ignore_transformations = ownTransforms;
    heif_image *decoded = nullptr;
    const quint64 refusedBefore = refusedAllocations.load(std::memory_order_relaxed);
    const heif_error error =
        heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (error.code != heif_error_Ok)
        return {{},
                declared,
                refusalOf(error, refusedAllocations.load(std::memory_order_relaxed) != refusedBefore)};
    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    if (!pixels || size.isEmpty()) {
        heif_image_release(decoded);
        return {{}, declared, "libheif made no pixels of it"};
    }
    // The bitmap keeps libheif's plane, released with the last copy of the picture: no second copy.
    QImage image(
        pixels, size.width(), size.height(), stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888,
        [](void *plane) { heif_image_release(static_cast<heif_image *>(plane)); }, decoded);
    if (ownTransforms) image = transformed(std::move(image), transforms);
    if (image.size() != declared) return {{}, declared, "its coded picture has another size"};
    return {std::move(image), declared, {}};
}

}  // namespace platform::media
