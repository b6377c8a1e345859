/*
 * Asks the kernel, through the raw Landlock system call, which interface version it offers.
 */
#include "platform/media/heic/Landlock.h"

#include <linux/landlock.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::media::heic {

int landlockVersion() {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    // A kernel without Landlock answers -1, which becomes 0 here.
    return version > 0 ? int(version) : 0;
}

}  // namespace platform::media::heic
