// The processor time a HEIC decode is given follows its picture: what the app reads of it from its boxes.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/ProcessHeifDecoder.h"

#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;
namespace bounds = platform::media::heic::bounds;

namespace {

const orvotest::HeicKind &kindNamed(const char *name) {
    const std::vector<orvotest::HeicKind> &matrix = orvotest::heicMatrix();
    const auto kind = std::find_if(matrix.begin(), matrix.end(),
                                   [&](const orvotest::HeicKind &kind) { return kind.name == name; });
    if (kind == matrix.end()) std::abort();
    return *kind;
}

// The soft processor limit of `pid` in seconds once it is lowered below the hard one, none before.
std::optional<rlim_t> loweredProcessorLimit(pid_t pid) {
    rlimit limit{};
    if (::prlimit(pid, RLIMIT_CPU, nullptr, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return std::nullopt;
    return limit.rlim_cur;
}

// The processor seconds a decode of the whole picture took on a new decoder in the optimized build, the
// worst of three runs and of earlier runs on a machine under a load of 10 to 27 (heic_room_bench time), and
// the app's limit for it: the default 15 s and what the picture needs beyond it, twice its cost at least.
const struct Row {
    const char *kind;
    double measured;
    int limit;
} kRows[] = {
    {"grid-512-tiles-4032x3024-8-bit-420-turned-90-thumbnail", 2.3, 22},
    {"whole-4032x3024-10-bit-420", 3.1, 29},
    {"grid-512-tiles-8192x8192-8-bit-420", 15.2, 56},
    {"grid-512-tiles-8192x8192-8-bit-420-alpha", 26.4, 70},
    {"grid-512-tiles-8192x8192-10-bit-420-alpha", 49.4, 123},
    {"grid-1024-tiles-16384x4096-10-bit-420-alpha", 39.1, 121},
    {"grid-128-tiles-32768x2048-8-bit-420", 19.0, 83},
    {"grid-128-tiles-8192x8192-8-bit-420", 22.5, 83},
    {"grid-64-tiles-8192x8192-8-bit-420", 76.3, 169},
};

TEST(HeicTimeLimits, APictureIsGivenTwiceTheProcessorTimeItsKindWasMeasuredToTake) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const std::chrono::seconds base(15);
    ASSERT_EQ(ProcessHeifDecoder::Options().timeLimit, base);
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.kind);
        const orvotest::HeicKind &kind = kindNamed(row.kind);
        const QByteArray &bytes = kind.bytes();
        ASSERT_FALSE(bytes.isEmpty());
        const qint64 share = platform::media::heic::decodeShare(bytes, kind.seen);
        const int tiles = platform::media::heic::declaredTiles(bytes);
        EXPECT_EQ((base + bounds::processorNeed(share, tiles)).count(), row.limit);
        EXPECT_GE(row.limit, 2 * row.measured);
    }
}

// A decode held in its decoder (the stand-in works slowly for ever for a cell of 15 x 15) of a 10-bit grid
// with alpha at the cap runs under the kernel's soft processor limit the picture needs: what the decoder had
// spent (under two seconds, rounded up) and the backstop of 30 s with the picture's need of 108 s beyond it.
TEST(HeicTimeLimits, AHeldDecodeRunsUnderTheKernelsLimitForItsPicture) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QByteArray &bytes = kindNamed("grid-512-tiles-8192x8192-10-bit-420-alpha").bytes();
    ASSERT_FALSE(bytes.isEmpty());
    ProcessHeifDecoder::Options options;
    options.program = QStringLiteral("orvo-heic-stand-in");
    options.most = 1;
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    std::future<QImage> decoded = std::async(std::launch::async, [&] {
        return ImageDecoder::decode(bytes, {15, 15}).bitmap();
    });
    pid_t held = -1;
    std::optional<rlim_t> limit;
    // Its size request runs under the base alone, below a minute: the decode's limit is set as it is asked.
    orvotest::waitUntil(
        [&] {
            const std::vector<pid_t> standIns = orvotest::childProcesses("orvo-heic-stand-in", others);
            held = standIns.empty() ? -1 : standIns.front();
            limit = held > 0 ? loweredProcessorLimit(held) : std::nullopt;
            return limit && *limit > 60;
        },
        20000);
    // Ended as the app's end ends it: a decoder killed from outside would send the picture to a new one.
    decoder.quit();
    EXPECT_TRUE(decoded.get().isNull());
    ASSERT_TRUE(limit);
    EXPECT_GE(*limit, 30 + 108);
    EXPECT_LE(*limit, 30 + 108 + 2);
}

// A kind that takes more than the base's 15 s of processor time (20 to 26 s measured) shows through the
// app's decoder with its default limits, whole, on a new decoder.
TEST(HeicTimeLimits, AGridWithAlphaAtTheCapShowsWithTheDefaultLimits) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const orvotest::HeicKind &kind = kindNamed("grid-512-tiles-8192x8192-8-bit-420-alpha");
    ASSERT_FALSE(kind.bytes().isEmpty());
    ProcessHeifDecoder::Options options;
    options.program = orvotest::plainHeicDecoder();
    options.most = 1;
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(kind.bytes(), {}).bitmap().size(), kind.seen) << log.text();
}

}  // namespace
