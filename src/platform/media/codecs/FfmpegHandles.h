/*
 * Wraps each FFmpeg object in a std::unique_ptr whose deleter calls that object's own release
 * function, so the objects are freed on any return path of the code that holds them.
 */
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media::ffmpeg {

// Owning handles for the FFmpeg objects, each freed with its own call.
struct InputClose {
    // avformat_close_input takes a pointer to the pointer and sets it to null; the local copy
    // takes that write.
    void operator()(AVFormatContext *input) const { avformat_close_input(&input); }
};
struct OutputFree {
    void operator()(AVFormatContext *output) const {
        // An output's file is opened on its own by avio_open, so it is closed here before the
        // context is freed; pb is null when no file was opened.
        if (output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
    }
};
struct CodecFree {
    void operator()(AVCodecContext *codec) const { avcodec_free_context(&codec); }
};
struct PacketFree {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFree {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct ScaleFree {
    void operator()(SwsContext *scale) const { sws_freeContext(scale); }
};
struct ResampleFree {
    void operator()(SwrContext *resample) const { swr_free(&resample); }
};
struct FifoFree {
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};

using Input = std::unique_ptr<AVFormatContext, InputClose>;
using Output = std::unique_ptr<AVFormatContext, OutputFree>;
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Scale = std::unique_ptr<SwsContext, ScaleFree>;
using Resample = std::unique_ptr<SwrContext, ResampleFree>;
using Fifo = std::unique_ptr<AVAudioFifo, FifoFree>;

}  // namespace platform::media::ffmpeg
