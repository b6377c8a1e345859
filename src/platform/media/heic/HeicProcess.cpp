#include "platform/media/heic/HeicProcess.h"

#include "platform/foundation/Logger.h"
#include "platform/foundation/OwnLibrary.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/ProcessFacts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::media::heic {

namespace {

// Decoder processes are started from one thread that lives as long as the app: the kernel ends a process
// whose parent thread ends (the parent-death signal follows the thread), and the pool threads that ask
// for decodes come and go.
class Starter {
public:
    static Starter &shared() {
        // Never destroyed: a decode may still ask for a process while the app's exit handlers run.
        static Starter *starter = new Starter;
        return *starter;
    }

    void run(const std::function<void()> &job) {
        std::unique_lock lock(mutex_);
        const quint64 ticket = ++queued_;
        jobs_.push_back(&job);
        changed_.notify_all();
        changed_.wait(lock, [&] { return done_ >= ticket; });
    }

private:
    Starter() {
        std::thread([this] { serve(); }).detach();
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !jobs_.empty(); });
            const std::function<void()> *job = jobs_.front();
            jobs_.pop_front();
            lock.unlock();
            (*job)();
            lock.lock();
            ++done_;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<const std::function<void()> *> jobs_;
    quint64 queued_ = 0, done_ = 0;
};

// posix_spawn: the child runs nothing of ours between fork and exec, which a process with threads
// requires. The child's socket becomes descriptor 3, open across exec; every descriptor above it is
// closed, also one a library of the app opened without closing it on exec, and the standard three are
// /dev/null: nothing the decoder says reaches the app's terminal. It gets no environment.
pid_t spawn(const QByteArray &program, int childSocket, std::string &failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childSocket, kDecoderSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions, kDecoderSocket + 1);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A process group of its own: what the app's group is sent (a terminal's signals, and the kernel's
    // SIGHUP and SIGCONT to a group left orphaned with a stopped member, as a kept decoder is) never reaches
    // it. It still ends with the app, by its parent-death signal.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const std::string parent = std::to_string(::getpid());
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(parent.c_str()),
                         nullptr};
    char *environment[] = {nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) return pid;
    failure = std::string("it could not be started: ") + std::strerror(error);
    return -1;
}

std::string spoken(std::chrono::milliseconds limit) {
    return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s"
                                     : std::to_string(limit.count()) + " ms";
}

using Resource = decltype(RLIMIT_DATA);

// Sets `resource`'s soft limit of `pid` to `most`, within the hard one it set itself.
bool setSoftLimit(pid_t pid, Resource resource, qint64 most) {
    rlimit limit{};
    if (::prlimit(pid, resource, nullptr, &limit) != 0) return false;
    limit.rlim_cur = std::min(limit.rlim_max, rlim_t(std::max<qint64>(most, 0)));
    return ::prlimit(pid, resource, &limit, nullptr) == 0;
}

void sayOnceWhyThreadsAreCounted(const std::string &why) {
    static std::once_flag said;
    std::call_once(said,
                   [&] { log::error("HEIC decoders' threads are held by the app's counts alone: {}", why); });
}

}  // namespace

std::unique_ptr<HeicProcess> HeicProcess::start(const QString &program, Limits limits, int appEnds,
                                                std::string &failure) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        failure = std::string("it found no socket: ") + std::strerror(errno);
        return nullptr;
    }
    Fd own(ends[0]), child(ends[1]);
    // Where the child's end already is descriptor 3, a copy elsewhere is moved into place, so that the
    // move clears its close-on-exec flag.
    if (child.get() == kDecoderSocket)
        child = Fd(::fcntl(kDecoderSocket, F_DUPFD_CLOEXEC, kDecoderSocket + 1));
    if (!child) {
        failure = std::string("it found no socket: ") + std::strerror(errno);
        return nullptr;
    }
    pid_t pid = -1;
    // Looked for on the starting thread too: the app's folder is read once there, not by threads at once.
    Starter::shared().run([&] {
        const QString path = ownProgramPath(program);
        if (path.isEmpty())
            failure = program.toStdString() + " is not available";
        else
            pid = spawn(QFile::encodeName(path), child.get(), failure);
    });
    if (pid < 0) return nullptr;
    // Before it is handed anything: all it ran so far is its own start.
    std::string ungrouped;
    std::unique_ptr<ThreadGroup> threads = ThreadGroup::hold(pid, bounds::kThreadsOfADecode, ungrouped);
    if (!threads) sayOnceWhyThreadsAreCounted(ungrouped);
    // Only the decoder holds its end now: one that ends before it is ready closes the socket, and is known
    // at once.
    child = Fd();
    std::unique_ptr<HeicProcess> process(new HeicProcess(pid, std::move(own), appEnds, std::move(threads)));
    Failure unready;
    const std::optional<Answer> ready = process->answer(kReady, {}, limits, unready);
    if (!ready) {
        failure = unready.why;
        return nullptr;
    }
    // What it keeps is read from its /proc entry, which the kernel closes to the user where the user may not
    // read its program's file: such a decoder would be taken for one that kept a descriptor.
    if (descriptorsOf(pid, kDecoderSocket) == Descriptors::Unreadable) {
        failure =
            "the app cannot look into the HEIC decoder: its /proc entry is closed to the app's user, as "
            "where that user may not read the decoder program's file";
        return nullptr;
    }
    process->memoryHeld_ = ready->memoryHeld != 0;
    return process;
}

