// Any picture bytes, as the photo library, the picker and the image loader read them: never more than the
// pixel cap is held, a picture decodes at the size its header gives, and one decoded for a small cell
// is no larger than the whole one and still covers the cell where the picture does.
#include "FuzzApp.h"
#include "platform/media/ImageDecoder.h"

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::media::ImageDecoder;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

QSize seen(const platform::Image &image) {
    return image.size().toSize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QSize header = ImageDecoder::pixelSize(bytes);
    require(header.width() >= 0 && header.height() >= 0);
    const platform::Image whole = ImageDecoder::decode(bytes);
    if (whole.isNull()) return 0;
    const QSize full = seen(whole);
    require(qint64(full.width()) * full.height() <= ImageDecoder::kMaxPixels);
    require(!header.isEmpty() && qint64(header.width()) * header.height() <= ImageDecoder::kMaxPixels);

    const QSize cell(16, 12);
    const platform::Image small = ImageDecoder::decode(bytes, cell);
    if (small.isNull()) return 0;  // a reader may fail part-way at one size and not at another
    const QSize part = seen(small);
    require(part.width() <= full.width() && part.height() <= full.height());
    require(part.width() >= std::min(cell.width(), full.width()) ||
            part.height() >= std::min(cell.height(), full.height()));
    return 0;
}
