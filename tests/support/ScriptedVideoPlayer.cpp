/*
 * Scripted players move only when a test calls them. ScriptedVideoPlayers installs a factory that
 * makes them and keeps a QPointer to each, and it removes that factory when it dies.
 */
#include "support/ScriptedVideoPlayer.h"

namespace orvotest {

void ScriptedVideoPlayer::reachEnd(double duration) {
    position_ = duration;
    playing_ = false;
    emit playedToEnd();
}

ScriptedVideoPlayers::ScriptedVideoPlayers() {
    platform::media::VideoPlayer::setFactory([this](const QString &path, QObject *parent) {
        auto *player = new ScriptedVideoPlayer(path, parent);
        made_.append(player);
        return player;
    });
}

ScriptedVideoPlayers::~ScriptedVideoPlayers() {
    platform::media::VideoPlayer::setFactory({});
}

// A QPointer turns null once its player is deleted, so this counts the players not yet destroyed.
int ScriptedVideoPlayers::aliveCount() const {
    int alive = 0;
    for (const QPointer<ScriptedVideoPlayer> &player : made_)
        if (player) ++alive;
    return alive;
}

}  // namespace orvotest
