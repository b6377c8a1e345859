#include "platform/media/heic/ProcessFacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::media::heic {

namespace {

// The whole of a small /proc file, or empty. Plain calls, no Qt: the decoder reads its own before it is
// walled in.
std::string readAll(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char chunk[16384];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(got));
    ::close(fd);
    return text;
}

std::string procPath(pid_t pid, const char *name) {
    return (pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid)) + "/" + name;
}

// The fields of a stat line after the name, which sits in parentheses and may hold spaces.
const char *afterName(const std::string &stat) {
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 > stat.size() ? nullptr : stat.c_str() + close + 2;
}

}  // namespace

qint64 dataBytes(pid_t pid) {
    const std::string status = readAll(procPath(pid, "status"));
    const size_t at = status.find("\nVmData:");
    if (at == std::string::npos) return 0;
    return std::strtoll(status.c_str() + at + 8, nullptr, 10) * 1024;
}

std::optional<std::chrono::milliseconds> processorTime(pid_t pid) {
    const std::string stat = readAll(procPath(pid, "stat"));
    const char *fields = afterName(stat);
    const long ticks = ::sysconf(_SC_CLK_TCK);
    unsigned long long user = 0, system = 0;
    // The state, then ten fields before the user and system times.
    if (!fields || ticks <= 0 ||
        std::sscanf(fields, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return std::nullopt;
    return std::chrono::milliseconds((user + system) * 1000 / (unsigned long long)ticks);
}

bool anyThreadAtWork(pid_t pid) {
    const std::string tasks = procPath(pid, "task");
    DIR *folder = ::opendir(tasks.c_str());
    if (!folder) return false;
    bool working = false;
    while (const dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        const std::string stat = readAll(tasks + "/" + entry->d_name + "/stat");
        const char *fields = afterName(stat);
        if (fields && atWork(fields[0])) {
            working = true;
            break;
        }
    }
    ::closedir(folder);
    return working;
}

bool atWork(char state) {
    // R runs or waits for a core; D waits on the kernel (a page being read in, say).
    return state == 'R' || state == 'D';
}

int threadCount(pid_t pid) {
    const std::string status = readAll(procPath(pid, "status"));
    const size_t at = status.find("\nThreads:");
    return at == std::string::npos ? 0 : int(std::strtol(status.c_str() + at + 9, nullptr, 10));
}

Descriptors descriptorsOf(pid_t pid, int socket) {
    const std::string folder = procPath(pid, "fd");
    DIR *listing = ::opendir(folder.c_str());
    if (!listing) return Descriptors::Unreadable;
    Descriptors held = Descriptors::OnlyItsOwn;
    int standard = 0;
    while (const dirent *entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd > socket) held = Descriptors::Others;
        if (fd > STDERR_FILENO) continue;
        // What the descriptor's link leads to: the null device, or whatever came in its place.
        struct stat facts {};
        if (::stat((folder + "/" + entry->d_name).c_str(), &facts) != 0) {
            held = Descriptors::Unreadable;
            break;
        }
        if (S_ISCHR(facts.st_mode) && facts.st_rdev == makedev(1, 3))
            ++standard;
        else
            held = Descriptors::Others;
    }
    ::closedir(listing);
    // One of the three closed leaves its slot to the next descriptor it is handed.
    return held == Descriptors::OnlyItsOwn && standard != STDERR_FILENO + 1 ? Descriptors::Others : held;
}

}  // namespace platform::media::heic
