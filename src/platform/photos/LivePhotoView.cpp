/*
 * Shows a still image view with a hidden video view above it, both sized to the bounds in
 * layoutSubviews. startPlayback makes a player for the live photo's movie and shows the video
 * view. endPlayback runs at the movie's end or through stopPlayback: it lets the player go and
 * tells the delegate. Every start first ends any playback in progress.
 */
#include "platform/photos/LivePhotoView.h"

#include "platform/media/VideoLayerView.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/ImageView.h"

namespace platform::photos {

LivePhotoView::LivePhotoView(QWidget *parent)
    : View(parent), still_(new ImageView(this)), movie_(new media::VideoLayerView(this)) {
    setUserInteractionEnabled(false);
    movie_->hide();
    setContentMode(contentMode_);
}

LivePhotoView::~LivePhotoView() {
    // Quietly: the owner is going too, or already gone.
    delegate = {};
    stopPlayback();
}

void LivePhotoView::setLivePhoto(const LivePhoto &livePhoto) {
    stopPlayback();
    livePhoto_ = livePhoto;
    still_->setImage(livePhoto.still);
}

void LivePhotoView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    still_->setContentMode(mode);
    movie_->setVideoGravity(mode);
}

void LivePhotoView::layoutSubviews() {
    View::layoutSubviews();
    still_->setFrame(bounds());
    movie_->setFrame(bounds());
}

void LivePhotoView::startPlayback(LivePhotoPlaybackStyle style) {
    stopPlayback();
    // An empty live photo calls neither hook.
    if (livePhoto_.isNull()) return;
    style_ = style;
    if (delegate.willBeginPlayback) delegate.willBeginPlayback(this, style);
    player_ = media::VideoPlayer::make(livePhoto_.moviePath, this);
    if (!player_) {
        // Without a player the owner still gets both hooks, one right after the other, so begin
        // and end stay paired.
        if (delegate.didEndPlayback) delegate.didEndPlayback(this, style);
        return;
    }
    connect(player_, &media::VideoPlayer::playedToEnd, this, &LivePhotoView::endPlayback);
    movie_->setPlayer(player_);
    movie_->show();
    player_->play();
}

void LivePhotoView::stopPlayback() {
    if (player_) endPlayback();
}

void LivePhotoView::endPlayback() {
    if (!player_) return;
    media::VideoPlayer *player = player_;
    // Cleared first, so isPlaying() is false inside didEndPlayback and a call back into
    // stopPlayback returns at once.
    player_ = nullptr;
    movie_->setPlayer(nullptr);
    movie_->hide();
    player->disconnect(this);
    player->pause();
    // Deleted later because this may run from the player's own playedToEnd signal.
    player->deleteLater();
    if (delegate.didEndPlayback) delegate.didEndPlayback(this, style_);
}

}  // namespace platform::photos
