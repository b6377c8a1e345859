#include "platform/media/heic/decoder/LibheifDecoder.h"

#include "platform/media/heic/DecoderBounds.h"

#include <libheif/heif.h>
#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <memory>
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

Handle primaryOf(heif_context *context, std::string &why) {
    heif_image_handle *handle = nullptr;
    const heif_error error = heif_context_get_primary_image_handle(context, &handle);
    if (error.code == heif_error_Ok) return Handle(handle);
    why = "libheif finds no main picture in it: " + said(error);
    return {};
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

// This libheif bounds a decode by its one size limit two ways: a grid's (or an overlay's) canvas is refused
// at or above it on a side, as made from its own box; and the pixels one decode makes, the colour's and its
// alpha's alike (a derived picture charged at its canvas's size, its tiles not again), may add up to the
// limit's square and no more. The limit holds both within what the item declares: its longer side, and its
// area for the colour and for an alpha, each padded to the coding blocks a coded picture is made of. The
// app refuses a grid whose box gives a larger picture than the item declares before a decoder sees it, and
// a decode holds no more memory than its data limit gives it.
void limitToDeclaredSides(heif_context *context, const heif_image_handle *handle) {
    constexpr qint64 kLargestCodingBlock = 64;
    const qint64 width = heif_image_handle_get_ispe_width(handle);
    const qint64 height = heif_image_handle_get_ispe_height(handle);
    const qint64 pictures = heif_image_handle_has_alpha_channel(handle) ? 2 : 1;
    const qint64 pixels = pictures * (width + kLargestCodingBlock) * (height + kLargestCodingBlock);
    const qint64 side = std::max(width, height) + kLargestCodingBlock + 1;
    const qint64 square = qint64(std::ceil(std::sqrt(double(pixels)))) + 1;
    heif_context_set_maximum_image_size_limit(context,
                                              int(std::min<qint64>(std::max(side, square), INT32_MAX)));
}

// Why libheif refused a decode, in one line: what it reports, or what it was behind that.
std::string refusalOf(const heif_error &error, bool memoryRefused) {
    if (memoryRefused || (error.code == heif_error_Memory_allocation_error &&
                          error.subcode != heif_suberror_Security_limit_exceeded))
        return LibheifDecoder::kOutOfMemory;
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return "it holds a larger picture: " + said(error);
    return "libheif refused it: " + said(error);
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
    Handle primary = primaryOf(context.get(), refusal);
    if (!primary) return {};
    const QSize picture = sizeOf(primary.get());
    const QSize decoded = sizeOf(coveringThumbnail(std::move(primary), fill).get());
    if (picture.isEmpty() || decoded.isEmpty()) refusal = "libheif reads no size of its main picture";
    return {picture, decoded};
}

LibheifDecoder::Decoded LibheifDecoder::decode(const QByteArray &data, QSize fill, int maxSide) {
    Decoded refused;
    const Context context = readFrom(data, refused.refusal);
    if (!context) return refused;
    Handle primary = primaryOf(context.get(), refused.refusal);
    if (!primary) return refused;
    const Handle handle = coveringThumbnail(std::move(primary), fill);
    const QSize declared = sizeOf(handle.get());
    if (declared.isEmpty() || qint64(declared.width()) * declared.height() > qint64(maxSide) * maxSide)
        return {{}, declared, "it is larger than the app's cap"};
    limitToDeclaredSides(context.get(), handle.get());
    heif_context_set_max_decoding_threads(context.get(), heic::bounds::kDecodingThreads);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image *decoded = nullptr;
    const quint64 refusedBefore = refusedAllocations.load(std::memory_order_relaxed);
    const heif_error error =
        heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok)
        return {{},
                declared,
                refusalOf(error, refusedAllocations.load(std::memory_order_relaxed) != refusedBefore)};
    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(decoded, heif_channel_interleaved, &stride);
    const QSize size(heif_image_get_width(decoded, heif_channel_interleaved),
                     heif_image_get_height(decoded, heif_channel_interleaved));
    if (!pixels || size.isEmpty() || size != declared) {
        heif_image_release(decoded);
        return {{}, declared, pixels ? "its coded picture has another size" : "libheif made no pixels of it"};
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
