/*
 * Reads the movie's facts once, when it is constructed, through the installed codecs; each
 * frameAt() call asks the codecs again by path.
 */
#include "platform/media/VideoFile.h"

#include "platform/media/MediaCodecs.h"

namespace platform::media {

VideoFile::VideoFile(QString path) : path_(std::move(path)) {
    const VideoFacts facts = MediaCodecs::shared().videoFacts(path_);
    valid_ = facts.valid;
    size_ = facts.size;
    duration_ = facts.duration;
}

QImage VideoFile::frameAt(double seconds) const {
    return MediaCodecs::shared().videoFrame(path_, seconds);
}

}  // namespace platform::media
