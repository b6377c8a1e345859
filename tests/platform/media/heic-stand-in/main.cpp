// A HEIC decoder that misbehaves on purpose, for the tests of the app's side of the decoder processes. It is
// spawned as the real one is and holds the real one's limits, but puts up no walls, and so also stands for
// the real decode outside them. By the size of the cell asked for:
//   1 x 1   a decode waits for ever, every thread asleep
//   2 x 2   a decode takes far more memory than its share
//   3 x 3   a decode spins for ever
//   4 x 4   a decode spends 0.6 s of processor time, then decodes
//   5 x 5   a decode answers a picture twice as wide as it declared, at its declared height, in rows of that
//           width
//   6 x 6   a decode answers rows of 2,147,483,632 bytes
//   7 x 7   a decode's answer comes with a descriptor
//   8 x 8   the answer to a size request comes again, late, before the answer to the next request
//   9 x 9   after the answer to a decode, the next request ends it (SIGTERM) before it reads that request
//  10 x 10  a decode's answer comes with a second one behind it, unasked, in the same call
//  11 x 11  a decode keeps a writable mapping of its pixels past its answer
//  12 x 12  a decode keeps a descriptor of the picture's bytes past its answer, as the first one free (4)
//  13 x 13  a size request is answered 8192 x 8192, whatever the picture
//  14 x 14  a decode's thread cannot start (the C++ library throws)
//  15 x 15  a decode works slowly for ever: 10 ms of processor time, then a nap of 20 ms, over and over
//  16 x n   a decode runs n threads in all for half a second, then decodes
//  17 x 17  a decode starts threads until the kernel refuses one, names itself orvo-held-all and waits for
//           ever, every thread asleep
//  18 x 18  after the answer to a decode, it spins for ever
//  19 x 19  a decode is refused, keeping a writable mapping of its pixels past its answer
//  21 x 21  a decode is refused with no reason
//  22 x 22  a decode's answer comes four bytes short
//  23 x 23  a decode's answer comes sixteen bytes long
//  24 x 24  a decode shrinks the pixels' memory to nothing once it wrote them
//  25 x 25  a size request writes into the picture's bytes
//  26 x 26  a size request is answered with a thumbnail twice the picture's sides
//  27 x 27  a decode's pixels are answered in a form of no number the app knows
//  28 x 28  after the answer to a decode, once stopped and continued, twenty more threads, asleep, as many
//           as the kernel lets it start, after which it names itself orvo-tried-20
//  29 x 29  a decode holds 100 MB more of its data for good (reserved, not written), then decodes
//  30 x 30  a decode spends 0.3 s of processor time in spells of 10 ms, a nap of 110 ms after each (3.3 s
//           asleep in all), then decodes
//  31 x 31  a decode keeps a descriptor of the picture's bytes past its answer in the place of its standard
//           input (0)
//  33 x 33  a decode is refused, keeping a descriptor of the picture's bytes past its answer (4)
//  34 x 34  after the answer to a decode, a handler of SIGCONT says four bytes unasked
//  35 x 35  after the answer to a decode, it reads the next request and ends by SIGSEGV
//  36 x n   a decode ends by signal n
//  37 x 37  a decode throws std::bad_alloc
//  38 x 38  a decode waits for ever on a child of its own: its thread waits on the kernel, spending nothing
//  39 x 39  a decode closes its /proc entry to its user (no longer dumpable), then decodes
//  40 x 40  a decode's answer comes with twenty more threads, asleep, started just before it
//  41 x 41  from before the answer to a decode, a thread of its own waits on a child for ever: no stop lands
//           on it
//  42 x 42  a decode keeps a descriptor of the picture's bytes past its answer at 9, and no other
//  43 x 43  a decode runs forty threads at once for a moment (as many as the kernel lets it start), all
//           ended before it decodes
//  44 x 44  a decode waits for SIGUSR1, every thread asleep, then decodes; after its answer it spins for ever
// Every other request is answered as the real decoder answers it. Built as orvo-heic-stand-in-unready, it
// aborts before it says it is ready.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using platform::media::LibheifDecoder;
using namespace platform::media::heic;

