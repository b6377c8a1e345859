// HEIC pictures through the app's real path: libheif in decoder processes of the app's own.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ControlGroups.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/ProcessFacts.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/ThreadGroup.h"

#include "support/AddressSanitizer.h"
#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/FrozenProcess.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/ProcessStates.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using platform::media::HeifDecoder;
using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

using orvotest::inCall;
using orvotest::stateOf;

// No decoder process of this one is left unreaped.
bool noZombie() {
    return ::waitpid(-1, nullptr, WNOHANG) <= 0;
}

// The stand-in misbehaves by the size of the cell asked for (heic-stand-in/main.cpp). Its limits count what
// it does, never how long a busy machine keeps it from a core: a second of processor time for a picture (a
// case's stand-in spends far less, or spins), a second with every thread asleep, and ten without any
// processor time spent, which no stand-in at work comes near.
ProcessHeifDecoder::Options standIn(int most = 0) {
    ProcessHeifDecoder::Options options;
    options.most = most;
    options.program = QStringLiteral("orvo-heic-stand-in");
    options.timeLimit = std::chrono::seconds(1);
    options.idleLimit = std::chrono::seconds(1);
    options.waitLimit = std::chrono::seconds(10);
    return options;
}

// The lines of `log` that tell of a picture.
int pictureLines(const orvotest::ConsoleLog &log) {
    const std::string text = log.text();
    int lines = 0;
    for (size_t at = text.find("HEIC picture"); at != std::string::npos;
         at = text.find("HEIC picture", at + 1))
        ++lines;
    return lines;
}

// Whether it sleeps in a nap of its own (the stand-in's between its spells of work on a picture), rather than
// starting up or waiting for a request.
bool napping(pid_t pid) {
    return inCall(pid, pid, {SYS_clock_nanosleep, SYS_nanosleep});
}

// Whether each decoder runs in a pids control group of its own, as a kept one shows: the kernel then refuses
// it the threads past the bound that the app's counts see where there is none.
bool decodersGrouped() {
    static const bool grouped = [] {
        ProcessHeifDecoder decoder(standIn(1));
        const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
        if (decoder.decode(orvotest::redHeic(), {20, 20}, {64, 48}).isNull()) return false;
        const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-stand-in", others);
        const auto group = platform::media::heic::controlGroupOf(kept.front(), "pids");
        return kept.size() == 1 && group &&
               group->path.find(platform::media::heic::ThreadGroup::kNamePrefix) != std::string::npos;
    }();
    return grouped;
}

// Why a decoder that ran `threads` was ended: counted by the app, or refused its last ones by its group.
std::string overItsThreads(int threads) {
    return decodersGrouped() ? "the HEIC decoder tried to run more than the 17 threads a decode runs"
                             : "the HEIC decoder ran " + std::to_string(threads) +
                                   " threads, more than the 17 a decode runs";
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
        EXPECT_TRUE(
            log.contains("HEIC picture of 63 x 47 pixels not decoded: the HEIC decoder ended by signal 6"))
            << log.text();
        const platform::Image next = ImageDecoder::decode(good, c.fill);
        ASSERT_EQ(next.bitmap().size(), QSize(64, 48));
        EXPECT_NEAR(next.bitmap().pixelColor(32, 24).red(), 200, 12);
        EXPECT_TRUE(noZombie());
    }
}

// One that spins is ended once it has spent its processor time, one that works slowly for ever once it has
// spent it too (it is not taken for one that hangs), one whose every thread sleeps once it has slept its idle
// limit, and one that spends no processor time once it has for its wait: with a thread that waits on the
// kernel (at work, not asleep), or asleep where its idle limit is the longer. Each log line names the limit
// that ended it, and the next picture decodes in a new process.
TEST_F(HeicProcess, ADecoderThatHangsIsEndedAtItsLimitAndTheNextPictureDecodes) {
    using std::chrono::seconds;
    const struct {
        QSize fill;
        seconds idle, wait;
        const char *why;
    } cases[] = {
        {{3, 3}, seconds(1), seconds(10), "not decoded: the HEIC decoder ran over its time limit of 1 s"},
        {{15, 15}, seconds(1), seconds(10), "not decoded: the HEIC decoder ran over its time limit of 1 s"},
        {{1, 1},
         seconds(1),
         seconds(10),
         "not decoded: the HEIC decoder hung: none of its threads ran for 1 s"},
        {{1, 1},
         seconds(60),
         seconds(2),
         "not decoded: the HEIC decoder made no progress: it spent no processor time for 2 s"},
        {{38, 38},
         seconds(1),
         seconds(2),
         "not decoded: the HEIC decoder made no progress: it spent no processor time for 2 s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ProcessHeifDecoder::Options options = standIn();
        options.idleLimit = c.idle;
        options.waitLimit = c.wait;
        ProcessHeifDecoder decoder(options);
        const orvotest::InstalledHeifDecoder installed(decoder);
        const orvotest::ConsoleLog log;
        EXPECT_TRUE(ImageDecoder::decode(good, c.fill).isNull());
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_EQ(pictureLines(log), 1) << log.text();
        EXPECT_EQ(decoder.kept(), 0);
        EXPECT_TRUE(noZombie());
        EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
        EXPECT_EQ(decoder.kept(), 1);
    }
}

// A decoder that gains processor time is never ended for how long it takes: one that naps 3.3 s in all
// between its spells of work decodes its picture within a wait of 3 s and an idle limit of 1 s.
TEST_F(HeicProcess, ADecoderThatGainsProcessorTimeFinishesItsPicture) {
    ProcessHeifDecoder::Options options = standIn();
    options.waitLimit = std::chrono::seconds(3);
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {30, 30}).bitmap().size(), QSize(64, 48)) << log.text();
    EXPECT_EQ(decoder.kept(), 1);
}

