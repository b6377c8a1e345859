#pragma once

#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/ThreadGroup.h"

#include <sys/types.h>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

namespace platform::media::heic {

// One HEIC decoder process, asked one request at a time. It never outlives the app: it ends when the
// app's end of its socket closes, and the kernel ends it when the app does. It inherits nothing of the
// app's but its socket: no environment, no other descriptor, /dev/null for its standard input, output and
// error. Where the system offers the app a pids control group, the decoder runs in one of its own
// (ThreadGroup.h), which holds it to the threads a decode runs. Any thread.
class HeicProcess {
public:
    // How long its start or one request may take, each counted by what the decoder does, never by how long
    // a busy machine keeps it from a core: `processor` of its own processor time; `idle` with every thread
    // of it asleep and no processor time spent, for one that hangs waiting on a thread of its own that never
    // comes; and `wait` with no processor time spent at all, whatever its threads' states, behind both.
    struct Limits {
        std::chrono::milliseconds processor;
        std::chrono::milliseconds idle;
        std::chrono::milliseconds wait;
    };

    // Starts `program`, one of the app's own (OwnLibrary.h), and waits within `limits` until it says it is
    // ready (walled in, HeicWire.h); null, with `failure` saying why, when it is missing, could not be
    // started, ended first (by what signal or with what exit code, as soon as it has), or is not the app's
    // to look into (its /proc entry unreadable: the app could not tell what it keeps). Once `appEnds` (a
    // descriptor that outlives it) can be read, every wait for it ends at once, and it with that wait.
    static std::unique_ptr<HeicProcess> start(const QString &program, Limits limits, int appEnds,
                                              std::string &failure);
    // Ends it if it still runs (SIGKILL) and reaps it: no process is left behind.
    ~HeicProcess();
    HeicProcess(const HeicProcess &) = delete;
    HeicProcess &operator=(const HeicProcess &) = delete;

    // Why it cannot take another picture; empty when it can: it ended since its last answer or said
    // something unasked, spent processor time or runs more threads than a decode needs while it waited, or
    // has not `backstop` of processor time left of its life's (DecoderBounds.h: processorBackstop, the
    // picture's).
    std::string whyNotWaiting(std::chrono::seconds backstop) const;

    // Stopped until it is asked again: a kept decoder spends no processor time while it waits for work.
    // Why it cannot be kept, empty when it rests: its stop did not land within bounds::kStopLands.
    std::string rest();

    // Why an exchange failed, and whether the decoder failed before it answered the request (it ended with
    // the request unread, or said something else first): then the picture had no part in it.
    struct Failure {
        std::string why;
        bool beforeItsAnswer = false;
        int signal = 0;  // the signal it ended by of itself, if it did, with the request read
    };
    // Sends `request` (numbered here) with the descriptors of the picture's bytes and, for a decode, of the
    // memory made for its pixels, the decoder's memory held to what it holds now and `share` more and its
    // processor time to what it spent and the backstop of a picture of `share` and `tiles`
    // (DecoderBounds.h), and waits for the answer within `limits`. None when it ended, ran over a limit or
    // answered out of form or to another request: then it is spent (ended and reaped once dropped) and
    // `failure` says why.
    std::optional<Answer> exchange(Request request, std::span<const int> handed, qint64 share, int tiles,
                                   Limits limits, Failure &failure);

    // Why, once it answered, it holds a descriptor other than its own (ProcessFacts.h: descriptorsOf), empty
    // when it does not: one of the app's memory kept would hold it past every limit of the decoder's own. (A
    // mapping of it kept, the filter allows only of the pixels' memory, which the app's seal against writing
    // then finds.)
    std::string keptDescriptor() const;

private:
    HeicProcess(pid_t pid, Fd socket, int appEnds, std::unique_ptr<ThreadGroup> threads)
        : pid_(pid), socket_(std::move(socket)), appEnds_(appEnds), threads_(std::move(threads)) {}
    // The next datagram, numbered `number`, within `limits` of its processor time from `before`.
    std::optional<Answer> answer(quint32 number, std::chrono::milliseconds before, Limits limits,
                                 Failure &failure);
    // Why it is past what a decode needs while it works, empty when it is not.
    std::string overItsThreads() const;
    // Its soft limits for one picture, below the hard ones it set itself, having spent `spent` of processor
    // time so far: false when it ended.
    bool holdTo(qint64 share, int tiles, std::chrono::milliseconds spent);
    // Why it is no longer there, once it has ended: reaped here, the signal it ended by in `signal`.
    std::string endedBecause(int *signal = nullptr);

    pid_t pid_;
    Fd socket_;
    int appEnds_;
    // Its threads held by the kernel, where the system offers that (ThreadGroup.h); removed once it is
    // reaped, which the destructor's body does first.
    std::unique_ptr<ThreadGroup> threads_;
    quint32 asked_ = kReady;
    bool memoryHeld_ = false;  // as it said when it was ready
    bool reaped_ = false;
    std::optional<std::chrono::milliseconds> rested_;  // its processor time when it was stopped to wait
};

}  // namespace platform::media::heic
