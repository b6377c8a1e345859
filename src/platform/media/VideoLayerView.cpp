/*
 * Draws the attached player's current frame, scaled into the bounds by the gravity's content mode,
 * and repaints each time the player emits frameChanged.
 */
#include "platform/media/VideoLayerView.h"

#include "platform/media/VideoPlayer.h"

#include <QPainter>

namespace platform::media {

VideoLayerView::VideoLayerView(QWidget *parent) : View(parent) {
    setUserInteractionEnabled(false);
}

void VideoLayerView::setPlayer(VideoPlayer *player) {
    if (player_ == player) return;
    // The old connection is dropped first, so frames of a detached player no longer repaint this
    // view.
    disconnect(frames_);
    player_ = player;
    if (player) frames_ = connect(player, &VideoPlayer::frameChanged, this, [this] { update(); });
    update();
}

void VideoLayerView::setVideoGravity(ContentMode gravity) {
    gravity_ = gravity;
    update();
}

void VideoLayerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    // player_ is a QPointer, so a player that was destroyed reads as none here.
    if (!player_) return;
    const QImage frame = player_->currentFrame();
    if (frame.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentModeRect(gravity_, QSizeF(frame.size()), bounds()), frame);
}

}  // namespace platform::media