// A decoder that ends before it says it is ready (one that could not wall itself in, say) is known at once,
// by its signal, not taken for one that hangs.
TEST_F(HeicProcess, ADecoderThatEndsBeforeItIsReadyIsLoggedByItsSignal) {
    ProcessHeifDecoder::Options unready = standIn();
    unready.program = QStringLiteral("orvo-heic-stand-in-unready");
    unready.idleLimit = unready.waitLimit;
    ProcessHeifDecoder decoder(unready);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(good, {20, 20}).isNull());
    EXPECT_TRUE(log.contains("the HEIC decoder ended by signal 6")) << log.text();
    EXPECT_FALSE(log.contains("no answer")) << log.text();
    EXPECT_TRUE(noZombie());
}

// A thread a decode needs that cannot start (no room for its stack within the limit) throws in the C++
// library: the picture is refused with that reason, and the decoder, which answered, is kept.
TEST_F(HeicProcess, ADecodeWhoseThreadCannotStartIsRefused) {
    ProcessHeifDecoder decoder(standIn());
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(good, {14, 14}).isNull());
    // (Said as memory refused, where the decoder tells so.)
    EXPECT_TRUE(log.contains("HEIC picture of 64 x 48 pixels not decoded: its decode ")) << log.text();
    EXPECT_FALSE(log.contains("signal")) << log.text();
    EXPECT_EQ(decoder.kept(), 1);
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
}

// A decode holds its share of the decode budget at most (with room for the decoder itself): one that
// takes far more runs out of memory in the decoder process, and its picture is refused.
TEST_F(HeicProcess, ADecodeThatTakesFarMoreMemoryThanItsShareIsRefused) {
    ProcessHeifDecoder decoder(standIn());
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(good, {2, 2}).isNull());
    EXPECT_TRUE(log.contains("HEIC picture of 64 x 48 pixels not decoded: its decode needs more memory than"))
        << log.text();
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    EXPECT_TRUE(noZombie());
}

