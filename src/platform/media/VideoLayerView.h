#pragma once

#include "platform/ui/ContentMode.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform::media {

class VideoPlayer;

// Shows the picture of the player attached to it, placed by its gravity (the aspect-fit, aspect-fill and
// stretch content modes); nothing while none is attached. Touches pass through it.
class VideoLayerView : public View {
    Q_OBJECT
public:
    explicit VideoLayerView(QWidget *parent = nullptr);

    VideoPlayer *player() const { return player_; }
    // Attaches the player (leaving the one before); nullptr detaches. The view does not own it.
    void setPlayer(VideoPlayer *player);
    ContentMode videoGravity() const { return gravity_; }
    void setVideoGravity(ContentMode gravity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<VideoPlayer> player_;
    QMetaObject::Connection frames_;
    ContentMode gravity_ = ContentMode::ScaleAspectFit;
};

}  // namespace platform::media