// Spins for ever: the empty statement with a clobber keeps the compiler from taking the loop away.
[[noreturn]] void spinForEver() {
    for (;;) asm volatile("" ::: "memory");
}

double processorSeconds() {
    timespec spent{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

void spendProcessorTime(double seconds) {
    const double until = processorSeconds() + seconds;
    while (processorSeconds() < until) {
    }
}

void *asleep(void *) {
    for (;;) ::pause();
}

// Threads until the kernel refuses one, each on a small stack, so that the process limit refuses it before
// the data limit does.
void startThreadsUntilRefused() {
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, PTHREAD_STACK_MIN);
    pthread_t thread;
    while (pthread_create(&thread, &small, asleep, nullptr) == 0) {
    }
    ::prctl(PR_SET_NAME, "orvo-held-all");
    for (;;) ::pause();
}

// `count` threads in all for half a second of its own time, every one but this asleep.
void runThreads(int count) {
    std::vector<std::thread> others;
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    for (int i = 1; i < count; ++i)
        others.emplace_back([&] {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return over; });
        });
    const timespec half{0, 500 * 1000 * 1000};
    ::nanosleep(&half, nullptr);
    {
        const std::lock_guard lock(mutex);
        over = true;
    }
    done.notify_all();
    for (std::thread &thread : others) thread.join();
}

// Its thread waits for a child that shares its memory until that child ends, which it never does: the kernel
// shows the thread as waiting on it (D), neither spends processor time, and only a signal that ends it lands.
[[noreturn]] void waitOnAChildForEver(std::atomic<bool> *started = nullptr) {
    if (::vfork() == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The child shares its parent's memory: once this is seen, the parent's thread waits for it.
        if (started) started->store(true);
        for (;;) ::pause();
    }
    for (;;) ::pause();
}

// A thread that waits on a child for ever, in a wait no stop ends, from before this returns.
void startWaitingOnAChildForEver() {
    static std::atomic<bool> started{false};
    std::thread([] { waitOnAChildForEver(&started); }).detach();
    while (!started.load()) {
        const timespec nap{0, 1000 * 1000};
        ::nanosleep(&nap, nullptr);
    }
}

// SIGCONT handled by `handler`, which interrupts the call it comes in.
void onContinued(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigaction(SIGCONT, &action, nullptr);
}

void speakUnasked(int) {
    if (::send(kDecoderSocket, "what", 4, MSG_NOSIGNAL | MSG_DONTWAIT) != 4) {
    }
}

volatile sig_atomic_t continued = 0;
void noteContinued(int) {
    continued = 1;
}

// `count` threads at once, each waiting on a pipe that closes once all were asked for, and then ended.
void runABurstOfThreads(int count) {
    static int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) ::_exit(1);
    std::vector<pthread_t> started;
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        const auto untilClosed = [](void *) -> void * {
            char byte;
            while (::read(pipeEnds[0], &byte, 1) < 0 && errno == EINTR) {
            }
            return nullptr;
        };
        if (pthread_create(&thread, nullptr, untilClosed, nullptr) == 0) started.push_back(thread);
    }
    ::close(pipeEnds[1]);
    for (const pthread_t thread : started) pthread_join(thread, nullptr);
    ::close(pipeEnds[0]);
}

void startTwentyThreads() {
    pthread_t thread;
    for (int i = 0; i < 20; ++i) pthread_create(&thread, nullptr, asleep, nullptr);
}