// Pictures asked for on several threads at once each have a process of their own, and a few stay for the
// next pictures.
TEST_F(HeicProcess, PicturesAskedForOnSeveralThreadsAtOnceAreDecodedSideBySide) {
    ProcessHeifDecoder::Options options;
    options.most = 3;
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

// Every field of a decoder's answer is held to what the app asked for: a picture larger than the decoder
// declared before the share was charged, rows longer than its width's, an answer with a descriptor or to an
// earlier request, pixels still open for writing, a descriptor of what it was handed kept (in any place),
// sizes larger than the picture's boxes declare, and more threads than a decode runs as the answer comes are
// each refused with the reason; that decoder is never asked again, and the next picture decodes in a new one.
TEST_F(HeicProcess, AnAnswerPastWhatTheAppAskedForEndsItsDecoder) {
    const struct {
        QSize fill;
        std::string why;
    } cases[] = {
        {{5, 5},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder's picture of 128 x 48 is larger than "
         "the 64 x 48 it declared"},
        {{6, 6},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder's rows of 2147483632 bytes are not "
         "its "
         "width's"},
        // An answer short, long or with a descriptor is out of form, not an end of the decoder.
        {{7, 7},
         "HEIC picture size not read (its boxes declare 64 x 48): the HEIC decoder answered out of form"},
        {{22, 22}, "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder answered out of form"},
        {{23, 23}, "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder answered out of form"},
        {{11, 11},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder still holds its pixels open for "
         "writing"},
        // Kept past a refusal too: it would hold the pixels' memory past its limits, picture after picture.
        {{19, 19},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder still holds its pixels open for "
         "writing"},
        // The first descriptor above its socket, one further up alone, one in the place of its standard
        // input, and one kept past a refusal.
        {{12, 12},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder kept a descriptor past its answer"},
        {{42, 42},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder kept a descriptor past its answer"},
        {{31, 31},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder kept a descriptor past its answer"},
        {{33, 33},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder kept a descriptor past its answer"},
        {{13, 13},
         "HEIC picture size not read (its boxes declare 64 x 48): the HEIC decoder's picture of 8192 x 8192 "
         "is "
         "larger than the 64 x 48 its boxes declare"},
        {{26, 26},
         "HEIC picture size not read (its boxes declare 64 x 48): the HEIC decoder's sizes of 64 x 48 and "
         "128 x 96 "
         "are no picture's and its thumbnail's"},
        {{27, 27},
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder's pixels came in no form it knows"},
        // One thread past what libheif's decoding runs: four threads of its own, each with one of the HEVC
        // decoder's, each beside the one it follows, and the main one.
        {{16, 18}, "HEIC picture of 64 x 48 pixels not decoded: " + overItsThreads(18)},
        // Counted as the answer comes too, not only while the app waits for it.
        {{40, 40}, "HEIC picture of 64 x 48 pixels not decoded: " + overItsThreads(21)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ProcessHeifDecoder decoder(standIn());
        const orvotest::InstalledHeifDecoder installed(decoder);
        const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
        const orvotest::ConsoleLog log;
        EXPECT_TRUE(ImageDecoder::decode(good, c.fill).isNull());
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_EQ(decoder.kept(), 0);
        EXPECT_TRUE(orvotest::childProcesses("orvo-heic-stand-in", others).empty());
        const platform::Image next = ImageDecoder::decode(good, {20, 20});
        ASSERT_EQ(next.bitmap().size(), QSize(64, 48));
        EXPECT_NEAR(next.bitmap().pixelColor(32, 24).red(), 200, 12);
        EXPECT_EQ(decoder.kept(), 1);
        EXPECT_TRUE(noZombie());
    }
}

// A decoder that says something unasked after its answer (here behind its answer, so that it is there before
// the app reads that) is not asked again: the next picture decodes in a new one.
TEST_F(HeicProcess, ADecoderThatSpeaksUnaskedIsNotAskedAgain) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    ASSERT_EQ(ImageDecoder::decode(good, {10, 10}).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> first = orvotest::childProcesses("orvo-heic-stand-in", others);
    ASSERT_EQ(first.size(), 1u);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    EXPECT_TRUE(
        log.contains("HEIC decoder let go before it was asked again: the HEIC decoder said something "
                     "unasked while it waited"))
        << log.text();
    EXPECT_EQ(pictureLines(log), 0) << log.text();
    std::vector<pid_t> besides = others;
    besides.push_back(first.front());
    EXPECT_EQ(orvotest::childProcesses("orvo-heic-stand-in", besides).size(), 1u);
    EXPECT_TRUE(orvotest::childProcesses("orvo-heic-stand-in", others).size() == 1u);
    EXPECT_TRUE(noZombie());
}

// A kept decoder that fails in any way once it is asked may have been taken over by a picture before: the
// picture goes once more, to a new decoder, and decodes. The stand-in's answer to a size request comes again
// before its answer to the decode (8 x 8); after its decode it ends at the next request before it reads that
// (9 x 9), says something unasked from its handler of the app's SIGCONT (34 x 34), or reads the next request
// and crashes (35 x 35).
TEST_F(HeicProcess, APictureWhoseKeptDecoderFailedGoesToANewOne) {
    const struct {
        QSize before;  // a picture decoded first on the same decoder, if any
        QSize fill;
        const char *why;
    } cases[] = {
        {{}, {8, 8}, "the HEIC decoder answered another request"},
        {{9, 9}, {20, 20}, "the HEIC decoder ended by signal 15"},
        {{34, 34}, {20, 20}, "the HEIC decoder answered out of form"},
        {{35, 35}, {20, 20}, "the HEIC decoder ended by signal 11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ProcessHeifDecoder decoder(standIn(1));
        const orvotest::InstalledHeifDecoder installed(decoder);
        if (c.before.isValid())
            ASSERT_EQ(ImageDecoder::decode(good, c.before).bitmap().size(), QSize(64, 48));
        const orvotest::ConsoleLog log;
        const HeifDecoder::PassingFailures passing;
        EXPECT_EQ(ImageDecoder::decode(good, c.fill).bitmap().size(), QSize(64, 48));
        EXPECT_TRUE(log.contains(
            std::string("HEIC decoder kept from before failed, its picture goes to a new one: ") + c.why))
            << log.text();
        EXPECT_EQ(pictureLines(log), 0) << log.text();
        EXPECT_FALSE(passing.met());
        EXPECT_TRUE(noZombie());
    }
}

// A decoder's time limit is per picture: one kept decoder that spends 0.6 s of processor time on each of
// three pictures, within a limit of 1 s, decodes them all.
TEST_F(HeicProcess, TheTimeLimitCountsEachPictureNotTheDecodersLife) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    for (int picture = 0; picture < 3; ++picture) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(ImageDecoder::decode(good, {4, 4}).bitmap().size(), QSize(64, 48)) << log.text();
        EXPECT_EQ(orvotest::childProcesses("orvo-heic-stand-in", others).size(), 1u);
    }
    // Its soft processor limit, set for its last picture, counts from what it had spent before it (at least
    // 1.2 s, rounded up to seconds) half a minute more.
    const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-stand-in", others);
    ASSERT_EQ(kept.size(), 1u);
    QFile limits(QStringLiteral("/proc/%1/limits").arg(kept.front()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    for (const QByteArray &line : limits.readAll().split('\n'))
        if (line.startsWith("Max cpu time"))
            EXPECT_EQ(line.simplified().split(' ').value(3), "32") << line.toStdString();
}

// A decode's memory is held to what its decoder holds when asked, and the picture's share and room beside:
// a kept decoder that came to hold 500 MB (more than that room) still has its room for the next picture.
TEST_F(HeicProcess, ADecodeHasItsRoomBesideWhatItsDecoderHolds) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    for (int picture = 0; picture < 5; ++picture)
        ASSERT_EQ(ImageDecoder::decode(good, {29, 29}).bitmap().size(), QSize(64, 48))
            << picture << log.text();
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48)) << log.text();
    EXPECT_EQ(decoder.kept(), 1);
}

// A kept decoder runs in a process group of its own: the kernel's SIGHUP to the app's group, were it left
// orphaned while the decoder is stopped to wait, would end it.
TEST_F(HeicProcess, AKeptDecoderIsInAProcessGroupOfItsOwn) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    ASSERT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-stand-in", others);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(::getpgid(kept.front()), kept.front());
    // What the app's group is sent does not reach it: it is asked again.
    ASSERT_EQ(::killpg(::getpgrp(), SIGCONT), 0);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    EXPECT_FALSE(log.contains("let go")) << log.text();
    EXPECT_EQ(orvotest::childProcesses("orvo-heic-stand-in", others), kept);
}

// A kept decoder that ended while it waited (killed from outside) is reaped and passed over: the next
// picture decodes in a new one, and no zombie is left.
TEST_F(HeicProcess, AKeptDecoderKilledFromOutsideIsReapedAndReplaced) {
    ProcessHeifDecoder decoder;
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-decoder");
    ASSERT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-decoder", others);
    ASSERT_EQ(kept.size(), 1u);
    const int ended = int(::syscall(SYS_pidfd_open, kept.front(), 0));
    ASSERT_GE(ended, 0);
    ASSERT_EQ(::kill(kept.front(), SIGKILL), 0);
    pollfd dead{ended, POLLIN, 0};
    ASSERT_EQ(::poll(&dead, 1, 10000), 1) << "the decoder ends";
    ::close(ended);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48)) << log.text();
    EXPECT_TRUE(
        log.contains("HEIC decoder let go before it was asked again: the HEIC decoder ended while it "
                     "waited"))
        << log.text();
    EXPECT_EQ(pictureLines(log), 0) << log.text();
    EXPECT_TRUE(noZombie());
}

// Fifty threads asking at once start no more decoders at a time than there are cores; the rest wait for
// one, and every picture decodes.
TEST_F(HeicProcess, ManyThreadsAskingAtOnceStartNoMoreDecodersThanCores) {
    ProcessHeifDecoder decoder;
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-decoder");
    std::vector<std::thread> threads;
    std::atomic<int> decoded{0};
    for (int t = 0; t < 50; ++t)
        threads.emplace_back([&] {
            if (ImageDecoder::decode(good, {32, 32}).bitmap().size() == QSize(64, 48)) ++decoded;
        });
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(decoded, 50);
    EXPECT_GE(decoder.mostAtOnce(), 1);
    EXPECT_LE(decoder.mostAtOnce(), QThread::idealThreadCount());
    EXPECT_LE(int(orvotest::childProcesses("orvo-heic-decoder", others).size()), QThread::idealThreadCount());
    EXPECT_TRUE(noZombie());
}

// Decoders of both origins together are `most` at most: a server picture's decoder starts in the place of the
// person's kept one, and the other way round. Counted from outside, while four threads of each origin ask.
TEST_F(HeicProcess, DecodersOfBothOriginsAreMostInAll) {
    ProcessHeifDecoder decoder(standIn(2));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    std::atomic<bool> asking{true};
    size_t mostSeen = 0;
    std::thread counter([&] {
        while (asking)
            mostSeen = std::max(mostSeen, orvotest::childProcesses("orvo-heic-stand-in", others).size());
    });
    std::vector<std::thread> threads;
    std::atomic<int> decoded{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, server = t % 2 == 1] {
            std::optional<HeifDecoder::ServerPictures> fromAServer;
            if (server) fromAServer.emplace();
            for (int i = 0; i < 4; ++i)
                if (ImageDecoder::decode(good, {32, 32}).bitmap().size() == QSize(64, 48)) ++decoded;
        });
    for (std::thread &thread : threads) thread.join();
    asking = false;
    counter.join();
    EXPECT_EQ(decoded, 32);
    EXPECT_GE(mostSeen, 1u);
    EXPECT_LE(mostSeen, 2u);
    EXPECT_LE(orvotest::childProcesses("orvo-heic-stand-in", others).size(), 2u);
    EXPECT_TRUE(noZombie());
}

// A decoder being ended counts among the `most` until it has been reaped: while two kept decoders that ran on
// while they waited take long to end (frozen by the test, they cannot end until thawed), the thread that let
// them go waits, and a picture asked meanwhile waits for a slot rather than start a third decoder.
TEST_F(HeicProcess, ADecoderBeingEndedCountsAmongTheMost) {
    using platform::media::heic::processorTime;
    using std::chrono::milliseconds;
    ProcessHeifDecoder::Options options = standIn(2);
    // Asleep until told, a decoder is not ended for it.
    options.idleLimit = options.waitLimit = std::chrono::minutes(10);
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    // Two decoders kept: both at work at once, each until told.
    std::vector<std::future<QSize>> first;
    for (int i = 0; i < 2; ++i)
        first.push_back(std::async(std::launch::async, [&] {
            return ImageDecoder::decode(good, {44, 44}).bitmap().size();
        }));
    std::vector<pid_t> kept;
    ASSERT_TRUE(orvotest::waitUntil([&] {
        kept = orvotest::childProcesses("orvo-heic-stand-in", others);
        return kept.size() == 2 && std::all_of(kept.begin(), kept.end(), [](pid_t pid) {
                   return inCall(pid, pid, {SYS_rt_sigtimedwait});
               });
    })) << "two decoders at work";
    for (const pid_t pid : kept) ASSERT_EQ(::kill(pid, SIGUSR1), 0);
    for (std::future<QSize> &picture : first) ASSERT_EQ(picture.get(), QSize(64, 48));
    ASSERT_EQ(decoder.kept(), 2);
    // Each runs on while it waits, and is then frozen: thawed before the pictures' threads are waited for,
    // whatever the test found.
    std::future<QSize> ending, waiting;
    std::vector<std::unique_ptr<orvotest::FrozenProcess>> frozen;
    for (const pid_t pid : kept) {
        ASSERT_TRUE(orvotest::waitUntil([&] { return stateOf(pid) == 'T'; }, 10000)) << "stopped";
        const std::optional<milliseconds> stopped = processorTime(pid);
        ASSERT_TRUE(stopped);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(orvotest::waitUntil(
            [&] { return processorTime(pid).value_or(*stopped) - *stopped >= milliseconds(50); }));
    }
    for (const pid_t pid : kept) {
        frozen.push_back(std::make_unique<orvotest::FrozenProcess>(pid));
        if (!frozen.back()->whyNot().empty()) GTEST_SKIP() << frozen.back()->whyNot();
    }
    // A picture asked on a thread of its own; its thread once it asked.
    const auto ask = [&](std::atomic<pid_t> &thread) {
        return std::async(std::launch::async, [&] {
            thread = pid_t(::gettid());
            return ImageDecoder::decode(good, {20, 20}).bitmap().size();
        });
    };
    std::atomic<pid_t> endingThread{0}, waitingThread{0};
    ending = ask(endingThread);
    ASSERT_TRUE(orvotest::waitUntil([&] {
        return endingThread != 0 && inCall(0, endingThread, {SYS_wait4});
    })) << "the kept decoders being ended";
    waiting = ask(waitingThread);
    // Waiting, or (not counting those being ended) decoded past them.
    ASSERT_TRUE(orvotest::waitUntil([&] {
        return (waitingThread != 0 && inCall(0, waitingThread, {SYS_futex})) ||
               waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    })) << "a picture waiting";
    EXPECT_LE(decoder.mostAtOnce(), 2);
    EXPECT_LE(orvotest::childProcesses("orvo-heic-stand-in", others).size(), 2u);
    for (const auto &each : frozen) each->thaw();
    EXPECT_EQ(ending.get(), QSize(64, 48));
    EXPECT_EQ(waiting.get(), QSize(64, 48));
    EXPECT_LE(decoder.mostAtOnce(), 2);
    EXPECT_LE(orvotest::childProcesses("orvo-heic-stand-in", others).size(), 2u);
    EXPECT_TRUE(noZombie());
}

// A kept decoder's stop may land a tick of the kernel's count late: seen to spend that while it waited, it is
// asked again; seen to spend more, it ran on past its stop. (The kernel's count may move by two ticks at
// once, so a decoder cannot be made to spend exactly one.)
TEST(HeicStop, ATickIsAStopLandingLateAndMoreIsRunningOn) {
    using std::chrono::milliseconds;
    const struct {
        milliseconds spent;
        bool ranOn;
    } cases[] = {{milliseconds(0), false}, {milliseconds(10), false}, {milliseconds(20), true}};
    for (const auto &c : cases)
        EXPECT_EQ(platform::media::heic::bounds::ranWhileStopped(c.spent), c.ranOn) << c.spent.count();
}

// A kept decoder is asked for a picture only while that picture's backstop fits in what is left of its
// life's processor time, the largest picture's (251 s) too; one that has spent just under its life less the
// backstop is still asked, as what it spent is rounded up to seconds within the life's hard limit.
TEST(HeicLife, AKeptDecoderIsAskedOnlyWithThePicturesBackstopLeft) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    const struct {
        milliseconds spent;
        seconds backstop;
        bool asked;
    } cases[] = {
        {milliseconds(0), seconds(30), true},         {milliseconds(569'999), seconds(30), true},
        {milliseconds(570'000), seconds(30), false},  {milliseconds(348'001), seconds(251), true},
        {milliseconds(349'000), seconds(251), false}, {milliseconds(600'000), seconds(30), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::media::heic::bounds::hasLifeFor(c.spent, c.backstop), c.asked)
            << c.spent.count() << " ms spent, " << c.backstop.count() << " s backstop";
    // What such a decoder's picture runs under stays within the life's hard limit.
    for (const auto &c : cases)
        if (c.asked)
            EXPECT_LE(std::chrono::ceil<seconds>(c.spent) + c.backstop,
                      seconds(platform::media::heic::bounds::kProcessorSecondsOfLife));
}

// A kept decoder is stopped while it waits for work: one that would spin, or start threads, after its answer
// does nothing. Woken from outside, it does, and is let go before it is asked again: the next picture decodes
// in a new one.
TEST_F(HeicProcess, AKeptDecoderDoesNothingWhileItWaits) {
    using platform::media::heic::processorTime;
    using std::chrono::milliseconds;
    const struct {
        const char *what;
        QSize fill;
        std::function<bool(pid_t, milliseconds)> done;  // once woken, given its time when stopped
        std::string why;
    } cases[] = {
        {"spins",
         {18, 18},
         [](pid_t pid, milliseconds stopped) {
             return processorTime(pid).value_or(stopped) - stopped >= milliseconds(50);
         },
         "the HEIC decoder spent "},
        {"starts threads",
         {28, 28},
         [](pid_t pid, milliseconds) {
             QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
             return name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "orvo-tried-20";
         },
         overItsThreads(21)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessHeifDecoder decoder(standIn(1));
        const orvotest::InstalledHeifDecoder installed(decoder);
        const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
        ASSERT_EQ(ImageDecoder::decode(good, c.fill).bitmap().size(), QSize(64, 48));
        const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-stand-in", others);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(orvotest::waitUntil([&] { return stateOf(kept.front()) == 'T'; }, 10000)) << "stopped";
        const std::optional<milliseconds> stopped = processorTime(kept.front());
        ASSERT_TRUE(stopped);
        ASSERT_EQ(::kill(kept.front(), SIGCONT), 0);
        EXPECT_TRUE(orvotest::waitUntil([&] { return c.done(kept.front(), *stopped); }, 10000));
        const orvotest::ConsoleLog log;
        EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
        EXPECT_TRUE(log.contains(std::string("HEIC decoder let go before it was asked again: ") + c.why))
            << log.text();
        EXPECT_EQ(pictureLines(log), 0) << log.text();
        std::vector<pid_t> besides = others;
        besides.push_back(kept.front());
        EXPECT_EQ(orvotest::childProcesses("orvo-heic-stand-in", besides).size(), 1u);
        EXPECT_TRUE(noZombie());
    }
}

// What the decoder is handed it cannot change: the pixels' memory is sealed against shrinking (else the
// app, reading its pixels, would end by SIGBUS), and a file opened for writing goes to it as a copy.
TEST_F(HeicProcess, WhatADecoderIsHandedItCannotChange) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const QImage shrunk = ImageDecoder::decode(good, {24, 24}).bitmap();
    ASSERT_EQ(shrunk.size(), QSize(64, 48));
    EXPECT_NEAR(shrunk.pixelColor(63, 47).red(), 200, 12);

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write(good), good.size());
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(decoder.sizes(file, {25, 25}).picture, QSize(64, 48));
    QFile again(file.fileName());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll() == good);
}

// A kept decoder whose stop cannot land (it waits on a child of its own, in a call no stop ends) is let go
// once its stop has not landed within its bound, rather than waited for: its answered picture shows.
TEST_F(HeicProcess, ADecoderThatRunsOnAfterItsAnswerIsLetGo) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {41, 41}).bitmap().size(), QSize(64, 48));
    EXPECT_TRUE(
        log.contains("HEIC decoder let go after its answer: the HEIC decoder ran on 100 ms after its "
                     "answer"))
        << log.text();
    EXPECT_EQ(decoder.kept(), 0);
    EXPECT_TRUE(orvotest::childProcesses("orvo-heic-stand-in", others).empty());
    EXPECT_TRUE(noZombie());
}

