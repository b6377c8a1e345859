#include "platform/media/codecs/FfmpegVideo.h"

#include "platform/media/codecs/FfmpegHandles.h"

#include <QFile>
#include <QTransform>
#include <cmath>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

namespace platform::media {

namespace {

using namespace ffmpeg;

struct Opened {
    Input input;
    int stream = -1;
};

Opened open(const QString &path) {
    // A file that is no movie is reported by isValid(); the libraries' own lines would only be noise.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    Q_UNUSED(quiet);
    Opened opened;
    AVFormatContext *input = nullptr;
    const QByteArray local = QFile::encodeName(path);
    // Only the phone's containers (MP4 and QuickTime): no other demuxer ever probes a library file.
    static const AVInputFormat *const movie = av_find_input_format("mov");
    if (avformat_open_input(&input, local.constData(), movie, nullptr) < 0) return opened;
    opened.input.reset(input);
    if (avformat_find_stream_info(input, nullptr) < 0) return opened;
    opened.stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return opened;
}

// Degrees clockwise that the stream's display matrix turns its pictures.
int clockwiseTurn(const AVStream *stream) {
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (std::isnan(counterclockwise)) return 0;
    const int turn = int(std::lround(-counterclockwise)) % 360;
    return turn < 0 ? turn + 360 : turn;
}

QImage toImage(const AVFrame *frame) {
    const Scale scale(
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                       AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale) return {};
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return image;
}

}  // namespace

VideoFacts ffmpegVideoFacts(const QString &path) {
    VideoFacts facts;
    const Opened opened = open(path);
    if (opened.stream < 0) return facts;
    const AVStream *stream = opened.input->streams[opened.stream];
    const QSize stored(stream->codecpar->width, stream->codecpar->height);
    if (stored.isEmpty()) return facts;
    facts.valid = true;
    facts.size = clockwiseTurn(stream) % 180 == 90 ? stored.transposed() : stored;
    double seconds = 0;
    if (opened.input->duration != AV_NOPTS_VALUE)
        seconds = double(opened.input->duration) / AV_TIME_BASE;
    else if (stream->duration != AV_NOPTS_VALUE)
        seconds = double(stream->duration) * av_q2d(stream->time_base);
    // A damaged file may claim a negative or endless length: its length is then unknown, as with none.
    facts.duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return facts;
}

QImage ffmpegVideoFrame(const QString &path, double seconds) {
    const Opened opened = open(path);
    if (opened.stream < 0) return {};
    AVFormatContext *input = opened.input.get();
    const AVStream *stream = input->streams[opened.stream];
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    const Codec decoder(avcodec_alloc_context3(codec));
    if (!codec || !decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    // A damaged file's time base or start can put the time beyond any stream position: it then seeks
    // from the start.
    const double ticks = std::max(seconds, 0.0) / av_q2d(stream->time_base);
    int64_t target = ticks >= 0 && ticks < 0x1p63 ? int64_t(ticks) : 0;
    if (stream->start_time != AV_NOPTS_VALUE && __builtin_add_overflow(target, stream->start_time, &target))
        target = 0;
    // Backwards lands on the key frame at or before the time, which decodes on its own.
    if (av_seek_frame(input, opened.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input, opened.stream, 0, AVSEEK_FLAG_BACKWARD);

    const Packet packet(av_packet_alloc());
    const Frame frame(av_frame_alloc());
    if (!packet || !frame) return {};
    bool draining = false;
    while (true) {
        const int received = avcodec_receive_frame(decoder.get(), frame.get());
        if (received == 0) break;
        if (received != AVERROR(EAGAIN) || draining) return {};
        if (av_read_frame(input, packet.get()) < 0) {
            // The end of the file: the decoder gives up what it still holds.
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        if (packet->stream_index == opened.stream) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
    }
    const QImage image = toImage(frame.get());
    const int turn = clockwiseTurn(stream);
    return turn == 0 || image.isNull() ? image : image.transformed(QTransform().rotate(turn));
}

}  // namespace platform::media
