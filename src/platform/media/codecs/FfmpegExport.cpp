/*
 * Transcodes one movie in a single pass. Transcoder opens the input with the QuickTime reader and
 * takes its best video stream and decoder, then builds an MP4 output whose video encoder is fitted
 * into 960 x 540 and whose sound goes through FfmpegSoundTrack. run() reads packets in file order,
 * sends sound packets to the sound track and video packets through decode, scale and encode, and
 * then flushes the decoder, the encoder and the sound track before it writes the trailer. Each
 * step answers with a short error word, and the first failure ends the export.
 */
#include "platform/media/codecs/FfmpegExport.h"

#include "platform/media/codecs/FfmpegSoundTrack.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

namespace platform::media {

namespace {

using namespace ffmpeg;

const int kPresetWidth = 960;
const int kPresetHeight = 540;

// Encoders want even sides; the nearest keeps the aspect best.
int even(double side) {
    // Rounds to the nearest even number, at least 2: 303.75 halves to 151.875, which rounds to
    // 152, giving 304.
    return std::max(2, int(std::lround(side / 2)) * 2);
}

// One export, run to its end on the worker; an empty answer means it completed.
class Transcoder {
public:
    explicit Transcoder(const std::atomic<bool> &cancelled) : cancelled_(cancelled) {}

    QString run(const QString &inputPath, const QString &outputPath, bool fastStart) {
        if (const QString error = openInput(inputPath); !error.isEmpty()) return error;
        if (const QString error = openOutput(outputPath, fastStart); !error.isEmpty()) return error;
        Packet packet(av_packet_alloc());
        while (av_read_frame(input_.get(), packet.get()) >= 0) {
            // Cancellation is checked once for each packet read.
            if (cancelled_) return QStringLiteral("cancelled");
            if (packet->stream_index == sound_.inputStream()) {
                if (!sound_.write(packet.get())) return QStringLiteral("sound");
                continue;
            }
            // Packets of any other stream are only unreferenced; `sent` stays 0 for them, so they
            // raise no error.
            const bool ours = packet->stream_index == stream_;
            const int sent = ours ? avcodec_send_packet(decoder_.get(), packet.get()) : 0;
            av_packet_unref(packet.get());
            // EAGAIN is not counted as a failure; the decoder is drained either way.
            if (sent < 0 && sent != AVERROR(EAGAIN)) return QStringLiteral("decode");
            if (ours && !drainDecoder()) return QStringLiteral("encode");
        }
        if (cancelled_) return QStringLiteral("cancelled");
        // A null packet puts the decoder into draining mode, so the drain that follows returns the
        // frames it still held; encode(nullptr) does the same for the encoder.
        avcodec_send_packet(decoder_.get(), nullptr);
        if (!drainDecoder() || !encode(nullptr)) return QStringLiteral("encode");
        if (!sound_.finish()) return QStringLiteral("sound");
        if (av_write_trailer(output_.get()) < 0) return QStringLiteral("write");
        return {};
    }

private:
    QString openInput(const QString &path) {
        AVFormatContext *input = nullptr;
        static const AVInputFormat *const movie = av_find_input_format("mov");
        if (avformat_open_input(&input, QFile::encodeName(path).constData(), movie, nullptr) < 0)
            return QStringLiteral("open");
        // The input is owned from the moment it opens, so a probe failure below still closes it.
        input_.reset(input);
        if (avformat_find_stream_info(input, nullptr) < 0) return QStringLiteral("probe");
        const AVCodec *codec = nullptr;
        // Also returns the stream's decoder through `codec`; a negative answer means no video
        // stream or no decoder for it.
        stream_ = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return QStringLiteral("no video");
        decoder_.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder_.get(), input->streams[stream_]->codecpar);
        if (avcodec_open2(decoder_.get(), codec, nullptr) < 0) return QStringLiteral("decoder");
        return {};
    }

    static const AVCodec *videoEncoder() {
        if (const AVCodec *h264 = avcodec_find_encoder(AV_CODEC_ID_H264)) return h264;
        return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    }

