#pragma once

#include <sys/types.h>
#include <initializer_list>

namespace orvotest {

// The kernel's state letter of thread `task` of process `pid` (`pid` 0: this process; `task` 0: its main
// thread), as /proc gives it; 0 when it cannot be read (the thread is gone).
char stateOf(pid_t pid, pid_t task = 0);

// Whether thread `task` of process `pid` (`pid` 0: this process) waits in one of the system calls `calls`.
bool inCall(pid_t pid, pid_t task, std::initializer_list<long> calls);

}  // namespace orvotest
