#pragma once

#include "platform/media/codecs/FfmpegHandles.h"

#include <QString>

namespace platform::media {

// A movie's sound carried into an export: copied as it is when the output container takes its codec, else
// decoded and written again as AAC. A movie without sound leaves the track closed.
class FfmpegSoundTrack {
public:
    // Adds the input's sound stream, if it has one, to the output; call before the output's header is written.
    QString open(AVFormatContext *input, AVFormatContext *output);
    bool isOpen() const { return out_ != nullptr; }
    int inputStream() const { return stream_; }

    // Takes one packet of the input's sound stream (and leaves it empty).
    bool write(AVPacket *packet);
    // Writes out what the decoder, the resampler and the encoder still hold; call before the trailer.
    bool finish();

private:
    QString openEncoder();
    bool drainDecoder();
    bool writeFifo(bool all);
    bool encode(const AVFrame *frame);

    AVFormatContext *output_ = nullptr;
    AVStream *in_ = nullptr;
    AVStream *out_ = nullptr;
    int stream_ = -1;
    ffmpeg::Codec decoder_;  // both empty while copying
    ffmpeg::Codec encoder_;
    ffmpeg::Resample resample_;
    ffmpeg::Fifo fifo_;
    int64_t nextPts_ = 0;
};

}  // namespace platform::media
