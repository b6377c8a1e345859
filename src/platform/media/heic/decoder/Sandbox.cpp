#include "platform/media/heic/decoder/Sandbox.h"

#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/Landlock.h"
#include "platform/media/heic/ProcessFacts.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace platform::media::heic {

namespace {

// A hard limit, and the soft one with it until the app lowers that for a picture; never above the hard one
// the app itself was given.
bool holdHard(int resource, qint64 most) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return false;
    const rlim_t held = std::min(limit.rlim_max, rlim_t(most));
    limit = {held, held};
    return ::setrlimit(resource, &limit) == 0;
}

}  // namespace

// Processes count the user's others too: the limit the app has, less what the app keeps for itself.
bool holdLimits() {
    rlimit processes{};
    if (::getrlimit(RLIMIT_NPROC, &processes) != 0) return false;
    const qint64 mostProcesses =
        processes.rlim_cur == RLIM_INFINITY
            ? bounds::kProcessesWhereUnlimited
            : std::max<qint64>(qint64(processes.rlim_cur) - bounds::kProcessesKeptForTheApp, 1);
    const qint64 start = dataBytes(0);
    if (bounds::kMemoryIsHeld && (start <= 0 || !holdHard(RLIMIT_DATA, start + bounds::kDataBeyondItsStart)))
        return false;
    return holdHard(RLIMIT_STACK, bounds::kMainStackBytes) &&
           holdHard(RLIMIT_CPU, bounds::kProcessorSecondsOfLife) &&
           holdHard(RLIMIT_NOFILE, bounds::kOpenFiles) && holdHard(RLIMIT_FSIZE, bounds::kFileBytes) &&
           holdHard(RLIMIT_NPROC, mostProcesses);
}

namespace {

// Whatever the app may hold (it may run as root) the decoder holds none: every capability gone from the
// bounding set where the process may drop them, from the ambient set, and from the effective, permitted and
// inheritable ones.
bool dropCapabilities() {
    for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability)
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EPERM) return false;
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// The kernel's Landlock layout as of its fourth version, which added TCP; older kernels read the first field.
struct LandlockRuleset {
    quint64 handledFileAccess;
    quint64 handledNetAccess;
};
constexpr quint64 kBindTcp = 1ULL << 0, kConnectTcp = 1ULL << 1;

// Every file access the kernel's version knows of handled, and none allowed: no rule is added. Where the
// kernel offers no Landlock the filter below stands alone (the app says so in its log).
bool wallOffFilesAndTcp() {
    const int version = landlockVersion();
    if (version == 0) return true;
    const int fileRights = version >= 5 ? 16 : version >= 3 ? 15 : version >= 2 ? 14 : 13;
    const LandlockRuleset ruleset{(1ULL << fileRights) - 1, version >= 4 ? kBindTcp | kConnectTcp : 0};
    const size_t size = version >= 4 ? sizeof ruleset : sizeof ruleset.handledFileAccess;
    const long fd = ::syscall(SYS_landlock_create_ruleset, &ruleset, size, 0);
    if (fd < 0) return false;
    const bool walled = ::syscall(SYS_landlock_restrict_self, fd, 0) == 0;
    ::close(int(fd));
    return walled;
}

// What a decode calls once set up, measured under strace over pictures of every kind phones write (grids of
// tiles, panoramas, 10-bit, alpha, thumbnails), each on a new and a kept decoder, alone and several at once:
// memory, its threads, the socket to the app, the bytes it is handed and the memory it writes its pixels to,
// and an abort. Beside those, calls that only read or only carry on what is let through: the cores it may run
// on (the C++ library asks, to size its own work), a larger block moved, a turn given up, a clock read where
// the kernel maps none, a call resumed or a handler returned from after a signal.
constexpr std::initializer_list<int> kAllowed = {
    SCMP_SYS(brk),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(madvise),
    SCMP_SYS(futex),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(recvmsg),
    SCMP_SYS(sendmsg),
    SCMP_SYS(pread64),
    SCMP_SYS(newfstatat),
    SCMP_SYS(write),
    SCMP_SYS(close),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(restart_syscall),
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    // AddressSanitizer gives each thread a stack for its signals, and tells whether memory can be read by
    // writing it into a pipe of its own.
    SCMP_SYS(sigaltstack),
    SCMP_SYS(pipe2),
#endif
};

// The flags the C library's thread start gives clone: a thread of this process, nothing else shared or new.
constexpr scmp_datum_t kThreadFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                                      CLONE_SYSVSEM | CLONE_SETTLS | CLONE_PARENT_SETTID |
                                      CLONE_CHILD_CLEARTID;

