#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>

// What the kernel tells of its control groups under /proc: a process's group in a hierarchy, and where that
// hierarchy is mounted.
namespace platform::media::heic {

struct ControlGroup {
    // In the one hierarchy of every controller, rather than one of its controller's own.
    bool unified = false;
    // As /proc names it: "/" is the top.
    std::string path;
};

// The group of `pid` (0: this process) in the hierarchy of `controller`, or in the unified one where no
// hierarchy of its own holds that controller; none when unreadable.
std::optional<ControlGroup> controlGroupOf(pid_t pid, std::string_view controller);

// The folder of `group` in the mounted file system of its hierarchy (`controller`'s, where it is not the
// unified one), as this process sees it; empty where no mount reaches it.
std::string folderOf(const ControlGroup &group, std::string_view controller);
// The same, found in `mounts`, the lines of a process's /proc mountinfo.
std::string folderIn(const std::string &mounts, const ControlGroup &group, std::string_view controller);

}  // namespace platform::media::heic
