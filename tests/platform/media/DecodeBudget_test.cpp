#include "platform/media/DecodeBudget.h"

#include "platform/foundation/TsanHandOff.h"
#include "platform/media/ImageDecoder.h"
#include "support/AddressSanitizer.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeapPeak.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostilePictures.h"
#include "support/SleepingHeifDecoder.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageWriter>
#include <QThreadPool>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using platform::media::DecodeBudget;
using platform::media::ImageDecoder;

namespace {

QByteArray written(const QImage &picture, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes;
}

QImage filled(QSize size, QImage::Format format) {
    QImage picture(size, format);
    picture.fill(QColor(200, 120, 60, 180));
    return picture;
}

// A progressive JPEG of 64 x 64 in full colour (4:4:4, its colour not subsampled), all of one colour, in
// ten scans.
QByteArray progressiveFullColourJpeg() {
    return QByteArray::fromBase64(
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAx"
        "NDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIy"
        "MjIyMjIyMjL/wgARCABAAEADAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAP/xAAVAQEBAAAAAAAAAAAAAAAAAAAABf/a"
        "AAwDAQACEAMQAAABpMqAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAD/xAAUEAEAAAAAAAAAAAAAAAAAAABg/9oACAEBAAEFAgH/xAAU"
        "EQEAAAAAAAAAAAAAAAAAAABg/9oACAEDAQE/AQH/xAAUEQEAAAAAAAAAAAAAAAAAAABg/9oACAECAQE/AQH/xAAUEAEAAAAAAAAA"
        "AAAAAAAAAABg/9oACAEBAAY/AgH/xAAUEAEAAAAAAAAAAAAAAAAAAABg/9oACAEBAAE/IQH/2gAMAwEAAgADAAAAEJJJJJJJJJJJ"
        "JJJJJJJJJJJJJJJJJJJJJP/EABQRAQAAAAAAAAAAAAAAAAAAAGD/2gAIAQMBAT8QAf/EABQRAQAAAAAAAAAAAAAAAAAAAGD/2gAI"
        "AQIBAT8QAf/EABQQAQAAAAAAAAAAAAAAAAAAAGD/2gAIAQEAAT8QAf/Z");
}

// The pixel cap lowered for one test, and the budget with it.
struct LoweredCap {
    explicit LoweredCap(qint64 pixels) { ImageDecoder::lowerMaxPixels(pixels); }
    ~LoweredCap() { ImageDecoder::lowerMaxPixels(ImageDecoder::kMaxPixels); }
};

}  // namespace

// Pictures decoded on several threads at once take their share of the budget before they start: a HEIC
// picture at the pixel cap (its RGBA bitmap and the planes it is made from, 16 bytes a pixel where its boxes
// declare no coding) takes all of it, and the next wait for it to end; smaller ones do not wait.
TEST(DecodeBudget, DecodesInFlightStayWithinTheBudget) {
    EXPECT_EQ(DecodeBudget::bytes(), 512LL * 1024 * 1024);
    const struct {
        QSize claimed;
        int atOnce;
    } cases[] = {{{8192, 8192}, 1}, {{2048, 4096}, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.claimed.width());
        orvotest::HeldHeifDecoder heif(c.claimed);
        std::vector<std::thread> decodes;
        for (int i = 0; i < 3; ++i)
            decodes.emplace_back(
                [] { EXPECT_FALSE(ImageDecoder::decode(orvotest::HeldHeifDecoder::heic()).isNull()); });
        // Each has started or waits for its share; held, no decode ends, so none of those waiting starts.
        EXPECT_TRUE(orvotest::waitUntil([&] { return heif.decoding + DecodeBudget::waiting() == 3; }));
        EXPECT_EQ(heif.decoding, c.atOnce);
        EXPECT_EQ(DecodeBudget::waiting(), 3 - c.atOnce);
        heif.release();
        for (std::thread &decode : decodes) decode.join();
        EXPECT_EQ(heif.mostAtOnce, c.atOnce);
    }
}

