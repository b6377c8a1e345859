#pragma once

#include "platform/photos/ImageManager.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

namespace platform {
class ImageView;
}
namespace platform::media {
class VideoLayerView;
class VideoPlayer;
}  // namespace platform::media

namespace platform::photos {

class LivePhotoView;

enum class LivePhotoPlaybackStyle { Full, Hint };

// What a live-photo view tells its owner; both hooks are optional.
struct LivePhotoViewDelegate {
    std::function<void(LivePhotoView *, LivePhotoPlaybackStyle)> willBeginPlayback;
    std::function<void(LivePhotoView *, LivePhotoPlaybackStyle)> didEndPlayback;
};

// Shows a live photo's still, and on startPlayback() plays its paired movie once over it, through a video
// player of the installed factory; at the movie's end (or stopPlayback()) the still shows again. Without
// a player factory playback ends as soon as it begins. Touches pass through it.
class LivePhotoView : public View {
    Q_OBJECT
public:
    explicit LivePhotoView(QWidget *parent = nullptr);
    ~LivePhotoView() override;

    LivePhotoViewDelegate delegate;

    const LivePhoto &livePhoto() const { return livePhoto_; }
    // Stops any playback; an empty live photo clears the view.
    void setLivePhoto(const LivePhoto &livePhoto);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    void startPlayback(LivePhotoPlaybackStyle style);
    void stopPlayback();
    bool isPlaying() const { return player_ != nullptr; }
    // The player of the playback in progress.
    media::VideoPlayer *player() const { return player_; }

protected:
    void layoutSubviews() override;

private:
    void endPlayback();

    LivePhoto livePhoto_;
    ContentMode contentMode_ = ContentMode::ScaleAspectFit;
    ImageView *still_;
    media::VideoLayerView *movie_;
    QPointer<media::VideoPlayer> player_;
    LivePhotoPlaybackStyle style_ = LivePhotoPlaybackStyle::Full;
};

}  // namespace platform::photos
