#include "platform/crash/CrashReporter.h"

#include "platform/foundation/AppHome.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QMutex>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace platform::crash {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = int(std::size(kFatalSignals));
constexpr int kMaxFrames = 64;

// What the signal handler writes, prepared ahead: it must not allocate or take locks.
struct Snapshot {
    std::string folder;
    std::string header;
};

struct State {
    QMutex mutex;
    bool started = false;
    QString appId, version, userIdentifier, folder;
    // A handler may still be reading an older snapshot, so none is ever freed.
    std::vector<std::unique_ptr<const Snapshot>> snapshots;
};

State &state() {
    static State instance;
    return instance;
}

std::atomic<const Snapshot *> currentSnapshot{nullptr};
struct sigaction previousActions[kSignalCount];
// Room for the handler when the crash is a stack overflow.
alignas(16) char alternateStack[1 << 16];

// Must be called with the state's mutex held.
void publish(State &s) {
    const QString header =
        QStringLiteral("app id: %1\nversion: %2\nuser: %3\n").arg(s.appId, s.version, s.userIdentifier);
    auto snapshot = std::make_unique<const Snapshot>(Snapshot{s.folder.toStdString(), header.toStdString()});
    currentSnapshot.store(snapshot.get());
    s.snapshots.push_back(std::move(snapshot));
}

template <typename T>
T read(T State::*field) {
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.*field;
}

// A new value; a running reporter puts it into its published snapshot at once.
template <typename T>
void update(T State::*field, const T &value) {
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.*field = value;
    if (s.started) publish(s);
}

void writeAll(int fd, const char *text, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        length -= size_t(written);
    }
}

void writeText(int fd, const char *text) {
    writeAll(fd, text, std::strlen(text));
}

// Appends the decimal digits of value at out; returns the end. Signal-safe, unlike every formatter.
char *appendNumber(char *out, unsigned long long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

char *appendText(char *out, const char *text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

const char *signalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

void writeReport(const Snapshot &snapshot, int signal) {
    const time_t now = ::time(nullptr);
    char path[4096];
    const char prefix[] = "/crash-";
    // Room for the prefix, two numbers, the separator and the suffix.
    if (snapshot.folder.size() + sizeof(prefix) + 64 > sizeof(path)) return;
    char *end = appendText(path, snapshot.folder.c_str());
    end = appendText(end, prefix);
    end = appendNumber(end, (unsigned long long)now);
    *end++ = '-';
    end = appendNumber(end, (unsigned long long)::getpid());
    end = appendText(end, ".log");
    *end = '\0';

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeAll(fd, snapshot.header.data(), snapshot.header.size());
    char line[64];
    end = appendText(line, "signal: ");
    end = appendNumber(end, (unsigned long long)signal);
    end = appendText(end, " (");
    end = appendText(end, signalName(signal));
    end = appendText(end, ")\ntime: ");
    end = appendNumber(end, (unsigned long long)now);
    end = appendText(end, "\nbacktrace:\n");
    writeAll(fd, line, size_t(end - line));
    void *frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
    writeText(fd, "\n");
    ::close(fd);
}

void onFatalSignal(int signal) {
    const int savedErrno = errno;
    if (const Snapshot *snapshot = currentSnapshot.load()) writeReport(*snapshot, signal);
    // Whoever handled the signal before us (the platform's default, a sanitizer) ends the process.
    for (int i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
    errno = savedErrno;
    raise(signal);
}

void installHandlers() {
    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void *frame[1];
    backtrace(frame, 1);

    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof(alternateStack);
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &action, &previousActions[i]);
}

}  // namespace

void CrashReporter::startWithAppId(const QString &appId) {
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.appId = appId;
    if (s.started) {
        publish(s);
        return;
    }
    s.folder = platform::AppHome::caches() + QStringLiteral("/crash");
    QDir().mkpath(s.folder);
    s.started = true;
    publish(s);
    installHandlers();
}

void CrashReporter::setAppVersion(const QString &version) {
    update(&State::version, version);
}

void CrashReporter::setUserIdentifier(const QString &userIdentifier) {
    update(&State::userIdentifier, userIdentifier);
}

bool CrashReporter::isStarted() {
    return read(&State::started);
}

QString CrashReporter::appId() {
    return read(&State::appId);
}

QString CrashReporter::appVersion() {
    return read(&State::version);
}

QString CrashReporter::userIdentifier() {
    return read(&State::userIdentifier);
}

QString CrashReporter::reportFolder() {
    return read(&State::folder);
}

}  // namespace platform::crash