HeicProcess::~HeicProcess() {
    socket_ = Fd();
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string HeicProcess::whyNotWaiting(std::chrono::seconds backstop) const {
    using std::chrono::seconds;
    if (reaped_) return "the HEIC decoder ended";
    pollfd state{socket_.get(), POLLIN, 0};
    if (::poll(&state, 1, 0) != 0) {
        char first;
        return ::recv(socket_.get(), &first, 1, MSG_PEEK | MSG_DONTWAIT) > 0
                   ? "the HEIC decoder said something unasked while it waited"
                   : "the HEIC decoder ended while it waited";
    }
    if (std::string threads = overItsThreads(); !threads.empty()) return threads;
    const std::optional<std::chrono::milliseconds> spent = processorTime(pid_);
    if (!spent) return "the app cannot read the HEIC decoder's processor time";
    if (!bounds::hasLifeFor(*spent, backstop)) return "the HEIC decoder has spent its life's processor time";
    // Stopped, it spends none: one that did was woken by another process, or ran on before it stopped.
    if (rested_ && bounds::ranWhileStopped(*spent - *rested_))
        return "the HEIC decoder spent " + spoken(*spent - *rested_) + " of processor time while it waited";
    return {};
}

std::string HeicProcess::overItsThreads() const {
    if (threads_ && threads_->refusedAThread())
        return "the HEIC decoder tried to run more than the " + std::to_string(bounds::kThreadsOfADecode) +
               " threads a decode runs";
    const int threads = threadCount(pid_);
    if (threads <= bounds::kThreadsOfADecode) return {};
    return "the HEIC decoder ran " + std::to_string(threads) + " threads, more than the " +
           std::to_string(bounds::kThreadsOfADecode) + " a decode runs";
}

std::string HeicProcess::rest() {
    using std::chrono::steady_clock;
    ::kill(pid_, SIGSTOP);
    // The stop lands when the kernel next looks at the process, which may run on till then (its answer
    // sent, it still frees what the picture held): its time is read once it has stopped (or ended), and the
    // stop is left to be seen again. One still running at the bound (in a long call of its own) is let go.
    const auto bound = steady_clock::now() + bounds::kStopLands;
    for (;;) {
        siginfo_t state{};
        const int waited = ::waitid(P_PID, id_t(pid_), &state, WSTOPPED | WEXITED | WNOWAIT | WNOHANG);
        if (waited == 0 && state.si_pid == pid_) break;
        if (waited != 0 && errno != EINTR) return "the app cannot wait for the HEIC decoder to stop";
        if (steady_clock::now() >= bound)
            return "the HEIC decoder ran on " + spoken(bounds::kStopLands) + " after its answer";
        const timespec nap{0, 100 * 1000};
        ::nanosleep(&nap, nullptr);
    }
    rested_ = processorTime(pid_);
    return {};
}

bool HeicProcess::holdTo(qint64 share, int tiles, std::chrono::milliseconds spent) {
    // A decoder whose memory cannot be held (AddressSanitizer's, DecoderBounds.h) said so when it was ready.
    const qint64 data = memoryHeld_ ? dataBytes(pid_) : 0;
    if (memoryHeld_ && (data <= 0 || !setSoftLimit(pid_, RLIMIT_DATA, bounds::dataLimit(data, share))))
        return false;
    const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(spent).count();
    return setSoftLimit(pid_, RLIMIT_CPU, seconds + bounds::processorBackstop(share, tiles).count());
}

std::string HeicProcess::endedBecause(int *signal) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    reaped_ = true;
    if (reaped == pid_ && WIFSIGNALED(status) && signal) *signal = WTERMSIG(status);
    if (reaped == pid_ && WIFSIGNALED(status))
        return "the HEIC decoder ended by signal " + std::to_string(WTERMSIG(status));
    if (reaped == pid_ && WIFEXITED(status))
        return "the HEIC decoder ended with exit code " + std::to_string(WEXITSTATUS(status));
    return "the HEIC decoder ended";
}

