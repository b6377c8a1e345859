// HEIC pictures through the app's real path: libheif in decoder processes of the app's own.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/ProcessHeifDecoder.h"

#include "support/AddressSanitizer.h"
#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

// No decoder process of this one is left unreaped.
bool noZombie() {
    return ::waitpid(-1, nullptr, WNOHANG) <= 0;
}

bool logged(const orvotest::ConsoleLog &log, const std::string &line) {
    return log.text().find(line) != std::string::npos;
}

// The stand-in waits for ever on a decode for a 1 x 1 cell, spins for 3 x 3, and takes far more memory
// than its share for 2 x 2. A busy machine may keep a new stand-in from its core for a few seconds.
ProcessHeifDecoder::Options standIn() {
    ProcessHeifDecoder::Options options;
    options.program = QStringLiteral("orvo-heic-stand-in");
    options.timeLimit = std::chrono::seconds(1);
    options.waitLimit = std::chrono::seconds(5);
    return options;
}

class HeicProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        ASSERT_FALSE(good.isEmpty());
    }
    const QByteArray good = orvotest::redHeic();
};

}  // namespace

// libheif aborts on this file: the decoder process ends, the picture is refused with the reason in the
// log, and this process goes on to decode the next picture, whatever size was asked for. (The shared
// decoder refuses the file from its boxes before a decoder sees it.)
TEST_F(HeicProcess, AFileOnWhichLibheifAbortsCostsThatPictureAlone) {
    const QByteArray aborting = orvotest::heicOnWhichLibheifAborts();
    ASSERT_EQ(aborting.size(), 478);
    ProcessHeifDecoder::Options unchecked;
    unchecked.boxesChecked = false;
    ProcessHeifDecoder decoder(unchecked);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const struct {
        const char *asked;
        QSize fill;
    } cases[] = {{"whole", {}}, {"for a grid cell", {200, 200}}, {"for the previewer", {1170, 2532}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const orvotest::ConsoleLog log;
        EXPECT_EQ(ImageDecoder::pixelSize(aborting), QSize(63, 47)) << "its boxes read";
        EXPECT_TRUE(ImageDecoder::decode(aborting, c.fill).isNull());
        EXPECT_TRUE(logged(log, "HEIC picture not decoded: the HEIC decoder ended by signal 6"))
            << log.text();
        const platform::Image next = ImageDecoder::decode(good, c.fill);
        ASSERT_EQ(next.bitmap().size(), QSize(64, 48));
        EXPECT_NEAR(next.bitmap().pixelColor(32, 24).red(), 200, 12);
        EXPECT_TRUE(noZombie());
    }
}

// One that spins is ended once it has spent its processor time, one that waits for ever once it has had
// its time in all; either way the next picture decodes in a new process.
TEST_F(HeicProcess, ADecoderThatHangsIsEndedAtItsTimeLimitAndTheNextPictureDecodes) {
    const struct {
        QSize fill;
        qint64 leastMs;
        const char *why;
    } cases[] = {
        {{3, 3}, 1000, "HEIC picture not decoded: the HEIC decoder ran over its time limit of 1 s"},
        {{1, 1}, 5000, "HEIC picture not decoded: the HEIC decoder gave no answer within 5 s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ProcessHeifDecoder decoder(standIn());
        const orvotest::InstalledHeifDecoder installed(decoder);
        const orvotest::ConsoleLog log;
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(ImageDecoder::decode(good, c.fill).isNull());
        EXPECT_GE(waited.elapsed(), c.leastMs);
        EXPECT_TRUE(logged(log, c.why)) << log.text();
        EXPECT_EQ(decoder.kept(), 0);
        EXPECT_TRUE(noZombie());
        EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
        EXPECT_EQ(decoder.kept(), 1);
    }
}

// A decode holds its share of the decode budget at most (with room for the decoder itself): one that
// takes far more runs out of memory in the decoder process, and its picture is refused.
TEST_F(HeicProcess, ADecodeThatTakesFarMoreMemoryThanItsShareIsRefused) {
#ifdef ORVO_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves the address space an address-space limit would hold";
#endif
    ProcessHeifDecoder decoder(standIn());
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(good, {2, 2}).isNull());
    EXPECT_TRUE(logged(
        log, "HEIC picture of 64 x 48 pixels not decoded: its decode needs more memory than its share"))
        << log.text();
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    EXPECT_TRUE(noZombie());
}

// Pictures asked for on several threads at once each have a process of their own, and a few stay for the
// next pictures.
TEST_F(HeicProcess, PicturesAskedForOnSeveralThreadsAtOnceAreDecodedSideBySide) {
    ProcessHeifDecoder::Options options;
    options.mostKept = 3;
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    std::vector<std::thread> threads;
    std::atomic<int> decoded{0};
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i)
                if (ImageDecoder::decode(good, {32, 32}).bitmap().size() == QSize(64, 48)) ++decoded;
        });
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(decoded, 18);
    EXPECT_GE(decoder.kept(), 1);
    EXPECT_LE(decoder.kept(), 3);
    EXPECT_TRUE(noZombie());
}

// A cell that a stored thumbnail covers is decoded from the thumbnail, and charged as the thumbnail, not
// as the whole picture.
TEST_F(HeicProcess, AThumbnailThatServesTheCellIsWhatItsDecodeIsChargedFor) {
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QByteArray heic = orvotest::HeicWriter::encode(picture, 320);
    ASSERT_FALSE(heic.isEmpty());
    const struct {
        QSize fill;
        QSize decoded;
    } cases[] = {
        {{200, 200}, {320, 240}},
        {{320, 240}, {320, 240}},
        {{400, 200}, {1200, 900}},
        {{}, {1200, 900}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill.width() << " x " << c.fill.height());
        EXPECT_EQ(ImageDecoder::shareOf(heic, c.fill),
                  qint64(c.decoded.width()) * c.decoded.height() * ImageDecoder::kHeifBytesPerPixel);
        EXPECT_EQ(ImageDecoder::decode(heic, c.fill).bitmap().size(), c.decoded);
    }
}
