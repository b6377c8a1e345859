/*
 * Carries a movie's sound into the export in one of two modes that open() chooses. When the MP4
 * muxer takes the source codec, packets are copied with their times moved to start at zero.
 * Otherwise they are decoded, resampled to planar float at the source rate with at most two
 * channels, queued in a FIFO, and encoded to AAC in frames of the encoder's size. write() takes
 * each sound packet; finish() flushes the decoder, the resampler, the FIFO and the encoder in that
 * order, and does nothing in copy mode.
 */
#include "platform/media/codecs/FfmpegSoundTrack.h"

#include <algorithm>

namespace platform::media {

using namespace ffmpeg;

QString FfmpegSoundTrack::open(AVFormatContext *input, AVFormatContext *output) {
    const AVCodec *codec = nullptr;
    stream_ = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0) {
        // Any negative answer is stored as -1 and open() still succeeds, which gives an export
        // without sound.
        stream_ = -1;
        return {};
    }
    output_ = output;
    in_ = input->streams[stream_];
    out_ = avformat_new_stream(output, nullptr);
    if (!out_) return QStringLiteral("sound stream");
    // Copying is chosen only when the muxer answers 1 (surely supported); an answer of 0 or a
    // negative one takes the transcoding path.
    if (avformat_query_codec(output->oformat, in_->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 1) {
        if (avcodec_parameters_copy(out_->codecpar, in_->codecpar) < 0) return QStringLiteral("sound copy");
        // The source's codec tag belongs to its own container; zero lets the MP4 muxer choose one.
        out_->codecpar->codec_tag = 0;
        out_->time_base = in_->time_base;
        return {};
    }
    if (!codec) return QStringLiteral("sound decoder");
    decoder_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder_.get(), in_->codecpar);
    if (avcodec_open2(decoder_.get(), codec, nullptr) < 0) return QStringLiteral("sound decoder");
    // Raw samples in a QuickTime file may name only their channel count.
    if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&decoder_->ch_layout, decoder_->ch_layout.nb_channels);
    return openEncoder();
}

QString FfmpegSoundTrack::openEncoder() {
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return QStringLiteral("no sound encoder");
    encoder_.reset(avcodec_alloc_context3(codec));
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = decoder_->sample_rate;
    // The source rate is kept and the channel count is capped at two with the default layout, so
    // the resampler folds wider sound into stereo.
    av_channel_layout_default(&encoder_->ch_layout, std::min(decoder_->ch_layout.nb_channels, 2));
    encoder_->bit_rate = 128'000;
    encoder_->time_base = {1, encoder_->sample_rate};
    if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder_.get(), codec, nullptr) < 0) return QStringLiteral("sound encoder");
    avcodec_parameters_from_context(out_->codecpar, encoder_.get());
    out_->time_base = encoder_->time_base;

    SwrContext *resample = nullptr;
    if (swr_alloc_set_opts2(&resample, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                            &decoder_->ch_layout, decoder_->sample_fmt, decoder_->sample_rate, 0,
                            nullptr) < 0)
        return QStringLiteral("resample");
    resample_.reset(resample);
    if (swr_init(resample) < 0) return QStringLiteral("resample");
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, 1));
    return fifo_ ? QString() : QStringLiteral("sound buffer");
}

bool FfmpegSoundTrack::write(AVPacket *packet) {
    if (!decoder_) {
        // Copied packets start where the movie's pictures start, at zero.
        const int64_t start = in_->start_time == AV_NOPTS_VALUE ? 0 : in_->start_time;
        if (packet->pts != AV_NOPTS_VALUE) packet->pts -= start;
        if (packet->dts != AV_NOPTS_VALUE) packet->dts -= start;
        av_packet_rescale_ts(packet, in_->time_base, out_->time_base);
        packet->stream_index = out_->index;
        // -1 marks the byte position as unknown, because the input file's position means nothing
        // in the output.
        packet->pos = -1;
        return av_interleaved_write_frame(output_, packet) >= 0;
    }
    const int sent = avcodec_send_packet(decoder_.get(), packet);
    av_packet_unref(packet);
    // A corrupt packet (AVERROR_INVALIDDATA) is skipped instead of ending the export, and EAGAIN
    // is let through as well.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return false;
    // write(false) encodes only whole frames; any remainder waits in the FIFO for later packets or
    // for finish().
    return drainDecoder() && writeFifo(false);
}

bool FfmpegSoundTrack::finish() {
    if (!decoder_) return true;
    avcodec_send_packet(decoder_.get(), nullptr);
    if (!drainDecoder()) return false;
    Frame rest(av_frame_alloc());
    av_channel_layout_copy(&rest->ch_layout, &encoder_->ch_layout);
    rest->format = encoder_->sample_fmt;
    rest->sample_rate = encoder_->sample_rate;
    // A null input makes the resampler flush the samples it still buffers, which are queued before
    // the last, short frame.
    if (swr_convert_frame(resample_.get(), rest.get(), nullptr) < 0) return false;
    if (rest->nb_samples > 0 &&
        av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(rest->data), rest->nb_samples) < 0)
        return false;
    return writeFifo(true) && encode(nullptr);
}

bool FfmpegSoundTrack::drainDecoder() {
    Frame frame(av_frame_alloc());
    while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
        Frame converted(av_frame_alloc());
        av_channel_layout_copy(&converted->ch_layout, &encoder_->ch_layout);
        converted->format = encoder_->sample_fmt;
        converted->sample_rate = encoder_->sample_rate;
        // Allocates the converted frame from the layout, format and rate set above; the output may
        // hold fewer samples than the input, or none, while the resampler buffers.
        const int done = swr_convert_frame(resample_.get(), converted.get(), frame.get());
        av_frame_unref(frame.get());
        if (done < 0) return false;
        if (converted->nb_samples > 0 &&
            av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(converted->data),
                                converted->nb_samples) < 0)
            return false;
    }
    return true;
}

// The encoder takes whole frames of its own size; the last one may be short.
bool FfmpegSoundTrack::writeFifo(bool all) {
    // Where the encoder reports no frame size, 1024 samples are used.
    const int size = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    // Example: with 2500 samples queued and size 1024, write(false) sends two frames and keeps
    // 452; write(true) from finish() then sends those 452 as a short last frame.
    while (av_audio_fifo_size(fifo_.get()) >= size || (all && av_audio_fifo_size(fifo_.get()) > 0)) {
        Frame frame(av_frame_alloc());
        frame->nb_samples = std::min(size, av_audio_fifo_size(fifo_.get()));
        av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = encoder_->sample_rate;
        if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
        if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void **>(frame->data), frame->nb_samples) <
            frame->nb_samples)
            return false;
        // pts counts the samples sent, in the 1/sample_rate time base, so the sound starts at zero
        // like the pictures.
        frame->pts = nextPts_;
        nextPts_ += frame->nb_samples;
        if (!encode(frame.get())) return false;
    }
    return true;
}

bool FfmpegSoundTrack::encode(const AVFrame *frame) {
    if (avcodec_send_frame(encoder_.get(), frame) < 0) return false;
    Packet packet(av_packet_alloc());
    int received = 0;
    while ((received = avcodec_receive_packet(encoder_.get(), packet.get())) >= 0) {
        av_packet_rescale_ts(packet.get(), encoder_->time_base, out_->time_base);
        packet->stream_index = out_->index;
        if (av_interleaved_write_frame(output_, packet.get()) < 0) return false;
    }
    return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
}

}  // namespace platform::media