// A decoder reads a file as large as the app reads and none larger, whatever it is handed: the bytes past the
// picture are a box that libheif and the app's box reader pass over.
TEST_F(HeicProcess, ADecoderReadsNoFileLargerThanTheAppReads) {
    const struct {
        qint64 size;
        QSize picture;
    } cases[] = {{ImageDecoder::kMaxFileBytes, {64, 48}}, {ImageDecoder::kMaxFileBytes + 1, {}}};
    ProcessHeifDecoder decoder(standIn(1));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        const quint32 freeBytes = quint32(c.size - good.size());
        QByteArray free(8, '\0');
        qToBigEndian(freeBytes, free.data());
        free.replace(4, 4, "free");
        ASSERT_EQ(file.write(good + free), good.size() + 8);
        ASSERT_TRUE(file.resize(c.size));
        const orvotest::ConsoleLog log;
        EXPECT_EQ(decoder.sizes(file, {}).picture, c.picture) << log.text();
        if (c.picture.isEmpty())
            EXPECT_TRUE(log.contains("HEIC picture size not read (its boxes declare 64 x 48): its file of " +
                                     std::to_string(c.size) + " bytes is larger than the"))
                << log.text();
    }
}

// The origin of a picture is its thread's own: while a server picture's thread lives, the person's photos
// asked for on another thread still go to the person's decoder (here one killed from outside, so that it is
// seen to be the one asked).
TEST_F(HeicProcess, APicturesOriginIsItsThreadsOwn) {
    ProcessHeifDecoder decoder(standIn(3));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    ASSERT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> persons = orvotest::childProcesses("orvo-heic-stand-in", others);
    ASSERT_EQ(persons.size(), 1u);
    std::promise<void> serverDecoded, personDecoded;
    std::thread server([&, done = personDecoded.get_future()] {
        const HeifDecoder::ServerPictures fromAServer;
        EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
        serverDecoded.set_value();
        done.wait();
    });
    serverDecoded.get_future().wait();
    EXPECT_EQ(orvotest::childProcesses("orvo-heic-stand-in", others).size(), 2u) << "a server's own decoder";
    ASSERT_EQ(::kill(persons.front(), SIGKILL), 0);
    EXPECT_TRUE(orvotest::waitUntil([&] { return stateOf(persons.front()) == 'Z'; }, 10000));
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
    personDecoded.set_value();
    server.join();
    EXPECT_TRUE(log.contains("let go before it was asked again: the HEIC decoder ended while it waited"))
        << log.text();
}

