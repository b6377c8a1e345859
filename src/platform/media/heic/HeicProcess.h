#pragma once

#include "platform/media/heic/HeicWire.h"

#include <sys/types.h>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace platform::media::heic {

// One HEIC decoder process, asked one request at a time. It never outlives the app: it ends when the
// app's end of its socket closes, and the kernel ends it when the app does. Any thread.
class HeicProcess {
public:
    // Starts `program`, one of the app's own (OwnLibrary.h); null, with `failure` saying why, when it is
    // missing or could not be started.
    static std::unique_ptr<HeicProcess> start(const QString &program, std::string &failure);
    // Ends it if it still runs (SIGKILL) and reaps it: no process is left behind.
    ~HeicProcess();
    HeicProcess(const HeicProcess &) = delete;
    HeicProcess &operator=(const HeicProcess &) = delete;

    // Whether it waits for a request: it has not ended since its last answer, nor said anything unasked.
    bool isWaiting() const;

    struct Reply {
        Answer answer;
        Fd pixels;  // with a decode's answer
    };
    // How long one request may take: `processor` of the decoder's own processor time, so that a decoder
    // that only waits for a core on a busy machine is not taken for one that hangs, and `wait` in all,
    // for one that hangs without spinning.
    struct Limits {
        std::chrono::milliseconds processor;
        std::chrono::milliseconds wait;
    };
    // Sends `request` with the descriptor of the picture's bytes and waits for the answer within `limits`.
    // None when it ended, ran over a limit or answered out of form: then it is spent (ended and reaped
    // once dropped) and `failure` says why.
    std::optional<Reply> exchange(const Request &request, int bytes, Limits limits, std::string &failure);

private:
    HeicProcess(pid_t pid, Fd socket) : pid_(pid), socket_(std::move(socket)) {}
    // Why it is no longer there, once it has ended: reaped here.
    std::string endedBecause();
    // The processor time it has taken so far; zero when that cannot be read.
    std::chrono::milliseconds processorTime() const;

    pid_t pid_;
    Fd socket_;
    bool reaped_ = false;
};

}  // namespace platform::media::heic
