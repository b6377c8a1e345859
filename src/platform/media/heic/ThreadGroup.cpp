#include "platform/media/heic/ThreadGroup.h"

#include "platform/foundation/Logger.h"
#include "platform/media/heic/ControlGroups.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform::media::heic {

namespace {

bool writeTo(const std::string &file, const std::string &text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

std::string readFrom(const std::string &file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Empty groups of this kind left by an app that no longer runs: one killed has no chance to remove its own.
void removeLeftBehind(const std::string &folder) {
    DIR *listing = ::opendir(folder.c_str());
    if (!listing) return;
    const std::string prefix = ThreadGroup::kNamePrefix;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<app pid>.<decoder pid>"
        const std::string pids = name.substr(prefix.size());
        const size_t dot = pids.find('.');
        if (dot == 0 || dot == std::string::npos ||
            pids.find_first_not_of("0123456789.") != std::string::npos)
            continue;
        const long app = std::strtol(pids.c_str(), nullptr, 10);
        if (app <= 0 || app == ::getpid() || processRuns(pid_t(app))) continue;
        // A group with anything in it is not removed: the kernel refuses.
        ::rmdir((folder + '/' + name).c_str());
    }
    ::closedir(listing);
}

}  // namespace

std::unique_ptr<ThreadGroup> ThreadGroup::hold(pid_t pid, int most, std::string &why) {
    // The app's own group of the pids controller, where its decoders' groups are made: read once, as the
    // app's group does not change.
    struct Home {
        std::string folder, whyNone;
    };
    static const Home home = [] {
        const std::optional<ControlGroup> group = controlGroupOf(0, "pids");
        if (!group) return Home{{}, "the app is in no control group"};
        const std::string folder = folderOf(*group, "pids");
        if (folder.empty())
            return Home{{}, "no control group file system that holds the app's group is mounted"};
        return Home{folder, {}};
    }();
    if (home.folder.empty()) {
        why = home.whyNone;
        return nullptr;
    }
    const std::string &folder = home.folder;
    removeLeftBehind(folder);
    const std::string path =
        folder + '/' + kNamePrefix + std::to_string(::getpid()) + '.' + std::to_string(pid);
    if (::mkdir(path.c_str(), 0700) != 0) {
        why = "the app may not make a control group in " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ThreadGroup> made(new ThreadGroup(path));
    if (::access((path + "/pids.max").c_str(), F_OK) != 0) {
        why = "the app's control group " + folder + " hands its groups no pids controller";
        return nullptr;
    }
    if (!writeTo(path + "/pids.max", std::to_string(most))) {
        why = "the app may not bound a control group's threads in " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!writeTo(path + "/cgroup.procs", std::to_string(pid))) {
        why = "the app may not move its decoder into a control group in " + folder + ": " +
              std::strerror(errno);
        return nullptr;
    }
    return made;
}

ThreadGroup::~ThreadGroup() {
    // What the decoder started ends with it: a group is removed only once nothing runs in it. Each process
    // left ends at once, as the kernel frees it.
    for (int tries = 0; tries < 1000; ++tries) {
        if (::rmdir(path_.c_str()) == 0 || errno != EBUSY) return;
        std::istringstream left(readFrom(path_ + "/cgroup.procs"));
        for (long pid = 0; left >> pid;)
            if (pid > 0) ::kill(pid_t(pid), SIGKILL);
        const timespec nap{0, 1000 * 1000};
        ::nanosleep(&nap, nullptr);
    }
    log::error("HEIC decoder's control group {} left: what runs in it did not end", path_);
}

bool ThreadGroup::refusedAThread() const {
    // "max N": the forks the kernel refused for the group's bound.
    std::istringstream events(readFrom(path_ + "/pids.events"));
    std::string name;
    long long count = 0;
    while (events >> name >> count)
        if (name == "max") return count > 0;
    return false;
}

}  // namespace platform::media::heic
