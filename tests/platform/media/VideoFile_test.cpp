/*
 * Tests VideoFile against clips that ClipWriter writes into a temporary folder: size and duration
 * for mp4 and mov, which frame a time gives, a recorded turn applied to size and frames, and empty
 * answers for files that are no movie. Colours are compared loosely through near, since decoded
 * frames don't keep exact pixel values.
 */
#include "platform/media/VideoFile.h"

#include "support/ClipWriter.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

using orvotest::ClipWriter;
using platform::media::VideoFile;

namespace {

// Each channel may differ by up to 39, so a decoded frame still matches the flat colour ClipWriter
// drew for it.
bool near(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

class VideoFileTest : public ::testing::Test {
protected:
    // A failed write is recorded, but the path is still returned, so the test goes on and its own
    // checks fail.
    QString clip(const QString &name, const ClipWriter &writer = {}) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writer.write(path)) << name.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(VideoFileTest, SizeAndDurationOfEachContainer) {
    for (const char *name : {"a.mp4", "b.mov"}) {
        SCOPED_TRACE(name);
        ClipWriter writer;
        writer.size = {48, 32};
        writer.frameCount = 15;
        const VideoFile video(clip(QString::fromLatin1(name), writer));
        ASSERT_TRUE(video.isValid());
        EXPECT_EQ(video.pixelSize(), QSize(48, 32));
        // Fifteen frames at ten a second make 1.5 seconds, allowed to be off by 0.05.
        EXPECT_NEAR(video.duration(), 1.5, 0.05);
    }
}

TEST_F(VideoFileTest, TheFrameIsTheKeyFrameAtOrBeforeTheTime) {
    ClipWriter writer;  // 10 frames a second, a key frame every 5
    const VideoFile video(clip("keys.mp4", writer));
    const struct {
        double seconds;
        int keyFrame;
    } cases[] = {{0.1, 0}, {0, 0}, {0.45, 0}, {0.55, 5}, {0.9, 5}, {30, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        const QImage frame = video.frameAt(c.seconds);
        ASSERT_EQ(frame.size(), QSize(32, 24));
        EXPECT_TRUE(near(frame.pixelColor(16, 12), ClipWriter::colourOfFrame(c.keyFrame)))
            << frame.pixelColor(16, 12).name().toStdString();
    }
}

TEST_F(VideoFileTest, AShortClipGivesItsFirstFrame) {
    ClipWriter writer;
    writer.frameCount = 1;
    const QImage frame = VideoFile(clip("one.mp4", writer)).frameAt(0.1);
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(near(frame.pixelColor(1, 1), ClipWriter::colourOfFrame(0)));
}

TEST_F(VideoFileTest, ASidewaysRecordingIsShownUpright) {
    ClipWriter writer;
    writer.clockwiseTurn = 90;
    const VideoFile video(clip("turned.mov", writer));
    // A 90 degree turn swaps width and height: the 32 by 24 clip reports 24 by 32, and its frames
    // come back turned to match.
    EXPECT_EQ(video.pixelSize(), QSize(24, 32));
    EXPECT_EQ(video.frameAt(0.1).size(), QSize(24, 32));
}

TEST_F(VideoFileTest, FilesThatAreNoMovie) {
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a movie at all");
    text.close();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    for (const QString &path : {text.fileName(), dir.filePath("p.png"), dir.filePath("missing.mp4")}) {
        const VideoFile video(path);
        EXPECT_FALSE(video.isValid()) << path.toStdString();
        EXPECT_TRUE(video.pixelSize().isEmpty());
        EXPECT_EQ(video.duration(), 0);
        EXPECT_TRUE(video.frameAt(0.1).isNull());
    }
}

// A damaged movie (found by fuzzing) whose header claims a negative length: the picker would show it.
TEST_F(VideoFileTest, ADamagedMovieNeverHasANegativeLength) {
    const VideoFile video(orvotest::sourceTree() + "/tests/fuzz/corpus/movie_file_fuzz/negative_length.mov");
    EXPECT_TRUE(std::isfinite(video.duration()));
    EXPECT_GE(video.duration(), 0);
}
