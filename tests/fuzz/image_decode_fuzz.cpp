// Any picture bytes, as the photo library, the picker and the image loader read them: never more than the
// pixel cap is held, a picture decodes at the size its header gives, and one decoded for a small cell
// is no larger than the whole one and still covers the cell where the picture does; read small, a JPEG of
// one scan past the cap (up to four times it) is read at an eighth, within it.
//
// Under libFuzzer the cap is lowered to a megapixel and any one allocation larger than the largest
// picture that cap allows (16 bytes a pixel, Qt's widest format) ends the run as a finding, so a decoder
// that holds pixels past the cap, even briefly, is caught. So does an input that takes longer than a few
// seconds: a picture within the cap decodes in well under one, while a JPEG of thousands of scans or a
// vector picture of nested copies holds the screen for minutes.
//
// HEIC pictures take the app's own path: libheif runs in the app's decoder processes, whose memory each
// decode's share holds, so the allocation limit here holds the formats decoded in this process. A HEIC on
// which libheif aborts or hangs costs its picture there and is no finding: the decoder's own time limits
// here end it well within the time an input has (an input asks a decoder four times at most: two sizes,
// two decodes). One that this process mishandles (the pixels it maps back) still is, as is a decode in
// this process that outlasts the time limit below.
//
// Every input is also read as the app reads a HEIC's boxes before any decoder sees it (heic/HeifBoxes.h),
// whatever its signature: a size it declares has two sides, and reading it from a device, past all but the
// boxes it needs, gives the same and leaves the device where it was. So it is as the decoder reads what
// libheif makes of its first items (a picture of some side) and does to them.
//
// With ORVO_FUZZ_APP_CAP set, the run keeps the app's own cap: the work of a decode grows with its
// pixels, and an input slow only at full size (a TIFF whose strips read one JPEG again and again) is a
// finding only there. The allocation limit follows the cap.
#include "FuzzApp.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/ProcessHeifDecoder.h"

#include <QBuffer>
#include <QSize>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using platform::media::ImageDecoder;

namespace {

constexpr qint64 kFuzzMaxPixels = 1 << 20;
constexpr qint64 kWidestPixelBytes = 16;
constexpr qint64 kMiB = 1024 * 1024;
constexpr int kSecondsPerInput = 10;
// A picture at the app's cap decodes in a few seconds under the sanitizers (twice here), more beside other
// runs: a third of a minute leaves room for that and none for a decode that reads its bytes over and over.
constexpr int kSecondsPerInputAtTheAppCap = 30;

void require(bool holds) {
    if (!holds) std::abort();
}

QSize seen(const platform::Image &image) {
    return image.size().toSize();
}

// The items whose making and transforms the decoder's reading is asked: a grid and its first tiles, an alpha
// and a thumbnail in a small file.
constexpr quint32 kItemsRead = 8;

void readBoxes(const QByteArray &bytes) {
    namespace heic = platform::media::heic;
    const std::optional<QSize> declared = heic::declaredSize(bytes);
    require(!declared || (declared->width() > 0 && declared->height() > 0));
    QBuffer device;
    device.setData(bytes);
    require(device.open(QIODevice::ReadOnly));
    require(heic::declaredSize(device) == declared && device.pos() == 0);
    heic::mainPictureIsWhole(bytes);
    for (quint32 item = 1; item <= kItemsRead; ++item) {
        const std::optional<heic::Extent> extent = heic::declaredExtent(bytes, item);
        require(!extent || (extent->longestSide > 0 && extent->derivedPixels >= 0));
        heic::declaredTransforms(bytes, item);
    }
}

}  // namespace

// libFuzzer reads its flags after this: the limits go first, so one given on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    const bool appCap = qEnvironmentVariableIsSet("ORVO_FUZZ_APP_CAP");
    if (!appCap) ImageDecoder::lowerMaxPixels(kFuzzMaxPixels);
    const qint64 largest = ImageDecoder::maxPixels() * kWidestPixelBytes / kMiB + 1;
    static const std::string memory = "-malloc_limit_mb=" + std::to_string(largest);
    // Room for the largest picture and the copies a decode makes of it, beside the process itself.
    static const std::string resident =
        "-rss_limit_mb=" + std::to_string(std::max<qint64>(2048, 3 * largest));
    const int seconds = appCap ? kSecondsPerInputAtTheAppCap : kSecondsPerInput;
    static const std::string time = "-timeout=" + std::to_string(seconds);
    platform::media::heic::ProcessHeifDecoder::Options heif;
    heif.timeLimit = heif.waitLimit = std::chrono::milliseconds(seconds * 1000 / 5);
    static platform::media::heic::ProcessHeifDecoder decoders(heif);
    platform::media::HeifDecoder::setShared(&decoders);
    static std::vector<char *> arguments(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1,
                     {const_cast<char *>(memory.c_str()), const_cast<char *>(resident.c_str()),
                      const_cast<char *>(time.c_str())});
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readBoxes(bytes);
    const QSize header = ImageDecoder::pixelSize(bytes);
    require(header.width() >= 0 && header.height() >= 0);
    const QSize cell(16, 12);
    const platform::Image small = ImageDecoder::decode(bytes, cell);
    // Read small, a picture may be past the cap as a whole (a JPEG of one scan), never past four times it.
    if (!small.isNull())
        require(!header.isEmpty() &&
                qint64(header.width()) * header.height() <= ImageDecoder::maxScaledPixels());
    const platform::Image whole = ImageDecoder::decode(bytes);
    if (whole.isNull()) return 0;
    const QSize full = seen(whole);
    require(qint64(full.width()) * full.height() <= ImageDecoder::maxPixels());
    require(!header.isEmpty() && qint64(header.width()) * header.height() <= ImageDecoder::maxPixels());

    if (small.isNull()) return 0;  // a reader may fail part-way at one size and not at another
    const QSize part = seen(small);
    require(part.width() <= full.width() && part.height() <= full.height());
    require(part.width() >= std::min(cell.width(), full.width()) ||
            part.height() >= std::min(cell.height(), full.height()));
    return 0;
}