// A decode may run as many threads as libheif's decoding may be counted at: four of its own, each with one of
// the HEVC decoder's, each beside the one it follows, and the main one. (One more ends it: the table of
// answers above.)
TEST_F(HeicProcess, ADecodeThatRunsTheThreadsOfLibheifsDecodingIsKept) {
    ProcessHeifDecoder decoder(standIn(1));
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    EXPECT_EQ(ImageDecoder::decode(good, {16, 17}).bitmap().size(), QSize(64, 48)) << log.text();
    EXPECT_EQ(decoder.kept(), 1);
}

// A thread at work runs, waits for a core or waits on the kernel; one asleep or stopped (by a debugger, or a
// freezer) does not. A decoder none of whose threads is at work and that spends no processor time has hung;
// one that spends some has not, whatever its threads' states.
TEST_F(HeicProcess, TheHangRuleTellsAThreadAtWork) {
    const struct {
        char state;
        bool atWork;
    } letters[] = {{'R', true},  {'D', true},  {'S', false}, {'T', false},
                   {'t', false}, {'Z', false}, {'I', false}};
    for (const auto &[state, atWork] : letters)
        EXPECT_EQ(platform::media::heic::atWork(state), atWork) << state;

    const struct {
        const char *how;
        QSize fill;
        bool stopped;  // stopped from outside once it works
        const char *why;
    } decoders[] = {
        {"asleep", {1, 1}, false, "the HEIC decoder hung: none of its threads ran for 1 s"},
        {"stopped", {15, 15}, true, "the HEIC decoder hung: none of its threads ran for 1 s"},
        {"spending, every thread asleep between",
         {15, 15},
         false,
         "the HEIC decoder ran over its time limit of 1 s"},
    };
    for (const auto &c : decoders) {
        SCOPED_TRACE(c.how);
        ProcessHeifDecoder decoder(standIn());
        const orvotest::InstalledHeifDecoder installed(decoder);
        const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
        const orvotest::ConsoleLog log;
        std::atomic<bool> done{false};
        std::thread asking([&] {
            EXPECT_TRUE(ImageDecoder::decode(good, c.fill).isNull());
            done = true;
        });
        if (c.stopped) {
            std::vector<pid_t> working;
            EXPECT_TRUE(orvotest::waitUntil([&] {
                working = orvotest::childProcesses("orvo-heic-stand-in", others);
                // At work on the picture: stopped before it was asked, the app's ask would wake it.
                return working.size() == 1 && napping(working.front()) &&
                       platform::media::heic::processorTime(working.front())
                               .value_or(std::chrono::milliseconds()) >= std::chrono::milliseconds(20);
            }));
            if (working.size() == 1) ::kill(working.front(), SIGSTOP);
        }
        asking.join();
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_TRUE(noZombie());
    }
}