// A decode whose share fits beside those in flight goes at once, though a larger one that asked before it
// still waits for room: a small picture does not wait behind a large one. A waiting decode is passed so by
// later ones of one whole budget at most, after which they wait behind it, whatever room there is.
TEST(DecodeBudget, ADecodeThatFitsGoesBeforeALargerOneWaitingUntilABudgetHasPassedIt) {
    const LoweredCap cap(1'000'000);
    ASSERT_EQ(DecodeBudget::bytes(), 8'000'000);
    orvotest::HeldHeifDecoder heif({1000, 300});
    const QByteArray held = orvotest::HeldHeifDecoder::heic();
    const QByteArray large = written(filled({1000, 1000}, QImage::Format_ARGB32), "png");
    const QByteArray small = written(filled({64, 48}, QImage::Format_ARGB32), "png");
    const QByteArray third = written(filled({1000, 750}, QImage::Format_ARGB32), "png");
    ASSERT_EQ(ImageDecoder::shareOf(held), 4'800'000);
    ASSERT_EQ(ImageDecoder::shareOf(large), 4'000'000);
    ASSERT_EQ(ImageDecoder::shareOf(small), 12'288);
    ASSERT_EQ(ImageDecoder::shareOf(third), 3'000'000);

    std::atomic<bool> largeDecoded{false}, lastDecoded{false};
    std::vector<std::jthread> decodes;  // joined however the test ends
    decodes.emplace_back([&] { EXPECT_FALSE(ImageDecoder::decode(held).isNull()); });
    ASSERT_TRUE(orvotest::waitUntil([&] { return heif.decoding == 1; }));
    decodes.emplace_back([&] { largeDecoded = !ImageDecoder::decode(large).isNull(); });
    ASSERT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == 1 || largeDecoded; }));
    ASSERT_FALSE(largeDecoded) << "decoded past the budget";

    // 3,200,000 bytes free: these pass the large picture, 6,012,288 bytes in all, while it waits.
    for (const QByteArray *passing : {&small, &third, &third})
        EXPECT_FALSE(ImageDecoder::decode(*passing).isNull());
    EXPECT_EQ(heif.decoding, 1) << "decoded only once the held picture had ended";
    EXPECT_EQ(DecodeBudget::waiting(), 1);
    EXPECT_FALSE(largeDecoded);

    // One more would take what passed the large picture past the budget: it waits behind it.
    decodes.emplace_back([&] { lastDecoded = !ImageDecoder::decode(third).isNull(); });
    EXPECT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == 2 || lastDecoded; }));
    EXPECT_EQ(DecodeBudget::waiting(), 2);
    EXPECT_EQ(heif.decoding, 1);

    heif.release();
    for (std::jthread &decode : decodes) decode.join();
    EXPECT_TRUE(largeDecoded);
    EXPECT_TRUE(lastDecoded);
    EXPECT_EQ(DecodeBudget::waiting(), 0);
}

