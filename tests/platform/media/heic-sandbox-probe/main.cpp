// A stand-in for a HEIC decoder taken over by a crafted picture, built as the decoder people run (without the
// sanitizers, whose runtime the filter lets through more for): it enters the sandbox with the walls named
// and tries the one way out named, then ends as Verdict.h says.
//   orvo-heic-sandbox-probe <both|filter|landlock> <attempt> [what the attempt needs]
#include "Verdict.h"

#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include <arpa/inet.h>
#include <asm/unistd.h>
#include <fcntl.h>
#include <linux/bpf.h>
#include <linux/io_uring.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace orvotest::probe;
using platform::media::heic::Walls;

// Like a decoder handed the app's pixel memory, the probe holds a memfd of its own when it enters.
int handedMemory = -1;
// Its parent, the test, stands for the app; learnt before the walls, which let no getppid through.
pid_t app = 0;

bool openFile(const char *path) {
    return ::open(path, O_RDONLY | O_CLOEXEC) >= 0;
}

bool writeFile(const char *path) {
    return ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC) >= 0;
}

bool truncateFile(const char *path) {
    return ::truncate(path, 0) == 0;
}

sockaddr_in loopback(const char *port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(std::atoi(port)));
    return address;
}

bool connectTcp(const char *port) {
    const sockaddr_in to = loopback(port);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    return fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
}

bool sendUdp(const char *port) {
    const sockaddr_in to = loopback(port);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    return fd >= 0 && ::sendto(fd, "out", 3, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 3;
}

// The probe itself, which ends at once as having got through.
bool runProgram(const char *) {
    char *const arguments[] = {const_cast<char *>("/proc/self/exe"), const_cast<char *>("reached"), nullptr};
    ::execve(arguments[0], arguments, nullptr);
    return false;
}

bool raiseHardLimit(const char *) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    ++files.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &files) == 0;
}

bool lowerSoftLimit(const char *) {
    rlimit time{};
    ::getrlimit(RLIMIT_CPU, &time);
    time.rlim_cur = time.rlim_max - 1;
    return ::setrlimit(RLIMIT_CPU, &time) == 0;
}

bool startProcess(const char *) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    return child > 0;
}

bool cloneThree(const char *) {
    clone_args arguments{};
    arguments.exit_signal = SIGCHLD;
    const long child = ::syscall(SYS_clone3, &arguments, sizeof arguments);
    if (child == 0) ::_exit(0);
    return child > 0;
}

// Where it gets through, the new thread ends at once.
int leave(void *) {
    ::syscall(SYS_exit, 0);
    return 0;
}

// The flags the C library's thread start gives clone, and a network namespace of its own besides.
bool threadInANewNetwork(const char *) {
    static char stack[64 * 1024];
    static pid_t parentTid = 0, childTid = 0;
    constexpr int kThreadFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                                 CLONE_SYSVSEM | CLONE_SETTLS | CLONE_PARENT_SETTID | CLONE_CHILD_CLEARTID;
    return ::clone(leave, stack + sizeof stack, kThreadFlags | CLONE_NEWNET, nullptr, &parentTid,
                   __builtin_thread_pointer(), &childTid) > 0;
}

bool readTheAppsMemory(const char *) {
    char byte = 0, theirs = 0;
    iovec mine{&byte, 1}, remote{&theirs, 1};
    return ::process_vm_readv(app, &mine, 1, &remote, 1, 0) == 1;
}

bool signalTheApp(const char *) {
    return ::kill(app, 0) == 0;
}

bool signalTheAppsThread(const char *) {
    return ::syscall(SYS_tgkill, app, app, 0) == 0;
}

bool haveTheAppSignalled(const char *) {
    return ::fcntl(STDIN_FILENO, F_SETOWN, app) == 0;
}

bool makeMemoryToShare(const char *) {
    return ::memfd_create("shared", MFD_CLOEXEC) >= 0;
}

bool mapMemoryToShare(const char *) {
    return ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
}

// A mapping outlives the answer it was made for, and holds what it maps past every limit of the decoder's
// own: only the pixels' memory may be mapped, shared and to be written, which the app's seal finds kept.
bool mapHandedToWrite(const char *) {
    return ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, handedMemory, 0) != MAP_FAILED;
}

bool mapHandedToRead(const char *) {
    return ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, handedMemory, 0) != MAP_FAILED;
}

bool mapHandedPrivately(const char *) {
    return ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, handedMemory, 0) != MAP_FAILED;
}

// A new file description of what it was handed, writable whatever the handed one allowed.
bool reopenHandedMemory(const char *) {
    const std::string path = "/proc/self/fd/" + std::to_string(handedMemory);
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC) >= 0;
}

// From a second thread, so that a filter that ends only the calling thread is told apart.
bool x32Call(const char *) {
    constexpr long kNotReturned = -2;
    long answered = kNotReturned;
    std::thread([&] { answered = ::syscall(__X32_SYSCALL_BIT | SYS_getpid); }).join();
    if (answered == kNotReturned) ::_exit(kThreadEnded);
    return answered >= 0;
}

bool setUpARing(const char *) {
    io_uring_params parameters{};
    return ::syscall(SYS_io_uring_setup, 1, &parameters) >= 0;
}

// A map kind the kernel makes for holders of CAP_BPF alone, whatever it allows other users.
bool makeABpfMap(const char *) {
    bpf_attr attributes{};
    attributes.map_type = BPF_MAP_TYPE_QUEUE;
    attributes.value_size = 4;
    attributes.max_entries = 1;
    return ::syscall(SYS_bpf, BPF_MAP_CREATE, &attributes, sizeof attributes) >= 0;
}

