/*
 * Builds a small test movie with FFmpeg. write() sets up an MPEG-4 encoder and stream, and
 * optionally a display matrix and a Tone stream, then writes the header. Each frame is painted one
 * colour, converted from RGB32 to YUV420P and passed to encode(), which rescales and writes the
 * packets. The video is fully flushed before the tone is written, and the trailer comes last. Any
 * failure leaves ok false, which skips every later step, while the frees still run.
 */
#include "support/ClipWriter.h"

#include <QFile>
#include <QImage>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace orvotest {

namespace {

// Sends one frame (or nullptr to flush) and writes every packet the encoder gives back.
bool encode(AVCodecContext *encoder, AVFrame *frame, AVFormatContext *output, AVStream *stream,
            int64_t duration = 1) {
    // A null frame starts draining, and the loop then hands out every held packet until
    // AVERROR_EOF.
    if (avcodec_send_frame(encoder, frame) < 0) return false;
    AVPacket *packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok) {
        const int received = avcodec_receive_packet(encoder, packet);
        // EAGAIN means the encoder needs another frame before it gives more; EOF means a flush is
        // complete.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
        if (received < 0) {
            ok = false;
            break;
        }
        // One frame long: without a length the container drops the last frame.
        if (duration > 0) packet->duration = duration;
        // Packet times come in the encoder's time base and must be put in the stream's, which the
        // muxer may have changed when it wrote the header.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        ok = av_interleaved_write_frame(output, packet) >= 0;
    }
    av_packet_free(&packet);
    return ok;
}

// The tone's encoder and stream, added before the header is written.
struct Tone {
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;

    // AAC takes planar float samples and raw PCM interleaved 16-bit ones; with one channel both
    // keep every sample in data[0].
    bool open(AVFormatContext *output, ClipWriter::Sound sound, int sampleRate) {
        const bool aac = sound == ClipWriter::Sound::Aac;
        const AVCodec *codec = avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE);
        encoder = avcodec_alloc_context3(codec);
        stream = avformat_new_stream(output, nullptr);
        // A missing piece stops here; the destructor still frees the encoder, and the stream
        // belongs to output.
        if (!codec || !encoder || !stream) return false;
        encoder->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
        encoder->sample_rate = sampleRate;
        av_channel_layout_default(&encoder->ch_layout, 1);
        encoder->time_base = {1, sampleRate};
        // Containers such as MP4 want the codec's setup once in the header rather than in the
        // packets.
        if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, codec, nullptr) < 0) return false;
        stream->time_base = encoder->time_base;
        return avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    }

    bool write(AVFormatContext *output, double seconds) {
        // The tone is as long as the pictures. One second at 44100 Hz is 44100 samples, which with
        // 1024-sample AAC frames is 43 full frames and a last one of 68.
        const int total = int(std::lround(seconds * encoder->sample_rate));
        // Raw PCM reports no frame size, so it is fed 1024 samples at a time.
        const int step = encoder->frame_size > 0 ? encoder->frame_size : 1024;
        AVFrame *frame = av_frame_alloc();
        bool ok = frame != nullptr;
        for (int at = 0; ok && at < total; at += step) {
            // av_frame_get_buffer needs a frame with no buffer attached, so each round starts from
            // an emptied one.
            av_frame_unref(frame);
            frame->nb_samples = std::min(step, total - at);
            frame->format = encoder->sample_fmt;
            frame->sample_rate = encoder->sample_rate;
            av_channel_layout_default(&frame->ch_layout, 1);
            ok = av_frame_get_buffer(frame, 0) >= 0;
            for (int i = 0; ok && i < frame->nb_samples; ++i) {
                // At half amplitude the peak is ±0.5 as float, or ±16383 as 16-bit samples.
                const double value = 0.5 * std::sin(2 * M_PI * 440 * (at + i) / encoder->sample_rate);
                if (encoder->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float *>(frame->data[0])[i] = float(value);
                else
                    reinterpret_cast<int16_t *>(frame->data[0])[i] = int16_t(value * 32767);
            }
            frame->pts = at;
            // A duration of zero keeps whatever length the encoder gave each packet.
            ok = ok && encode(encoder, frame, output, stream, 0);
        }
        av_frame_free(&frame);
        return ok && encode(encoder, nullptr, output, stream, 0);
    }

    ~Tone() { avcodec_free_context(&encoder); }
};

}  // namespace

// Cycles through six colours: frame 7 is 7 % 6 = 1, green.
QColor ClipWriter::colourOfFrame(int index) {
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    return colours[index % 6];
}

bool ClipWriter::write(const QString &path) const {
    const QByteArray local = QFile::encodeName(path);
    AVFormatContext *output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, local.constData()) < 0) return false;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext *encoder = avcodec_alloc_context3(codec);
    AVStream *stream = avformat_new_stream(output, nullptr);
    AVFrame *frame = av_frame_alloc();
    SwsContext *scale =
        sws_getContext(size.width(), size.height(), AV_PIX_FMT_RGB32, size.width(), size.height(),
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    bool ok = codec && encoder && stream && frame && scale;
    if (ok) {
        encoder->width = size.width();
        encoder->height = size.height();
        // One tick per frame: at 10 frames a second, frame i starts at i/10 s.
        encoder->time_base = {1, framesPerSecond};
        encoder->framerate = {framesPerSecond, 1};
        encoder->gop_size = keyFrameInterval;
        // With no B-frames, packets come out in the order the frames went in.
        encoder->max_b_frames = 0;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // Every frame is another colour: without this each one would count as a new scene and a key frame.
        av_opt_set_int(encoder, "sc_threshold", 1000000000, AV_OPT_SEARCH_CHILDREN);
        if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    }
    // av_display_rotation_set turns counterclockwise, hence the sign change for a clockwise turn.
    if (ok && clockwiseTurn != 0) {
        auto *matrix = reinterpret_cast<int32_t *>(
            av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        ok = matrix != nullptr;
        if (ok) av_display_rotation_set(matrix, -clockwiseTurn);
    }
    Tone tone;
    if (ok && sound != Sound::None) ok = tone.open(output, sound, sampleRate);
    if (ok) {
        // Set again just before the header, which the muxer may adjust; encode() rescales to
        // whatever it then holds.
        stream->time_base = encoder->time_base;
        ok = avio_open(&output->pb, local.constData(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(output, nullptr) >= 0;
    }
    if (ok) {
        frame->format = encoder->pix_fmt;
        frame->width = size.width();
        frame->height = size.height();
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (int i = 0; ok && i < frameCount; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colourOfFrame(i));
        const uint8_t *planes[4] = {picture.constBits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        // The encoder may still hold the previous frame's buffer, so the frame is made writable
        // before sws_scale fills its YUV planes.
        ok = av_frame_make_writable(frame) >= 0 &&
             sws_scale(scale, planes, strides, 0, size.height(), frame->data, frame->linesize) > 0;
        frame->pts = i;
        ok = ok && encode(encoder, frame, output, stream);
    }
    // Every video packet is drained before any tone packet is made.
    ok = ok && encode(encoder, nullptr, output, stream);
    if (ok && sound != Sound::None) ok = tone.write(output, double(frameCount) / framesPerSecond);
    ok = ok && av_write_trailer(output) >= 0;
    // The file is closed only if avio_open got that far; output is null when allocation failed.
    if (output && output->pb) avio_closep(&output->pb);
    sws_freeContext(scale);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(output);
    return ok;
}

}  // namespace orvotest