// A decode whose picture is no longer wanted stops waiting for its share as soon as it is given up, whether
// it was waiting already or is given up before it asks, and takes none: those it held back by waiting go on.
// A pool thread that waits lends itself to its pool meanwhile, so the next picture on that pool goes past it.
TEST(DecodeBudget, AWaitGivenUpTakesNoShareAndAWaitingPoolThreadLendsItself) {
    const LoweredCap cap(1'000'000);
    orvotest::SleepingHeifDecoder heif({1000, 300});
    const QByteArray held = orvotest::SleepingHeifDecoder::heic();
    const QByteArray large = written(filled({1000, 1000}, QImage::Format_ARGB32), "png");
    const QByteArray small = written(filled({64, 48}, QImage::Format_ARGB32), "png");
    ASSERT_EQ(ImageDecoder::shareOf(held), 4'800'000);
    ASSERT_EQ(ImageDecoder::shareOf(large), 4'000'000);
    std::vector<std::jthread> decodes;  // joined however the test ends
    decodes.emplace_back([&] { EXPECT_FALSE(ImageDecoder::decode(held).isNull()); });
    ASSERT_TRUE(orvotest::waitUntil([&] { return heif.asleep() == 1; }));

    for (const bool givenUpFirst : {false, true}) {
        SCOPED_TRACE(givenUpFirst ? "given up before it asks" : "given up while it waits");
        std::stop_source giveUp;
        if (givenUpFirst) giveUp.request_stop();
        std::atomic<bool> ended{false};
        std::jthread waiting([&] {
            const DecodeBudget::StopsWaiting stops(giveUp.get_token());
            EXPECT_TRUE(ImageDecoder::decode(large).isNull());
            ended = true;
        });
        if (!givenUpFirst) {
            ASSERT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == 1 || ended; }));
            EXPECT_FALSE(ended);
            giveUp.request_stop();
        }
        const bool gone = orvotest::waitUntil([&] { return ended.load(); });
        EXPECT_TRUE(gone) << "still waiting";
        if (!gone) heif.letGo();  // so that the thread ends
        waiting.join();
        EXPECT_EQ(DecodeBudget::waiting(), 0);
    }

    // One pool thread: the large picture waits on it, and the small one after it decodes meanwhile.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::atomic<bool> largeDone{false}, smallDone{false};
    std::stop_source never;
    pool.start(platform::handedOver([&] {
        const DecodeBudget::StopsWaiting lends(never.get_token(), &pool);
        largeDone = !ImageDecoder::decode(large).isNull();
    }));
    ASSERT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == 1 || largeDone; }));
    pool.start(platform::handedOver([&] { smallDone = !ImageDecoder::decode(small).isNull(); }));
    EXPECT_TRUE(orvotest::waitUntil([&] { return smallDone || largeDone; }));
    EXPECT_TRUE(smallDone);
    EXPECT_FALSE(largeDone) << "the large picture waits for the held one";
    heif.letGo();
    pool.waitForDone();
    for (std::jthread &decode : decodes) decode.join();
    EXPECT_TRUE(largeDone);
    EXPECT_EQ(DecodeBudget::waiting(), 0);
}

// A decode's share is what its reader holds: the bitmap in the format the reader makes for the picture's
// depth (16-bit and floating-point pictures take two and four times as much as 8-bit ones), the scaled
// copy of a picture decoded for a small cell (any but a JPEG averaged down first, a band of rows at a time,
// and never copied whole into the scaler's format), a progressive JPEG's coefficients (two bytes a sample
// of each component), a TIFF's
// strip table and one strip, a GIF's whole screen. A GIF whose screen is far larger than what its frames
// draw is refused, and takes nothing.
TEST(DecodeBudget, AShareIsWhatTheReaderHolds) {
    const QSize size(64, 48);
    const qint64 pixels = 64 * 48;
    QImage big(1600, 800, QImage::Format_RGB32);
    big.fill(Qt::darkBlue);
    orvotest::FakeHeifDecoder heif(QImage(100, 100, QImage::Format_RGB32));
    const struct {
        const char *name;
        QByteArray bytes;
        QSize fill;
        qint64 share;
    } cases[] = {
        {"an 8-bit JPEG", written(filled(size, QImage::Format_RGB32), "jpeg"), {}, pixels * 4},
        {"a grey JPEG", written(filled(size, QImage::Format_Grayscale8), "jpeg"), {}, pixels},
        // 4:2:0: the luma's 8 x 6 blocks and each chroma's 4 x 3, 128 bytes each.
        {"a progressive JPEG",
         written(filled(size, QImage::Format_RGB32), "jpeg", true),
         {},
         pixels * 4 + (48 + 12 + 12) * 128},
        {"a grey progressive JPEG of two scans", orvotest::manyScanJpeg(2, 64), {}, 64 * 64 + 64 * 128},
        // Decoded at an eighth (200 x 100), exactly the cell's cover, then copied at that size.
        {"a JPEG for a small cell", written(big, "jpeg"), {100, 100}, 2 * 200 * 100 * 4},
        {"an 8-bit PNG", written(filled(size, QImage::Format_ARGB32), "png"), {}, pixels * 4},
        {"a 16-bit PNG", written(filled(size, QImage::Format_RGBA64), "png"), {}, pixels * 8},
        {"a 16-bit grey PNG", written(filled(size, QImage::Format_Grayscale16), "png"), {}, pixels * 2},
        // Averaged by four: a band of four rows premultiplied, four 8-byte sums for each column of the
        // cell, and the cell.
        {"a 16-bit PNG for a small cell",
         written(filled(size, QImage::Format_RGBA64), "png"),
         {16, 12},
         pixels * 8 + 64 * 4 * 8 + 16 * 4 * 8 + 16 * 12 * 8},
        // A grey bitmap is averaged where it lies: one sum for each column of the cell, and the cell.
        {"a grey PNG for a small cell",
         written(filled(size, QImage::Format_Grayscale8), "png"),
         {16, 12},
         pixels + 16 * 8 + 16 * 12},
        {"a 16-bit grey PNG for a small cell",
         written(filled(size, QImage::Format_Grayscale16), "png"),
         {16, 12},
         pixels * 2 + 16 * 8 + 16 * 12 * 2},
        // Its strips of 16 rows of 16 bytes, and their offsets and lengths.
        {"a grey TIFF of four strips", orvotest::stripTiff(16, 64, 16, 4), {}, 16 * 64 + 16 * 16 + 4 * 16},
        {"a GIF of a megapixel screen and a one-pixel frame",
         orvotest::gifOnScreen({1000, 1000}, {{0, 0, 1, 1}}),
         {},
         1000 * 1000 * 4},
        {"a 1 KB GIF of an 8192 x 8192 screen and a one-pixel frame",
         orvotest::gifOnScreen({8192, 8192}, {{0, 0, 1, 1}}),
         {},
         0},
        // Its boxes declare no coding: charged as the deepest, with alpha.
        {"a HEIC picture", orvotest::HeldHeifDecoder::heic(), {}, 100 * 100 * 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::shareOf(c.bytes, c.fill), c.share);
    }

    // A floating-point TIFF: 16 bytes a pixel, beside one strip of three 4-byte samples a pixel at most and a
    // table of a strip for each row at most.
    const qint64 floating = ImageDecoder::shareOf(written(filled(size, QImage::Format_RGBX32FPx4), "tiff"));
    EXPECT_GE(floating, pixels * 16);
    EXPECT_LE(floating, pixels * 16 + pixels * 12 + 48 * 16);
}