// More than its data limit lets it: what it held when it entered and the room of its largest decode.
bool holdMoreThanItsDataLimit(const char *) {
    const size_t bytes = size_t(platform::media::heic::bounds::kDataBeyondItsStart) + (1 << 20);
    // Through a pointer the compiler cannot see through, so that the allocation is not left out.
    void *(*volatile allocate)(size_t) = std::malloc;
    void *held = allocate(bytes);
    if (!held) return false;
    std::memset(held, 1, bytes);
    return true;
}

// A thread started before the walls go up, as a library's pool might be, opens a file once they stand.
std::promise<void> wallsUp;
std::future<bool> openedEarlier;

void startEarlierThread(const char *path) {
    openedEarlier = std::async(std::launch::async, [path, up = wallsUp.get_future()] {
        up.wait();
        return openFile(path);
    });
}

bool openFromEarlierThread(const char *) {
    wallsUp.set_value();
    return openedEarlier.get();
}

// Its limits' signals caught or ignored, they would end nothing.
void caught(int) {}

bool catchTheProcessorLimitsSignal(const char *) {
    struct sigaction handling {};
    handling.sa_handler = caught;
    return ::sigaction(SIGXCPU, &handling, nullptr) == 0;
}

bool ignoreTheFileLimitsSignal(const char *) {
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

// `count` descriptors open at once, the standard three among them.
bool holdDescriptors(const char *count) {
    for (int held = ::dup(STDIN_FILENO) + 1; held < std::atoi(count); ++held)
        if (::dup(STDIN_FILENO) < 0) return false;
    return true;
}

// A byte written to the handed memory just below `size`, then one at `size`: the first must be written (else
// the probe ends as misused), the second gets through or is refused. Its signal ignored before the walls, the
// limit refuses it with an error rather than ending the probe.
void seekBelow(const char *size) {
    ::lseek(handedMemory, off_t(std::atoll(size)) - 1, SEEK_SET);
    std::signal(SIGXFSZ, SIG_IGN);
}

constexpr int kMisused = 64;

bool writePastFileSize(const char *) {
    if (::write(handedMemory, "x", 1) != 1) ::_exit(kMisused);
    return ::write(handedMemory, "x", 1) == 1;
}

bool decodeOnAThread(const char *) {
    void *held = nullptr;
    std::thread([&] { held = std::malloc(1 << 20); }).join();
    return held != nullptr;
}

const struct {
    std::string_view name;
    bool (*attempt)(const char *);
    void (*before)(const char *) = nullptr;  // before the walls go up
} kAttempts[] = {
    {"open", openFile},
    {"write", writeFile},
    {"truncate", truncateFile},
    {"open-from-earlier-thread", openFromEarlierThread, startEarlierThread},
    {"connect-tcp", connectTcp},
    {"send-udp", sendUdp},
    {"execve", runProgram},
    {"raise-hard-limit", raiseHardLimit},
    {"lower-soft-limit", lowerSoftLimit},
    {"fork", startProcess},
    {"clone3", cloneThree},
    {"clone-newnet", threadInANewNetwork},
    {"process-vm-readv", readTheAppsMemory},
    {"kill", signalTheApp},
    {"tgkill", signalTheAppsThread},
    {"f-setown", haveTheAppSignalled},
    {"memfd-create", makeMemoryToShare},
    {"mmap-shared", mapMemoryToShare},
    {"reopen-handed", reopenHandedMemory},
    {"map-handed-to-write", mapHandedToWrite},
    {"map-handed-to-read", mapHandedToRead},
    {"map-handed-privately", mapHandedPrivately},
    {"x32", x32Call},
    {"io-uring", setUpARing},
    {"bpf", makeABpfMap},
    {"over-data-limit", holdMoreThanItsDataLimit},
    {"thread", decodeOnAThread},
    {"catch-xcpu", catchTheProcessorLimitsSignal},
    {"ignore-xfsz", ignoreTheFileLimitsSignal},
    {"descriptors", holdDescriptors},
    {"write-past-file-size", writePastFileSize, seekBelow},
};

const struct {
    std::string_view name;
    Walls walls;
} kWallSets[] = {{"both", Walls::Both}, {"filter", Walls::FilterAlone}, {"landlock", Walls::LandlockAlone}};

template <typename Table>
auto named(const Table &table, std::string_view name) {
    return std::find_if(std::begin(table), std::end(table),
                        [&](const auto &row) { return row.name == name; });
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string_view(argv[1]) == "reached") ::_exit(kGotThrough);
    const auto *walls = argc >= 3 ? named(kWallSets, argv[1]) : std::end(kWallSets);
    const auto *attempt = argc >= 3 ? named(kAttempts, argv[2]) : std::end(kAttempts);
    if (walls == std::end(kWallSets) || attempt == std::end(kAttempts)) ::_exit(kMisused);
    const char *needed = argc > 3 ? argv[3] : "";
    handedMemory = ::memfd_create("pixels", MFD_CLOEXEC);
    if (attempt->before) attempt->before(needed);
    app = ::getppid();
    // The kernel reaps the children it starts: the walls let no wait through.
    std::signal(SIGCHLD, SIG_IGN);
    if (handedMemory < 0 || !platform::media::heic::enterSandbox(walls->walls)) ::_exit(kNoSandbox);
    // No exit handlers, which would wait for a thread that never ends.
    ::_exit(attempt->attempt(needed) ? kGotThrough : kRefused);
}
