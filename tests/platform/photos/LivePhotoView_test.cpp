/*
 * Tests a view that shows a still image and, when asked, plays its paired movie once over it in a
 * video layer, telling a delegate when playback begins and ends. The fixture gives the view a
 * 20x30 green still with a movie path and records each delegate call as a string in events.
 * ScriptedVideoPlayers holds each player the view makes, so a test can look at it and drive it to
 * its end. The tests expect a new player for each start, one end report for each begin, and an end
 * report when playback is stopped or the photo is replaced.
 */
#include "support/ClockFixture.h"
#include "support/ScriptedVideoPlayer.h"

#include "platform/media/VideoLayerView.h"
#include "platform/photos/LivePhotoView.h"
#include "platform/ui/ImageView.h"

#include <QCoreApplication>

using orvotest::ScriptedVideoPlayers;
using platform::photos::LivePhoto;
using platform::photos::LivePhotoPlaybackStyle;
using platform::photos::LivePhotoView;

namespace {

class LivePhotoViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        view.setFrame(QRectF(0, 0, 200, 300));
        // The style turns into "begin full" or "begin hint", so a test can check which style was
        // asked for by comparing strings.
        view.delegate.willBeginPlayback = [this](LivePhotoView *, LivePhotoPlaybackStyle style) {
            events.push_back(style == LivePhotoPlaybackStyle::Full ? "begin full" : "begin hint");
        };
        // The style is left out here: each end records just "end", so a test checks only whether
        // and when playback ended.
        view.delegate.didEndPlayback = [this](LivePhotoView *, LivePhotoPlaybackStyle) {
            events.push_back("end");
        };
        QImage still(20, 30, QImage::Format_RGB32);
        still.fill(Qt::green);
        // The still is 20x30, so the image view's size check below can tell it apart from the
        // view's 200x300 frame.
        photo = {platform::Image(still), "/library/IMG_0001.mov"};
        view.setLivePhoto(photo);
    }

    platform::media::VideoLayerView *movieLayer() const {
        // Gives the first child of this type, or null if the view has none.
        return view.findChild<platform::media::VideoLayerView *>();
    }

    LivePhotoView view;
    LivePhoto photo;
    std::vector<QString> events;
};

TEST_F(LivePhotoViewTest, ThePairedMoviePlaysOnceOverTheStill) {
    // Created before startPlayback, so the player the view makes is one the test can inspect and
    // end.
    ScriptedVideoPlayers players;
    EXPECT_EQ(view.findChild<platform::ImageView *>()->image().size(), QSizeF(20, 30));

    view.startPlayback(LivePhotoPlaybackStyle::Full);
    ASSERT_EQ(players.made().size(), 1);
    EXPECT_EQ(players.last()->path(), "/library/IMG_0001.mov");
    EXPECT_TRUE(players.last()->isPlaying());
    EXPECT_TRUE(view.isPlaying());
    EXPECT_EQ(movieLayer()->player(), players.last());
    EXPECT_FALSE(movieLayer()->isHidden());
    EXPECT_EQ(events, std::vector<QString>{"begin full"});

    // Reaching the end must report "end", hide the layer and take the player off it.
    players.last()->reachEnd();
    EXPECT_EQ(events, (std::vector<QString>{"begin full", "end"}));
    EXPECT_FALSE(view.isPlaying());
    EXPECT_TRUE(movieLayer()->isHidden());
    EXPECT_EQ(movieLayer()->player(), nullptr);
    // The player goes by deferred deletion, so pending DeferredDelete events are handled before
    // the live players are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(players.aliveCount(), 0);  // once, then the player goes

    // Played again from the start with a new player.
    view.startPlayback(LivePhotoPlaybackStyle::Hint);
    EXPECT_EQ(players.made().size(), 2);
    // A new player at position 0 shows the movie starts over rather than going on from where it
    // stopped.
    EXPECT_DOUBLE_EQ(players.last()->position(), 0);
    EXPECT_EQ(events.back(), "begin hint");
}

TEST_F(LivePhotoViewTest, StoppingOrANewPhotoEndsThePlayback) {
    ScriptedVideoPlayers players;
    view.startPlayback(LivePhotoPlaybackStyle::Full);
    view.stopPlayback();
    EXPECT_EQ(events, (std::vector<QString>{"begin full", "end"}));
    // The guard is there because first() may be null once the player has been deleted.
    EXPECT_FALSE(players.made().first() && players.made().first()->isPlaying());
    view.stopPlayback();  // nothing plays: nothing to say
    EXPECT_EQ(events.size(), 2u);

    view.startPlayback(LivePhotoPlaybackStyle::Full);
    // Setting an empty photo while the movie plays must end playback with an "end" report.
    view.setLivePhoto({});
    EXPECT_EQ(events.back(), "end");
    EXPECT_TRUE(view.livePhoto().isNull());
    events.clear();
    view.startPlayback(LivePhotoPlaybackStyle::Full);  // no photo: nothing plays
    EXPECT_TRUE(events.empty());
}

// No scripted players here, so the start call alone must report both begin and end and leave the
// view not playing.
TEST_F(LivePhotoViewTest, WithoutAPlayerThePlaybackEndsAsItBegins) {
    view.startPlayback(LivePhotoPlaybackStyle::Full);
    EXPECT_EQ(events, (std::vector<QString>{"begin full", "end"}));
    EXPECT_FALSE(view.isPlaying());
}

}  // namespace