LibheifDecoder::Decoded misbehaving(const QByteArray &data, QSize fill, int maxSide) {
    if (fill == QSize(1, 1))
        for (;;) ::pause();
    if (fill == QSize(3, 3)) spinForEver();
    if (fill == QSize(15, 15))
        for (;;) {
            spendProcessorTime(0.01);
            const timespec nap{0, 20 * 1000 * 1000};
            ::nanosleep(&nap, nullptr);
        }
    if (fill.width() == 36) {
        std::signal(fill.height(), SIG_DFL);
        ::raise(fill.height());
    }
    if (fill == QSize(37, 37)) throw std::bad_alloc();
    if (fill == QSize(38, 38)) waitOnAChildForEver();
    if (fill == QSize(39, 39)) ::prctl(PR_SET_DUMPABLE, 0);
    if (fill == QSize(14, 14)) throw std::system_error(EAGAIN, std::generic_category(), "thread start");
    if (fill == QSize(2, 2)) {
        LibheifDecoder::Decoded decoded = LibheifDecoder::decode(data, fill, maxSide);
        // Through a pointer the compiler cannot see through, so that the allocation is not left out.
        void *(*volatile allocate)(size_t) = std::malloc;
        constexpr size_t kHog = size_t(1) << 30;
        void *hog = allocate(kHog);
        if (!hog) return {{}, decoded.declared, LibheifDecoder::kOutOfMemory};
        std::memset(hog, 1, kHog);
        std::free(hog);
        return decoded;
    }
    if (fill == QSize(4, 4)) spendProcessorTime(0.6);
    if (fill == QSize(30, 30))
        for (int spell = 0; spell < 30; ++spell) {
            spendProcessorTime(0.01);
            const timespec nap{0, 110 * 1000 * 1000};
            ::nanosleep(&nap, nullptr);
        }
    if (fill == QSize(29, 29)) {
        void *(*volatile allocate)(size_t) = std::malloc;
        if (!allocate(size_t(100) << 20)) return {{}, {}, LibheifDecoder::kOutOfMemory};
    }
    if (fill == QSize(17, 17)) startThreadsUntilRefused();
    if (fill.width() == 16) runThreads(fill.height());
    if (fill == QSize(43, 43)) runABurstOfThreads(40);
    if (fill == QSize(44, 44)) {
        sigset_t told;
        sigemptyset(&told);
        sigaddset(&told, SIGUSR1);
        ::sigprocmask(SIG_BLOCK, &told, nullptr);
        while (::sigwaitinfo(&told, nullptr) < 0) {
        }
    }
    if (fill == QSize(19, 19) || fill == QSize(33, 33))
        return {{}, LibheifDecoder::decode(data, fill, maxSide).declared, "refused"};
    return LibheifDecoder::decode(data, fill, maxSide);
}

// The answer and a second one behind it, unasked, in one call: both are there before the app reads the first.
bool sendTwice(int socket, const Answer &answer) {
    iovec part{const_cast<Answer *>(&answer), sizeof answer};
    mmsghdr messages[2] = {};
    for (mmsghdr &message : messages) {
        message.msg_hdr.msg_iov = &part;
        message.msg_hdr.msg_iovlen = 1;
    }
    return ::sendmmsg(socket, messages, 2, MSG_NOSIGNAL) == 2;
}

}  // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#ifdef ORVO_STAND_IN_UNREADY
    std::abort();
