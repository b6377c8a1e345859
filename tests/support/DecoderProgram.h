#pragma once

#include "platform/media/heic/HeicWire.h"

#include <sys/types.h>
#include <QByteArray>
#include <QSize>
#include <QString>
#include <chrono>
#include <optional>

namespace orvotest {

// One HEIC decoder program (`program`, one of the app's own: plainHeicDecoder() for the one whose memory is
// held), started and spoken to as the app speaks to it (platform/media/heic/HeicProcess.h), but with its soft
// data limit set here for each request: for measuring what a decode needs, and for refusing it memory.
class DecoderProgram {
public:
    explicit DecoderProgram(const QString &program);
    ~DecoderProgram();
    DecoderProgram(const DecoderProgram &) = delete;
    DecoderProgram &operator=(const DecoderProgram &) = delete;

    // Whether it started and said it is ready.
    explicit operator bool() const { return pid_ > 0; }
    // Its data (VmData) now.
    qint64 data() const;
    // Its resident memory (VmRSS) now; 0 when unreadable.
    qint64 resident() const;

    struct Asked {
        platform::media::heic::Answer answer;
        qint64 peak = 0;                         // the most data it held while it worked, read all the time
        std::chrono::milliseconds processor{0};  // the processor time it took
    };
    // What `bytes` decode to for `fill` (a covering thumbnail's size, else the picture's); none when it
    // gave no answer.
    std::optional<QSize> decodedSize(const QByteArray &bytes, QSize fill);
    // Decodes `bytes` for `fill` with its soft data limit at `dataLimit` (its hard one when 0); none when it
    // gave no answer within ten minutes.
    std::optional<Asked> decode(const QByteArray &bytes, QSize fill, qint64 dataLimit = 0);

private:
    std::optional<Asked> ask(platform::media::heic::Request request, const QByteArray &bytes,
                             qint64 pixelBytes, qint64 dataLimit);

    pid_t pid_ = -1;
    platform::media::heic::Fd socket_;
    quint32 asked_ = platform::media::heic::kReady;
};

}  // namespace orvotest