    QString openOutput(const QString &path, bool fastStart) {
        const QByteArray local = QFile::encodeName(path);
        AVFormatContext *output = nullptr;
        if (avformat_alloc_output_context2(&output, nullptr, "mp4", local.constData()) < 0)
            return QStringLiteral("container");
        output_.reset(output);
        const AVStream *in = input_->streams[stream_];
        const AVCodec *codec = videoEncoder();
        if (!codec) return QStringLiteral("no encoder");
        encoder_.reset(avcodec_alloc_context3(codec));
        // The coded picture shrinks to fit the preset; the display matrix is carried over, so a sideways
        // movie fits with its sides as shown.
        const uint8_t *matrix = av_stream_get_side_data(in, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
        // Only the first four bytes are tested, that is, the matrix's first 32-bit entry. That
        // entry is zero for a quarter-turn rotation, whose picture is shown with width and height
        // swapped.
        const bool sideways =
            matrix && (matrix[0] == 0 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 0);
        const double shownWidth = sideways ? decoder_->height : decoder_->width;
        const double shownHeight = sideways ? decoder_->width : decoder_->height;
        // Example: a 1920 x 1080 coded picture shown sideways is 1080 x 1920 on screen, so factor
        // = min(1, 960/1080, 540/1920) = 0.28125 and the encoder gets even(540) x even(303.75) =
        // 540 x 304, still in coded orientation. The factor never exceeds 1, so a small movie
        // keeps its size.
        const double factor = std::min({1.0, kPresetWidth / shownWidth, kPresetHeight / shownHeight});
        encoder_->width = even(decoder_->width * factor);
        encoder_->height = even(decoder_->height * factor);
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        const AVRational rate = av_guess_frame_rate(input_.get(), const_cast<AVStream *>(in), nullptr);
        // A rate that cannot be guessed (num 0) becomes 30 fps; the time base is one tick per
        // frame.
        encoder_->framerate = rate.num > 0 ? rate : AVRational{30, 1};
        encoder_->time_base = av_inv_q(encoder_->framerate);
        encoder_->bit_rate = 2'000'000;
        encoder_->gop_size = 30;
        if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (codec->id == AV_CODEC_ID_H264) av_opt_set(encoder_->priv_data, "preset", "veryfast", 0);
        if (avcodec_open2(encoder_.get(), codec, nullptr) < 0) return QStringLiteral("encoder");
        out_ = avformat_new_stream(output, nullptr);
        avcodec_parameters_from_context(out_->codecpar, encoder_.get());
        // The muxer may change out_->time_base when it writes the header, so encode() rescales
        // every packet into it.
        out_->time_base = encoder_->time_base;
        if (matrix) {
            const size_t size = 9 * sizeof(int32_t);
            if (uint8_t *copy = av_stream_new_side_data(out_, AV_PKT_DATA_DISPLAYMATRIX, size))
                std::memcpy(copy, matrix, size);
        }
        // The sound stream is added before the file opens and the header is written, because
        // streams cannot be added after the header.
        if (const QString error = sound_.open(input_.get(), output); !error.isEmpty()) return error;
        if (avio_open(&output->pb, local.constData(), AVIO_FLAG_WRITE) < 0) return QStringLiteral("write");
        AVDictionary *options = nullptr;
        if (fastStart) av_dict_set(&options, "movflags", "+faststart", 0);
        const int header = avformat_write_header(output, &options);
        av_dict_free(&options);
        if (header < 0) return QStringLiteral("write");
        // Made once from the decoder's opened size and format, so every decoded frame is taken to
        // have them.
        scale_.reset(sws_getContext(decoder_->width, decoder_->height, decoder_->pix_fmt, encoder_->width,
                                    encoder_->height, encoder_->pix_fmt, SWS_BICUBIC, nullptr, nullptr,
                                    nullptr));
        return scale_ ? QString() : QStringLiteral("scale");
    }

    bool drainDecoder() {
        Frame frame(av_frame_alloc());
        while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
            Frame scaled(av_frame_alloc());
            scaled->format = encoder_->pix_fmt;
            scaled->width = encoder_->width;
            scaled->height = encoder_->height;
            if (av_frame_get_buffer(scaled.get(), 0) < 0) return false;
            sws_scale(scale_.get(), frame->data, frame->linesize, 0, decoder_->height, scaled->data,
                      scaled->linesize);
            // Frames are stamped 0, 1, 2 … in the 1/framerate time base, whatever times the source
            // gave them.
            scaled->pts = nextPts_++;
            av_frame_unref(frame.get());
            if (!encode(scaled.get())) return false;
        }
        return true;
    }

    bool encode(const AVFrame *frame) {
        if (avcodec_send_frame(encoder_.get(), frame) < 0) return false;
        Packet packet(av_packet_alloc());
        int received = 0;
        while ((received = avcodec_receive_packet(encoder_.get(), packet.get())) >= 0) {
            av_packet_rescale_ts(packet.get(), encoder_->time_base, out_->time_base);
            packet->stream_index = out_->index;
            if (av_interleaved_write_frame(output_.get(), packet.get()) < 0) return false;
        }
        // EAGAIN (more input wanted) and EOF (fully flushed) end the loop normally; any other code
        // is a failure.
        return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
    }

    // A reference, so the caller's flag must outlive the export.
    const std::atomic<bool> &cancelled_;
    Input input_;
    Output output_;
    Codec decoder_;
    Codec encoder_;
    Scale scale_;
    FfmpegSoundTrack sound_;
    AVStream *out_ = nullptr;
    int stream_ = -1;
    int64_t nextPts_ = 0;
};

}  // namespace

QString ffmpegExport(const QString &inputPath, const QString &outputPath, bool fastStart,
                     const std::atomic<bool> &cancelled) {
    return Transcoder(cancelled).run(inputPath, outputPath, fastStart);
}

}  // namespace platform::media