// The library's own shorthand for these is C, not C++.
scmp_arg_cmp argument(unsigned index, scmp_compare compare, scmp_datum_t value, scmp_datum_t mask = 0) {
    return compare == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{index, compare, mask, value}
                                         : scmp_arg_cmp{index, compare, value, 0};
}

bool allow(scmp_filter_ctx filter, int call, std::initializer_list<scmp_arg_cmp> only = {}) {
    return seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, unsigned(only.size()), only.begin()) == 0;
}

// Anything not let through ends the process (SIGSYS), as an abort does: the app loses that one picture. So
// does a call of another architecture (x32's, or 32-bit x86's), from whichever thread.
bool filterSystemCalls() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter) return false;
    bool built = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
                 seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0;
    for (const int call : kAllowed) built = built && allow(filter, call);
    // Threads, never processes: glibc asks clone3 first, whose flags a filter cannot read, and takes clone
    // when it is not there.
    built = built && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0 &&
            allow(filter, SCMP_SYS(clone), {argument(0, SCMP_CMP_EQ, kThreadFlags)});
    // Memory of its own, private and anonymous (the data limit counts it), or the pixels' memory the app
    // handed it, shared and to be written. Never shared memory of its own, which no limit of the process
    // counts, nor a mapping of anything handed to read it only or a private copy of it: a mapping outlives
    // the answer it was made for, and the app's seal against writing finds only a writable one kept.
    constexpr scmp_datum_t kKind = MAP_TYPE | MAP_ANONYMOUS;
    built = built &&
            allow(filter, SCMP_SYS(mmap),
                  {argument(3, SCMP_CMP_MASKED_EQ, MAP_PRIVATE | MAP_ANONYMOUS, kKind)}) &&
            allow(filter, SCMP_SYS(mmap),
                  {argument(3, SCMP_CMP_MASKED_EQ, MAP_SHARED, kKind),
                   argument(2, SCMP_CMP_MASKED_EQ, PROT_WRITE, PROT_WRITE)});
    // A descriptor's flags read and set; never an owner to signal when it is ready (F_SETOWN would have the
    // app signalled), a lease, a notice or seals.
    for (const scmp_datum_t command : {F_GETFD, F_SETFD, F_GETFL})
        built = built && allow(filter, SCMP_SYS(fcntl), {argument(1, SCMP_CMP_EQ, command)});
    // A file is refused, not fatal: the C library's allocator opens one at work (once, the first time a
    // thread's heap shrinks, to learn whether the kernel may take the memory back) and goes on without it.
    built = built && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(openat), 0) == 0;
    // A signal's handling read, and set only for the signals below those its limits send (SIGXCPU, then
    // SIGXFSZ), as an abort sets SIGABRT's, and for the C library's own signal that changes its threads' ids
    // (the second real-time one), which it sets as a process starts its first thread. Caught or ignored, the
    // limits' signals would end nothing. The whole register is compared, as the kernel reads only its low
    // half: a number with high bits set is none of these. (Blocking them cannot be told from the C library's
    // own blocking of every signal while it starts a thread; a decoder that holds one back spends no more for
    // it: the app ends it at its time limit, and stops it while it waits for work.)
    constexpr scmp_datum_t kChangeOfIds = 33;
    built = built && allow(filter, SCMP_SYS(rt_sigaction), {argument(0, SCMP_CMP_LT, SIGXCPU)}) &&
            allow(filter, SCMP_SYS(rt_sigaction), {argument(0, SCMP_CMP_EQ, kChangeOfIds)}) &&
            allow(filter, SCMP_SYS(rt_sigaction), {argument(1, SCMP_CMP_EQ, 0)});
    // Limits read, never set: the app sets them from outside.
    built = built &&
            allow(filter, SCMP_SYS(prlimit64), {argument(0, SCMP_CMP_EQ, 0), argument(2, SCMP_CMP_EQ, 0)});
    // Signals to its own threads alone (an abort).
    built = built && allow(filter, SCMP_SYS(tgkill), {argument(0, SCMP_CMP_EQ, scmp_datum_t(::getpid()))});
    built = built && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return built;
}

}  // namespace

bool enterSandbox(Walls walls) {
    return holdLimits() && dropCapabilities() && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           (walls == Walls::FilterAlone || wallOffFilesAndTcp()) &&
           (walls == Walls::LandlockAlone || filterSystemCalls());
}

}  // namespace platform::media::heic