// Every picture not decoded is one line of the log with its size and why, and one that failed for its
// decoder's sake rather than its own is noted as such: the same picture may decode at its next try.
TEST_F(HeicProcess, EveryPictureNotDecodedIsOneLineAndAPassingFailureIsNoted) {
    const struct {
        const char *what;
        QByteArray bytes;
        QSize fill;
        bool boxesChecked;
        const char *line;
        bool passing;
    } cases[] = {
        {"hung",
         good,
         {1, 1},
         true,
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder hung",
         true},
        {"out of memory",
         good,
         {2, 2},
         true,
         "HEIC picture of 64 x 48 pixels not decoded: its decode needs more memory than",
         true},
        {"a rule broken",
         good,
         {5, 5},
         true,
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder's picture",
         true},
        // The new decoder it goes to after its kept one crashed on it crashes too: the picture's own.
        {"ended by libheif's abort",
         orvotest::heicOnWhichLibheifAborts(),
         {},
         false,
         "HEIC picture of 63 x 47 pixels not decoded: the HEIC decoder ended by signal 6",
         false},
        {"spun", good, {3, 3}, true, "not decoded: the HEIC decoder ran over its time limit of 1 s", true},
        {"threw std::bad_alloc",
         good,
         {37, 37},
         true,
         "HEIC picture of 64 x 48 pixels not decoded: its decode needs more memory than",
         true},
        {"refused with no reason",
         good,
         {21, 21},
         true,
         "HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder gave no reason",
         false},
        {"its boxes",
         orvotest::heicOnWhichLibheifAborts(),
         {},
         true,
         "HEIC picture of 63 x 47 pixels not decoded: its boxes declare no main picture it can make",
         false},
        {"its size", good, {13, 13}, true, "HEIC picture size not read (its boxes declare 64 x 48): ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessHeifDecoder::Options options = standIn();
        options.boxesChecked = c.boxesChecked;
        ProcessHeifDecoder decoder(options);
        const orvotest::InstalledHeifDecoder installed(decoder);
        const orvotest::ConsoleLog log;
        const HeifDecoder::PassingFailures passing;
        EXPECT_TRUE(ImageDecoder::decode(c.bytes, c.fill).isNull());
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_EQ(pictureLines(log), 1) << log.text();
        EXPECT_EQ(passing.met(), c.passing);
    }
}

// Once the app ends, a decode at work ends at once without its picture (its decoder, asleep, ended), a thread
// that waits for a slot returns, a kept decoder is let go, and a picture asked for later is refused at once:
// each one line that the app ends and a passing failure, and no decoder is left.
TEST_F(HeicProcess, WhenTheAppEndsEveryDecoderEndsAndNothingMoreIsDecoded) {
    const struct {
        const char *what;
        int most;  // 2: a server's decoder is kept beside the one at work; 1: a picture waits for its slot
    } cases[] = {{"beside a kept decoder", 2}, {"with a picture waiting for a slot", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessHeifDecoder::Options options = standIn(c.most);
        // Asleep, a decoder is ended by the app's end alone.
        options.idleLimit = options.waitLimit = std::chrono::minutes(10);
        ProcessHeifDecoder decoder(options);
        const orvotest::InstalledHeifDecoder installed(decoder);
        const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
        if (c.most == 2) {
            std::thread([&] {
                const HeifDecoder::ServerPictures fromAServer;
                EXPECT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48));
            }).join();
            ASSERT_EQ(decoder.kept(), 1);
        }
        const orvotest::ConsoleLog log;
        // Whether the picture was refused as a passing failure; its thread, once it asked.
        const auto ask = [&](QSize fill, std::atomic<pid_t> &thread) {
            return std::async(std::launch::async, [&, fill] {
                thread = pid_t(::gettid());
                const HeifDecoder::PassingFailures passing;
                return ImageDecoder::decode(good, fill).isNull() && passing.met();
            });
        };
        std::atomic<pid_t> asleepThread{0}, waitingThread{0};
        std::future<bool> asleep = ask({1, 1}, asleepThread);
        ASSERT_TRUE(orvotest::waitUntil([&] {
            const std::vector<pid_t> working = orvotest::childProcesses("orvo-heic-stand-in", others);
            return std::any_of(working.begin(), working.end(),
                               [](pid_t pid) { return inCall(pid, pid, {SYS_pause}); });
        })) << "a decoder asleep at work";
        std::optional<std::future<bool>> waiting;
        if (c.most == 1) {
            waiting = ask({20, 20}, waitingThread);
            ASSERT_TRUE(orvotest::waitUntil([&] {
                return waitingThread != 0 && inCall(0, waitingThread, {SYS_futex});
            })) << "a picture waiting for its slot";
        }
        // Once the quit returns, no decoder is left, though the pictures' threads may not have gone on yet.
        decoder.quit();
        EXPECT_EQ(decoder.kept(), 0);
        EXPECT_TRUE(orvotest::childProcesses("orvo-heic-stand-in", others).empty());
        EXPECT_TRUE(noZombie());
        EXPECT_TRUE(asleep.get());
        if (waiting) EXPECT_TRUE(waiting->get());
        EXPECT_EQ(pictureLines(log), waiting ? 2 : 1) << log.text();
        const HeifDecoder::PassingFailures passing;
        EXPECT_TRUE(ImageDecoder::decode(good, {20, 20}).isNull());
        EXPECT_TRUE(passing.met());
        EXPECT_EQ(pictureLines(log), waiting ? 3 : 2) << log.text();
        const std::string text = log.text();
        size_t ends = 0;
        for (size_t at = text.find(": the app ends"); at != std::string::npos;
             at = text.find(": the app ends", at + 1))
            ++ends;
        EXPECT_EQ(ends, waiting ? 3u : 2u) << text;
        EXPECT_TRUE(orvotest::childProcesses("orvo-heic-stand-in", others).empty());
    }
}

// A picture a new decoder crashed on is refused at once as the picture's own, and goes to no other decoder;
// one whose new decoder was ended for its time or memory (the kernel's limit, or its killer) failed for the
// decoder's sake.
TEST_F(HeicProcess, APictureANewDecoderCrashesOnIsItsOwnFailure) {
    const struct {
        int signal;
        bool passing;
    } cases[] = {{SIGSEGV, false}, {SIGABRT, false}, {SIGSYS, false}, {SIGBUS, false},
                 {SIGILL, false},  {SIGFPE, false},  {SIGXCPU, true}, {SIGKILL, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.signal);
        const ProcessHeifDecoder decoder(standIn());
        const orvotest::ConsoleLog log;
        const HeifDecoder::PassingFailures passing;
        EXPECT_TRUE(decoder.decode(good, {36, c.signal}, {64, 48}).isNull());
        EXPECT_TRUE(
            log.contains("HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder ended by signal " +
                         std::to_string(c.signal)))
            << log.text();
        EXPECT_FALSE(log.contains("goes to a new one")) << log.text();
        EXPECT_EQ(passing.met(), c.passing);
    }
}
