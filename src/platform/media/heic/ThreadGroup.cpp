#include "platform/media/heic/ThreadGroup.h"

#include "platform/foundation/Logger.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform::media::heic {

namespace {

std::vector<std::string> split(const std::string &text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    if (!text.empty() && text.back() == at) parts.emplace_back();
    return parts;
}

// A path as /proc/self/mountinfo writes it: space, tab, newline and backslash as three octal digits.
std::string unescaped(const std::string &field) {
    std::string plain;
    for (size_t at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size()) {
            const std::string digits = field.substr(at + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                plain += char(std::stoi(digits, nullptr, 8));
                at += 3;
                continue;
            }
        }
        plain += field[at];
    }
    return plain;
}

struct Hierarchy {
    bool unified = false;  // the one hierarchy of every controller, rather than the pids controller's own
    std::string path;      // the app's group in it, as /proc/self/cgroup names it
};

// The app's group of the pids controller, or of the unified hierarchy where no hierarchy of its own has it.
bool ownGroup(Hierarchy &found) {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    bool unified = false;
    std::string unifiedPath;
    while (std::getline(groups, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers.empty() && line.compare(0, first, "0") == 0) {
            unified = true;
            unifiedPath = path;
        }
        for (const std::string &controller : split(controllers, ','))
            if (controller == "pids") {
                found = {false, path};
                return true;
            }
    }
    if (unified) found = {true, unifiedPath};
    return unified;
}

// The folder of `group` in the mounted file system of its hierarchy; empty where none is mounted that
// reaches it.
std::string folderOf(const Hierarchy &group) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> before = split(line.substr(0, dash), ' ');
        const std::vector<std::string> after = split(line.substr(dash + 3), ' ');
        if (before.size() < 5 || after.size() < 3) continue;
        const std::string &type = after[0];
        if (group.unified ? type != "cgroup2" : type != "cgroup") continue;
        if (!group.unified) {
            bool pids = false;
            for (const std::string &option : split(after[2], ','))
                pids = pids || option == "pids";
            if (!pids) continue;
        }
        // Mounted from the hierarchy's `root`: the app's group lies under it, or this mount does not reach it.
        const std::string root = unescaped(before[3]), point = unescaped(before[4]);
        if (root == "/") return point + (group.path == "/" ? std::string() : group.path);
        if (group.path == root) return point;
        if (group.path.compare(0, root.size() + 1, root + "/") == 0) return point + group.path.substr(root.size());
    }
    return {};
}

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
        const std::vector<std::string> pids = split(name.substr(prefix.size()), '.');
        if (pids.size() != 2 || pids[0].empty() || pids[0].find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long app = std::strtol(pids[0].c_str(), nullptr, 10);
        if (app <= 0 || app == ::getpid() || processRuns(pid_t(app))) continue;
        // A group with anything in it is not removed: the kernel refuses.
        ::rmdir((folder + '/' + name).c_str());
    }
    ::closedir(listing);
}

}  // namespace

std::unique_ptr<ThreadGroup> ThreadGroup::hold(pid_t pid, int most, std::string &why) {
    Hierarchy group;
    if (!ownGroup(group)) {
        why = "the app is in no control group";
        return nullptr;
    }
    const std::string folder = folderOf(group);
    if (folder.empty()) {
        why = "no control group file system that holds the app's group is mounted";
        return nullptr;
    }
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
