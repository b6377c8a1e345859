#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <vector>

namespace orvotest {

// The processes this one started that are still there (zombies too), by their program's name as the kernel
// keeps it (its first 15 bytes), but for those among `besides` (others' that were there before).
std::vector<pid_t> childProcesses(const QByteArray &program, const std::vector<pid_t> &besides = {});

}  // namespace orvotest
