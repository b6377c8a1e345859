/*
 * Moves a process into a new control-group-v1 freezer group, named after this process's pid and
 * the target's pid, writes FROZEN, and waits until the kernel reports that state. A failed step
 * leaves its reason in whyNot_. The destructor thaws the group, moves any remaining pids back to
 * the hierarchy's top group, and removes the directory, which must be empty for rmdir to succeed.
 */
#include "support/FrozenProcess.h"

#include "platform/media/heic/ControlGroups.h"
#include "support/EventLoop.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace orvotest {

namespace {

bool write(const std::string &file, const QByteArray &text) {
    QFile out(QString::fromStdString(file));
    // True only if every byte was written and flushed, so a value the kernel rejects counts as a
    // failure.
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.flush();
}

QByteArray read(const std::string &file) {
    QFile in(QString::fromStdString(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll().trimmed() : QByteArray();
}

}  // namespace

FrozenProcess::FrozenProcess(pid_t pid) {
    // The top of the freezer's own hierarchy.
    const std::string mount = platform::media::heic::folderOf({false, "/"}, "freezer");
    if (mount.empty()) {
        whyNot_ = "no freezer hierarchy of its own is mounted";
        return;
    }
    const std::string group =
        mount + "/orvo-test-frozen." + std::to_string(::getpid()) + '.' + std::to_string(pid);
    if (::mkdir(group.c_str(), 0700) != 0) {
        whyNot_ = "the test may not make a freezer group: " + std::string(std::strerror(errno));
        return;
    }
    // Recorded as soon as the directory exists, so the destructor removes it even when freezing
    // fails below.
    group_ = group;
    mount_ = mount;
    if (!write(group_ + "/cgroup.procs", QByteArray::number(pid)) ||
        !write(group_ + "/freezer.state", "FROZEN")) {
        whyNot_ = "the test may not freeze a process";
        return;
    }
    // The state can lag the write (reading FREEZING) until every task has stopped, hence the wait.
    if (!waitUntil([&] { return read(group_ + "/freezer.state") == "FROZEN"; }))
        whyNot_ = "the process did not freeze";
}

void FrozenProcess::thaw() {
    if (!group_.empty()) write(group_ + "/freezer.state", "THAWED");
}

FrozenProcess::~FrozenProcess() {
    if (group_.empty()) return;
    thaw();
    // What it still holds goes back to the top group, as it was.
    for (const QByteArray &pid : read(group_ + "/cgroup.procs").split('\n'))
        if (!pid.isEmpty()) write(mount_ + "/cgroup.procs", pid);
    ::rmdir(group_.c_str());
}

}  // namespace orvotest
