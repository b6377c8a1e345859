#pragma once

#include "platform/media/VideoPlayer.h"

#include <QList>
#include <QPointer>

namespace orvotest {

// A video player that plays nothing: it keeps its state and moves only when a test says so.
class ScriptedVideoPlayer : public platform::media::VideoPlayer {
    Q_OBJECT
public:
    ScriptedVideoPlayer(const QString &path, QObject *parent) : VideoPlayer(path, parent) {}

    void play() override { playing_ = true; }
    void pause() override { playing_ = false; }
    void seek(double seconds) override { position_ = seconds; }
    bool isPlaying() const override { return playing_; }
    double position() const override { return position_; }

    // The movie shows this picture now.
    void show(const QImage &frame) { showFrame(frame); }
    // Plays on to the end: the player stops there and says so.
    void reachEnd(double duration = 3);

private:
    bool playing_ = false;
    double position_ = 0;
};

// While one lives, VideoPlayer::make() makes scripted players and lists them here.
class ScriptedVideoPlayers {
public:
    ScriptedVideoPlayers();
    ~ScriptedVideoPlayers();
    ScriptedVideoPlayers(const ScriptedVideoPlayers &) = delete;
    ScriptedVideoPlayers &operator=(const ScriptedVideoPlayers &) = delete;

    // Every player made so far, in order; a released one is null.
    const QList<QPointer<ScriptedVideoPlayer>> &made() const { return made_; }
    ScriptedVideoPlayer *last() const { return made_.isEmpty() ? nullptr : made_.last().data(); }
    // Those still alive.
    int aliveCount() const;

private:
    QList<QPointer<ScriptedVideoPlayer>> made_;
};

}  // namespace orvotest
