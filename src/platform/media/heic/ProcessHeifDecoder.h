#pragma once

#include "platform/media/HeifDecoder.h"
#include "platform/media/heic/HeicProcess.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::media::heic {

// HEIC pictures decoded in processes of their own (decoder/main.cpp), walled in so that a crafted file
// that takes one over reaches nothing (decoder/Sandbox.h), and whose abort, crash, hang or run on memory
// costs that one picture: refused with its reason in the log, while the app goes on and the next picture
// decodes in a new process. The app never loads libheif, and believes a decoder's answer only as far as it
// asked: sizes no larger than the picture's own boxes declare; a picture no larger than the decoder declared
// before, in rows of its width, in the memory the app made for it, answering this request, the decoder
// holding nothing it was handed once it answered, whatever it answered. A decoder that answers beyond that is
// ended with its picture and never asked again. A picture whose decoder failed before it answered it (it
// ended with the request unread, or said something else first), or whose kept decoder failed in any way,
// goes once more to a new one: a kept decoder may have been taken over by a picture before. A picture that a
// new decoder crashed on (SIGSEGV, SIGABRT, SIGSYS, SIGBUS, SIGILL or SIGFPE) is refused as the picture's
// own; every other failure is the decoder's, and the picture may decode at its next try.
//
// A process starts with the first picture asked for and is kept for the next ones, stopped while it waits
// (it spends no processor time), and passed over when it changed meanwhile. It takes one request at a time;
// pictures asked for on several threads at once each get a process, up to `most` processes in all, of
// either origin, and the rest wait for one. Pictures from a server (HeifDecoder::ServerPictures) are decoded
// by processes of their own, which never see the person's photos: a server picture that took one over would
// otherwise read the photos decoded after it. The bytes go to a process by descriptor (a file's own, or
// sealed shared memory), and its pixels come back in shared memory the app made for them, sized from what it
// asked and sealed against writing once the answer is in: mapped, not copied. A process that has spent
// `timeLimit` of processor time on one picture without answering (and what a larger picture needs beyond it,
// DecoderBounds.h: processorNeed), has had every thread asleep for `idleLimit`, has spent no processor time
// for `waitLimit` whatever its threads' states, or runs more threads than a decode does, is ended. No limit
// counts wall time while the decoder works: one that a busy machine keeps from its cores, but that gains
// processor time, finishes its picture within its processor time.
// Every picture not decoded is one log line with its reason, and one that failed for its decoder's sake
// rather than its own is noted as such (HeifDecoder::notePassingFailure). Once the app ends (quit()), every
// decoder is ended and no picture is decoded. Any thread.
class ProcessHeifDecoder : public HeifDecoder {
public:
    struct Options {
        QString program = QStringLiteral("orvo-heic-decoder");  // looked for as the app's own libraries are
        // Processor time for one picture, to which a larger one adds what it needs; time with every thread
        // asleep, which a good decode never spends; and time without any processor time spent, which a
        // decoder that merely waits for a core on a busy machine never spends either (a busy loop sharing two
        // cores with four others, the machine at a load of 31, went 0.45 s at most without a tick of it).
        std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
        std::chrono::milliseconds idleLimit = std::chrono::seconds(3);
        std::chrono::milliseconds waitLimit = std::chrono::seconds(60);
        int most = 0;  // processes in all, at work or waiting for a picture; 0: one for each core
        // Whether a picture's boxes are looked at first (HeifBoxes.h), so that a file whose main picture
        // libheif would abort on is refused without a decoder; tests turn it off to meet such a decoder.
        bool boxesChecked = true;
    };
    explicit ProcessHeifDecoder(Options options);
    ProcessHeifDecoder();
    ~ProcessHeifDecoder() override;

    QSize pixelSize(QIODevice &file) const override;
    Sizes sizes(QIODevice &file, QSize fill) const override;
    QImage decode(const QByteArray &data, QSize fill, QSize declared) const override;
    // Returns once every decoder of it has ended and been reaped.
    void quit() override;

    // The processes waiting for a picture now, of either origin, and the most that were ever at once.
    int kept() const;
    int mostAtOnce() const;

private:
    // Why an answer breaks what was asked; empty when it keeps to it.
    using Check = std::function<std::string(const Answer &)>;
    // Asks a waiting process of this thread's origin, or a new one, for a picture of `share` and `tiles`
    // (DecoderBounds.h), and keeps it for the next picture when its answer passes `check`; none, with the log
    // line `refused` makes of why, when it failed.
    std::optional<Answer> ask(const Request &request, std::span<const int> handed, qint64 share, int tiles,
                              const std::function<void(const std::string &)> &refused,
                              const Check &check) const;
    // A slot, once fewer than `most` are at work: this thread's until it gives it back; false, with no slot,
    // once the app ends. With it, in `process`, a waiting process of `origin` with `backstop` of its life
    // left where `reuse`, else none.
    bool take(Origin origin, std::chrono::seconds backstop, bool reuse,
              std::unique_ptr<HeicProcess> &process) const;
    bool quitting() const {
        const std::lock_guard lock(mutex_);
        return quit_;
    }
    // Keeps `process` for the next picture of `origin` (none: it failed), and gives the slot back.
    void giveBack(Origin origin, std::unique_ptr<HeicProcess> process) const;
    // The limits of a picture that needs `need` of processor time beyond the base.
    HeicProcess::Limits limits(std::chrono::seconds need) const {
        return {options_.timeLimit + need, options_.idleLimit, options_.waitLimit};
    }

    const Options options_;
    const int most_;
    const Fd appEnds_;  // readable once the app ends: every wait for a decoder ends at once
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable std::vector<std::unique_ptr<HeicProcess>> kept_[2];  // by origin, the longest kept first
    // Those at work, and those let go and not yet reaped: all count towards `most`.
    mutable int atWork_ = 0, ending_ = 0, mostAtOnce_ = 0;
    bool quit_ = false;
};

}  // namespace platform::media::heic