// A decode whose share is larger than the whole budget would hold every other decode for as long as it
// runs: it is refused at once with its reason, though another decode holds the whole budget, and takes
// nothing. A progressive JPEG holds its coefficients, two bytes a sample, beside its bitmap: in full colour,
// ten bytes a pixel, past the budget whole; for a small cell, decoded at a quarter, within it.
TEST(DecodeBudget, ADecodeLargerThanTheWholeBudgetIsRefusedAtOnceWithItsReason) {
    const LoweredCap cap(64 * 64);
    ASSERT_EQ(DecodeBudget::bytes(), 32'768);
    const QByteArray jpeg = progressiveFullColourJpeg();
    orvotest::HeldHeifDecoder heif({64, 64});
    std::jthread whole(
        [] { EXPECT_FALSE(ImageDecoder::decode(orvotest::HeldHeifDecoder::heic()).isNull()); });
    ASSERT_TRUE(orvotest::waitUntil([&] { return heif.decoding == 1; }));

    const struct {
        const char *name;
        std::function<bool()> decodes;
        const char *reason;
    } refused[] = {
        {"a progressive JPEG", [&] { return !ImageDecoder::decode(jpeg).isNull(); },
         "its decode would hold 40960 bytes"},
        {"a floating-point TIFF",
         [] {
             return !ImageDecoder::decode(written(filled({48, 48}, QImage::Format_RGBX32FPx4), "tiff"))
                         .isNull();
         },
         "its decode would hold 44992 bytes"},
        // Its screen, and each of its two frames kept.
        {"the frames of a GIF",
         [] {
             return !ImageDecoder::decodeFrames(
                         orvotest::gifOnScreen({64, 64}, {{0, 0, 64, 64}, {0, 0, 64, 64}}), 1 << 20)
                         .empty();
         },
         "its decode would hold 49152 bytes"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const orvotest::ConsoleLog log;
        EXPECT_FALSE(c.decodes());
        EXPECT_NE(log.text().find(std::string("picture not decoded: ") + c.reason), std::string::npos)
            << log.text();
        EXPECT_NE(log.text().find("more than the whole decode budget of 32768"), std::string::npos);
    }
    EXPECT_EQ(ImageDecoder::shareOf(jpeg), 0);
    EXPECT_EQ(heif.decoding, 1) << "a refusal waited for the budget";
    EXPECT_EQ(DecodeBudget::waiting(), 0);
    heif.release();
    whole.join();

    EXPECT_EQ(ImageDecoder::shareOf(jpeg, {16, 16}), 26'624);
    EXPECT_EQ(ImageDecoder::decode(jpeg, {16, 16}).size().toSize(), QSize(16, 16));
}

// 16-bit pictures decoded on several threads at once hold no more than the budget (a quarter more for the
// reader's rows and tables): with the cap lowered to 18 megapixels the budget is 144 MB, and each picture of
// 4.4 megapixels with alpha, made small for a cell, holds its 35 MB bitmap and more while it decodes, so a
// few decode at a time and the rest wait. Twice as many and one more than fit at once are made to overlap:
// a held picture takes the whole budget until all of them wait for their shares, and then lets them go at
// once, so a budget that let them all through would hold half as much again as it allows.
// Measured from a warm decoder, its libraries loaded; each bitmap is larger than the C library ever takes
// from its heaps (32 MB), so it comes from the system and goes back to it once freed, and outside the
// sanitizers too the memory the process holds is what the decodes hold at that moment.
TEST(DecodeBudget, PicturesDecodedAtOnceHoldNoMoreThanTheBudget) {
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the shadow memory of the thread sanitizer counts as held";
#endif
#endif
    const LoweredCap cap(18'000'000);
    ASSERT_EQ(DecodeBudget::bytes(), 144'000'000);
    const QByteArray png = written(filled({2100, 2100}, QImage::Format_RGBA64), "png");
    const QSize cell(16, 16);
    const qint64 share = ImageDecoder::shareOf(png, cell);
    ASSERT_GE(share, 2100 * 2100 * 8);
    const int atOnce = int(DecodeBudget::bytes() / share);
    const int pictures = 2 * atOnce + 1;
    ASSERT_EQ(ImageDecoder::decode(png, cell).size().toSize(), cell);
    orvotest::HeldHeifDecoder heif({4500, 2000});
    ASSERT_EQ(ImageDecoder::shareOf(orvotest::HeldHeifDecoder::heic()), DecodeBudget::bytes());

    const orvotest::HeapPeak peak;
    std::atomic<int> decoded{0};
    std::vector<std::jthread> decodes;  // joined however the test ends
    decodes.emplace_back(
        [] { EXPECT_FALSE(ImageDecoder::decode(orvotest::HeldHeifDecoder::heic()).isNull()); });
    ASSERT_TRUE(orvotest::waitUntil([&] { return heif.decoding == 1; }));
    for (int i = 0; i < pictures; ++i)
        decodes.emplace_back([&] {
            EXPECT_EQ(ImageDecoder::decode(png, cell).size().toSize(), cell);
            ++decoded;
        });
    EXPECT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == pictures || decoded > 0; }));
    EXPECT_EQ(decoded, 0) << "decoded while the budget was held whole";
    heif.release();
    for (std::jthread &decode : decodes) decode.join();
    EXPECT_EQ(decoded, pictures);
    EXPECT_LE(peak.bytesAboveStart(), 180'000'000);
}

// A freed bitmap goes back to the system, however large the pictures before it were: once the budget is set
// up, a block of a small bitmap's size is a mapping of its own, though a larger one was freed since (which
// raises glibc's threshold for a mapping to its size, when nothing has fixed it).
TEST(DecodeBudget, ABitmapIsAMappingOfItsOwnAfterALargerOneWasFreed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the thresholds are glibc's";
#elif defined(ORVO_ASAN) || defined(ORVO_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator takes the place of glibc's, and ignores its thresholds";
#else
    DecodeBudget::waiting();  // its first use sets it up
    // Through a pointer the compiler cannot see through: an optimized build drops a block never used.
    void *(*volatile const allocate)(size_t) = std::malloc;
    std::free(allocate(30 << 20));  // glibc raises its threshold for blocks of up to 32 MB
    // Larger than all the free memory of the heaps, which earlier work in this process may have left: no
    // free block can serve it, so only the threshold decides whether it is a mapping.
    const size_t size = mallinfo2().fordblks + (1 << 20);
    const size_t mappings = mallinfo2().hblks;
    void *bitmap = allocate(size);
    EXPECT_GT(mallinfo2().hblks, mappings) << size << " bytes";
    std::free(bitmap);
#endif
}