#endif
    const int socket = kDecoderSocket;
    if (!holdLimits() || !sayReady(socket)) ::_exit(1);
    std::optional<Answer> late;
    bool crashAtThisRequest = false;
    // Held back until it waits for it (28 x 28), so that it is seen once the app stopped it.
    sigset_t withContinue, withoutContinue;
    ::sigprocmask(SIG_SETMASK, nullptr, &withoutContinue);
    sigdelset(&withoutContinue, SIGCONT);
    withContinue = withoutContinue;
    sigaddset(&withContinue, SIGCONT);
    for (;;) {
        Request request;
        Handed handed;
        const Received received = receiveRequest(socket, request, handed);
        if (received != Received::Request) ::_exit(received == Received::Closed ? 0 : 1);
        if (crashAtThisRequest) {
            std::signal(SIGSEGV, SIG_DFL);
            ::raise(SIGSEGV);
        }
        const QSize fill(request.fillWidth, request.fillHeight);
        const bool decode = request.ask == Ask::Decode;
        Answer answer = answerTo(request, handed[0].get(), handed[1].get(), &misbehaving);
        if (fill == QSize(5, 5) && decode) {
            answer.decodedWidth *= 2;
            answer.stride = qint32(rowBytes(answer.decodedWidth, answer.pixels));
        }
        if (fill == QSize(6, 6)) answer.stride = 2147483632;
        // Each is refused by what the app sealed; what the refusal says does not matter here.
        if (fill == QSize(24, 24) && decode && ::ftruncate(handed[1].get(), 0) != 0) {
        }
        if (fill == QSize(25, 25) && !decode && ::pwrite(handed[0].get(), "x", 1, 0) != 1) {
        }
        if (fill == QSize(26, 26) && !decode) {
            answer.decodedWidth = answer.width * 2;
            answer.decodedHeight = answer.height * 2;
        }
        if (fill == QSize(27, 27) && decode) answer.pixels = Pixels(7);
        if (fill == QSize(21, 21) && decode) {
            answer.verdict = Verdict::Refused;
            answer.refusal[0] = '\0';
        }
        if (fill == QSize(13, 13) && !decode) answer.width = answer.height = 8192;
        if ((fill == QSize(11, 11) || fill == QSize(19, 19)) && decode)
            ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, handed[1].get(), 0);
        Fd kept((fill == QSize(12, 12) || fill == QSize(33, 33)) && decode ? ::dup(handed[0].get()) : -1);
        if (fill == QSize(31, 31) && decode) ::dup2(handed[0].get(), STDIN_FILENO);
        if (fill == QSize(42, 42) && decode) ::dup2(handed[0].get(), 9);
        for (Fd &fd : handed) fd = Fd();
        if (kept) ::dup2(kept.get(), kDecoderSocket + 1);
        if (late && !sendMessage(socket, &*late, sizeof *late)) ::_exit(1);
        late.reset();
        if (fill == QSize(8, 8) && !decode) late = answer;
        const int attached[] = {STDIN_FILENO};
        struct {
            Answer answer;
            char beyond[16];
        } longer{answer, {}};
        if (fill == QSize(28, 28) && decode) {
            ::sigprocmask(SIG_SETMASK, &withContinue, nullptr);
            onContinued(noteContinued);
        }
        if (fill == QSize(34, 34) && decode) onContinued(speakUnasked);
        if (fill == QSize(35, 35) && decode) crashAtThisRequest = true;
        if (fill == QSize(41, 41) && decode) startWaitingOnAChildForEver();
        if (fill == QSize(40, 40) && decode) startTwentyThreads();
        if (fill == QSize(22, 22) && decode) {
            if (!sendMessage(socket, &answer, sizeof answer - 4)) ::_exit(1);
        } else if (fill == QSize(23, 23) && decode) {
            if (!sendMessage(socket, &longer, sizeof longer)) ::_exit(1);
        } else if (fill == QSize(10, 10) && decode) {
            if (!sendTwice(socket, answer)) ::_exit(1);
        } else if (!sendMessage(
                       socket, &answer, sizeof answer,
                       fill == QSize(7, 7) ? std::span<const int>(attached) : std::span<const int>())) {
            ::_exit(1);
        }
        if (fill == QSize(28, 28) && decode) {
            while (!continued) ::sigsuspend(&withoutContinue);
            startTwentyThreads();
            ::prctl(PR_SET_NAME, "orvo-tried-20");
        }
        if ((fill == QSize(18, 18) || fill == QSize(44, 44)) && decode) spinForEver();
        if (fill == QSize(9, 9) && decode) {
            pollfd next{socket, POLLIN, 0};
            while (::poll(&next, 1, -1) < 0) {
            }
            ::raise(SIGTERM);
        }
    }
}
