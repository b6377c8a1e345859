/*
 * Plays one local file through QMediaPlayer. The player sends its pictures to a video sink, whose
 * frames become QImages passed to showFrame, and its sound to an audio output; reaching the end of
 * the media emits playedToEnd.
 */
#include "platform/media/devices/MediaVideoPlayer.h"

#include <QUrl>
#include <QVideoFrame>

namespace platform::media {

MediaVideoPlayer::MediaVideoPlayer(const QString &path, QObject *parent) : VideoPlayer(path, parent) {
    player_.setVideoOutput(&sink_);
    player_.setAudioOutput(&audio_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &frame) { showFrame(frame.toImage()); });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) emit playedToEnd();
    });
    player_.setSource(QUrl::fromLocalFile(path));
}

MediaVideoPlayer::~MediaVideoPlayer() {
    player_.stop();
}

void MediaVideoPlayer::play() {
    player_.play();
}

void MediaVideoPlayer::pause() {
    player_.pause();
}

void MediaVideoPlayer::seek(double seconds) {
    // Seconds become the player's milliseconds, cut toward zero: 1.2345 gives 1234.
    player_.setPosition(qint64(seconds * 1000));
}

bool MediaVideoPlayer::isPlaying() const {
    return player_.playbackState() == QMediaPlayer::PlayingState;
}

double MediaVideoPlayer::position() const {
    return double(player_.position()) / 1000;
}

}  // namespace platform::media
