/*
 * One process-wide factory, held in a function-local static, makes every player; showFrame() is
 * how subclasses publish a picture, and it stores the frame before emitting frameChanged so
 * listeners read the new one.
 */
#include "platform/media/VideoPlayer.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::media {

namespace {
VideoPlayer::Factory &factory() {
    static VideoPlayer::Factory installed;
    return installed;
}
}  // namespace

VideoPlayer *VideoPlayer::make(const QString &path, QObject *parent) {
    checkMainSequence();
    return factory() ? factory()(path, parent) : nullptr;
}

void VideoPlayer::setFactory(Factory made) {
    checkMainSequence();
    factory() = std::move(made);
}

void VideoPlayer::showFrame(const QImage &frame) {
    frame_ = frame;
    emit frameChanged();
}

}  // namespace platform::media