std::optional<Answer> HeicProcess::exchange(Request request, std::span<const int> handed, qint64 share,
                                            int tiles, Limits limits, Failure &failure) {
    const std::chrono::milliseconds before = processorTime(pid_).value_or(std::chrono::milliseconds());
    request.number = ++asked_;
    rested_.reset();
    if (!holdTo(share, tiles, before) || ::kill(pid_, SIGCONT) != 0 ||
        !sendMessage(socket_.get(), &request, sizeof request, handed)) {
        failure = {endedBecause(), true};
        return std::nullopt;
    }
    return answer(request.number, before, limits, failure);
}

std::string HeicProcess::keptDescriptor() const {
    switch (descriptorsOf(pid_, kDecoderSocket)) {
        case Descriptors::OnlyItsOwn:
            return {};
        case Descriptors::Others:
            return "the HEIC decoder kept a descriptor past its answer";
        case Descriptors::Unreadable:
            break;
    }
    return "the app cannot read the HEIC decoder's descriptors";
}

std::optional<Answer> HeicProcess::answer(quint32 number, std::chrono::milliseconds before, Limits limits,
                                          Failure &failure) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    // Its processor time and its threads are looked at this often while it works.
    constexpr milliseconds kLookedAt(100);
    std::optional<milliseconds> spent = processorTime(pid_);
    auto progressed = steady_clock::now(), atWork = progressed;
    const auto end = [&](std::string why) {
        endedBecause();
        failure.why = std::move(why);
        return std::nullopt;
    };
    for (;;) {
        pollfd state[] = {{appEnds_, POLLIN, 0}, {socket_.get(), POLLIN, 0}};
        const int ready = ::poll(state, 2, int(kLookedAt.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (state[0].revents != 0) return end("the app ends");
        // Counted as the answer comes too, not only while it is awaited: threads started since the last look
        // are seen.
        if (ready > 0) {
            if (std::string threads = overItsThreads(); !threads.empty()) return end(std::move(threads));
            break;
        }
        const std::optional<milliseconds> now = processorTime(pid_);
        if (now && *now - before >= limits.processor)
            return end("the HEIC decoder ran over its time limit of " + spoken(limits.processor));
        if (std::string threads = overItsThreads(); !threads.empty()) return end(std::move(threads));
        const auto looked = steady_clock::now();
        // A decoder whose /proc cannot be read is never taken for an idle one, nor for one that progresses.
        if (now && now != spent) {
            spent = now;
            progressed = atWork = looked;
        } else if (!now || anyThreadAtWork(pid_)) {
            atWork = looked;
        }
        if (looked - atWork >= limits.idle)
            return end("the HEIC decoder hung: none of its threads ran for " + spoken(limits.idle));
        if (looked - progressed >= limits.wait)
            return end("the HEIC decoder made no progress: it spent no processor time for " +
                       spoken(limits.wait));
    }
    Answer answer;
    // An answer carries no descriptor: one that comes with any is out of form.
    const qint64 received = receiveMessage(socket_.get(), &answer, sizeof answer);
    // A decoder that ended with the request unread leaves the app's end reset rather than closed.
    const bool unread = received < 0 && errno == ECONNRESET;
    const bool ended = received == 0 || unread;
    if (received == qint64(sizeof answer) && answer.number == number) return answer;
    int signal = 0;
    const std::string why = endedBecause(&signal);
    if (ended)
        failure = {why, unread, unread ? 0 : signal};
    else if (received == qint64(sizeof answer))
        failure = {"the HEIC decoder answered another request", true};
    else
        failure = {"the HEIC decoder answered out of form", false};
    return std::nullopt;
}

}  // namespace platform::media::heic
