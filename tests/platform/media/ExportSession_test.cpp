/*
 * Tests an export session that turns a movie into an MPEG-4 file fitted to a 960 x 540 preset.
 * Each test writes a short clip with ClipWriter, and exportClip builds a session, sets its output,
 * optionally cancels it before starting, then waits up to two minutes for its end callback.
 * Results are read back through the session's status, the output's pixel size, the order of its
 * top-level boxes from topLevelBoxes, and its sound stream as libavformat reports it through
 * soundOf. Counting end callbacks after a zero wait checks that each session ends exactly once.
 */
#include "platform/media/ExportSession.h"

#include "platform/media/VideoFile.h"
#include "support/ClipWriter.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavformat/avformat.h>
}

using platform::media::ExportSession;
using platform::media::VideoAsset;

namespace {

// Offsets of the top-level boxes of an MPEG-4 file, by type.
QMap<QByteArray, qint64> topLevelBoxes(const QString &path) {
    QFile file(path);
    QMap<QByteArray, qint64> boxes;
    if (!file.open(QIODevice::ReadOnly)) return boxes;
    const QByteArray data = file.readAll();
    qint64 offset = 0;
    // Each box starts with a 4-byte big-endian size and a 4-byte type, so a header needs 8 bytes.
    while (offset + 8 <= data.size()) {
        quint64 size = quint32(uchar(data[offset]) << 24 | uchar(data[offset + 1]) << 16 |
                               uchar(data[offset + 2]) << 8 | uchar(data[offset + 3]));
        // A later box of the same type replaces the earlier offset in the map.
        boxes.insert(data.mid(offset + 4, 4), offset);
        // A size of 1 means a 64-bit size follows the type, read here from bytes 8 to 15 of the
        // box.
        if (size == 1 && offset + 16 <= data.size()) {
            size = 0;
            for (int i = 0; i < 8; ++i) size = size << 8 | uchar(data[offset + 8 + i]);
        }
        // A size under 8, including 0 and an unread 64-bit size of 1, ends the walk rather than
        // loop in place.
        if (size < 8) break;
        offset += qint64(size);
    }
    return boxes;
}

struct Sound {
    AVCodecID codec = AV_CODEC_ID_NONE;
    double seconds = 0;
};

// The movie's sound stream as its container describes it; no codec when it has none.
Sound soundOf(const QString &path) {
    Sound sound;
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return sound;
    if (avformat_find_stream_info(input, nullptr) >= 0) {
        const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream *stream = input->streams[index];
            sound.codec = stream->codecpar->codec_id;
            sound.seconds = double(stream->duration) * av_q2d(stream->time_base);
        }
    }
    // Reached only with a context that opened; it is closed even when reading stream info failed.
    avformat_close_input(&input);
    return sound;
}

struct Exported {
    std::shared_ptr<ExportSession> session;
    // How many times the end callback has run.
    int ends = 0;
};

void exportClip(Exported &exported, const QString &input, const QString &output, bool cancel = false) {
    exported.session =
        std::make_shared<ExportSession>(VideoAsset::fromFile(input), ExportSession::kPreset960x540);
    exported.session->setOutputPath(output);
    exported.session->setOutputFileType(ExportSession::kFileTypeMPEG4);
    exported.session->setShouldOptimizeForNetworkUse(true);
    // Cancelling before the export starts is what lets the cancel test expect Cancelled.
    if (cancel) exported.session->cancelExport();
    // The callback holds `exported` by reference, so it must outlive the session.
    exported.session->exportAsynchronously([&exported] { ++exported.ends; });
    // A failed assert returns from this helper only; callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(orvotest::waitUntil([&] { return exported.ends > 0; }, 120000));
}

}  // namespace

