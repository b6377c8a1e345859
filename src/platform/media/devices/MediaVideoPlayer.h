#pragma once

#include "platform/media/VideoPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoSink>

namespace platform::media {

// The video player over the system's media player. Only the application makes these (its factory asks the
// devices' library); tests never wake the multimedia back end.
class MediaVideoPlayer : public VideoPlayer {
    Q_OBJECT
public:
    MediaVideoPlayer(const QString &path, QObject *parent);
    ~MediaVideoPlayer() override;

    void play() override;
    void pause() override;
    void seek(double seconds) override;
    bool isPlaying() const override;
    double position() const override;

private:
    // The player goes first: it hands its frames and sound to these.
    QVideoSink sink_;
    QAudioOutput audio_;
    QMediaPlayer player_;
};

}  // namespace platform::media
