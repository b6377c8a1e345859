#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

namespace orvotest {

// Runs `save` in a child process whose files may grow to `bytes` only: a save that writes more is killed
// by the system (SIGXFSZ) in the middle of its write, before its rename, as a kill or a power loss would
// cut it short; its side file stays behind. Whether the child was killed so. `save` runs no thread.
inline bool killedInTheMiddle(const std::function<void()> &save, rlim_t bytes = 16) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        save();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}

}  // namespace orvotest
