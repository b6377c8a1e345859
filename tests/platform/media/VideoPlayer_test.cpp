/*
 * Tests VideoPlayer and VideoLayerView through ScriptedVideoPlayers, which VideoPlayer::make uses
 * while it lives; outside its scope make returns null. The scripted players reach their end or
 * show a frame when a test asks, so playback state, the playedToEnd signal and how the layer draws
 * by its gravity are checked without a real movie.
 */
#include "support/ScriptedVideoPlayer.h"

#include "platform/media/VideoLayerView.h"
#include "platform/media/VideoPlayer.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

using orvotest::ScriptedVideoPlayer;
using orvotest::ScriptedVideoPlayers;
using platform::media::VideoLayerView;
using platform::media::VideoPlayer;

namespace {

QImage filled(QSize size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(VideoPlayerTest, PlayersComeFromTheInstalledFactoryOnly) {
    QObject owner;
    EXPECT_EQ(VideoPlayer::make("/movies/a.mov", &owner), nullptr);
    {
        ScriptedVideoPlayers players;
        VideoPlayer *player = VideoPlayer::make("/movies/a.mov", &owner);
        ASSERT_NE(player, nullptr);
        // The player belongs to the QObject passed to make.
        EXPECT_EQ(player->parent(), &owner);
        EXPECT_EQ(player->path(), "/movies/a.mov");
        EXPECT_FALSE(player->isPlaying());  // waits for play()
        EXPECT_EQ(players.last(), player);
    }
    EXPECT_EQ(VideoPlayer::make("/movies/a.mov", &owner), nullptr);
}

TEST(VideoPlayerTest, PlayPauseSeekAndTheEnd) {
    ScriptedVideoPlayers players;
    QObject owner;
    VideoPlayer *player = VideoPlayer::make("/movies/a.mov", &owner);
    QSignalSpy ended(player, &VideoPlayer::playedToEnd);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    // reachEnd(4) ends playback at 4 seconds: playedToEnd fires once, playing stops and the
    // position stays at the end.
    players.last()->reachEnd(4);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->position(), 4);
    // Looping as a page does: back to the start and on.
    player->seek(0);
    player->play();
    EXPECT_DOUBLE_EQ(player->position(), 0);
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
}

TEST(VideoPlayerTest, TheLayerShowsTheAttachedPlayersPictureByItsGravity) {
    ScriptedVideoPlayers players;
    VideoLayerView layer;
    layer.setFrame(QRectF(0, 0, 100, 100));
    layer.setBackgroundColor(Qt::black);
    layer.setVideoGravity(platform::ContentMode::ScaleAspectFill);
    // The cast relies on the live ScriptedVideoPlayers being the factory that made the player.
    auto *player = static_cast<ScriptedVideoPlayer *>(VideoPlayer::make("/movies/a.mov", &layer));
    auto colourAt = [&](int x, int y) { return layer.grab().toImage().pixelColor(x, y); };

    layer.setPlayer(player);
    EXPECT_EQ(layer.player(), player);
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::black));  // no picture yet
    player->show(filled(QSize(200, 100), Qt::red));
    // Filling a 200 by 100 picture into 100 by 100 scales it to 200 by 100 and cuts off the sides,
    // so even the corner is red.
    EXPECT_EQ(colourAt(1, 1), QColor(Qt::red));  // filled: the sides are cut off
    layer.setVideoGravity(platform::ContentMode::ScaleAspectFit);
    // Fitted, the picture shrinks to 100 by 50, centred from y 25 to 75, so y 10 falls in the
    // black bar.
    EXPECT_EQ(colourAt(50, 10), QColor(Qt::black));  // fitted: bars above and below
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::red));

    // Detached, or with the player gone, it shows nothing.
    layer.setPlayer(nullptr);
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::black));
    player->show(filled(QSize(200, 100), Qt::blue));
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::black));
    layer.setPlayer(player);
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::blue));
    // Deleting the player detaches it: the layer's player becomes null rather than dangling, and
    // the layer goes black.
    delete player;
    EXPECT_EQ(layer.player(), nullptr);
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::black));
}

}  // namespace