TEST(ExportSession, WritesMpeg4ThatFitsThePresetWithItsIndexFirst) {
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QSize size;
        int turn;
        QSize shown;
    };
    // 1280 x 720 scales down to 960 x 540; 640 x 360 turned 90 degrees is 360 x 640, scaled to a
    // height of 540 it is 303.75 wide, shown as 304; 320 x 240 already fits and is not enlarged.
    const Case cases[] = {
        {"wide", {1280, 720}, 0, {960, 540}},
        {"sideways", {640, 360}, 90, {304, 540}},
        {"small", {320, 240}, 0, {320, 240}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::ClipWriter clip;
        clip.size = c.size;
        clip.clockwiseTurn = c.turn;
        clip.frameCount = 6;
        const QString input = dir.filePath(QString("%1.mov").arg(c.name));
        ASSERT_TRUE(clip.write(input));
        const QString output = dir.filePath(QString("%1.mp4").arg(c.name));
        Exported exported;
        ASSERT_NO_FATAL_FAILURE(exportClip(exported, input, output));
        ASSERT_EQ(exported.session->status(), ExportSession::Status::Completed)
            << exported.session->error().toStdString();
        const platform::media::VideoFile video(output);
        ASSERT_TRUE(video.isValid());
        EXPECT_EQ(video.pixelSize(), c.shown);
        const auto boxes = topLevelBoxes(output);
        ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat"));
        // The index box ahead of the media data is what network optimization asks for.
        EXPECT_LT(boxes["moov"], boxes["mdat"]);
        // A wait that never succeeds, with no time, lets pending events run so a second end
        // callback would be counted.
        orvotest::waitUntil([] { return false; }, 0);
        EXPECT_EQ(exported.ends, 1);
    }
}

// Phones record AAC, which the container takes as it is; raw samples are written again as AAC.
TEST(ExportSession, CarriesTheMoviesSound) {
    QTemporaryDir dir;
    using Kind = orvotest::ClipWriter::Sound;
    struct Case {
        const char *name;
        Kind sound;
        int sampleRate;
        AVCodecID exported;
    };
    const Case cases[] = {
        {"silent", Kind::None, 44100, AV_CODEC_ID_NONE},
        {"aac", Kind::Aac, 44100, AV_CODEC_ID_AAC},
        {"raw", Kind::RawSamples, 48000, AV_CODEC_ID_AAC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::ClipWriter clip;
        clip.size = {320, 240};
        clip.sound = c.sound;
        clip.sampleRate = c.sampleRate;
        const QString input = dir.filePath(QString("%1.mov").arg(c.name));
        ASSERT_TRUE(clip.write(input));
        const QString output = dir.filePath(QString("%1.mp4").arg(c.name));
        Exported exported;
        ASSERT_NO_FATAL_FAILURE(exportClip(exported, input, output));
        ASSERT_EQ(exported.session->status(), ExportSession::Status::Completed)
            << exported.session->error().toStdString();
        const Sound sound = soundOf(output);
        EXPECT_EQ(sound.codec, c.exported);
        if (c.exported != AV_CODEC_ID_NONE) {
            // The exported sound must last within 0.05 s of one second.
            EXPECT_NEAR(sound.seconds, 1.0, 0.05);
        }
    }
}

TEST(ExportSession, FailedOrCancelledExportEndsOnceAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(orvotest::ClipWriter().write(dir.filePath("in.mov")));
    Exported cancelled;
    ASSERT_NO_FATAL_FAILURE(
        exportClip(cancelled, dir.filePath("in.mov"), dir.filePath("cancelled.mp4"), true));
    EXPECT_EQ(cancelled.session->status(), ExportSession::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.mp4")));

    QFile notAMovie(dir.filePath("broken.mov"));
    ASSERT_TRUE(notAMovie.open(QIODevice::WriteOnly));
    notAMovie.write("not a movie");
    notAMovie.close();
    Exported failed;
    ASSERT_NO_FATAL_FAILURE(exportClip(failed, dir.filePath("broken.mov"), dir.filePath("failed.mp4")));
    EXPECT_EQ(failed.session->status(), ExportSession::Status::Failed);
    EXPECT_FALSE(QFile::exists(dir.filePath("failed.mp4")));
    // A session exports once.
    failed.session->exportAsynchronously([&failed] { ++failed.ends; });
    orvotest::waitUntil([] { return false; }, 0);
    EXPECT_EQ(failed.ends, 1);
}
