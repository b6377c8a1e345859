/*
 * Finds where a process's control group lives in the file system. It reads /proc/<pid>/cgroup to
 * pick the process's group for a controller, and reads this process's mountinfo to turn that group
 * path into a folder. controlGroupOf returns at once on a hierarchy line that lists the
 * controller, and otherwise falls back to the unified line. folderIn does the matching on
 * mountinfo text that is passed in, and folderOf feeds it the live file.
 */
#include "platform/media/heic/ControlGroups.h"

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
    // getline yields no field after a trailing separator, so one is added here: "a," splits into
    // "a" and "". Empty text gives no parts at all.
    if (!text.empty() && text.back() == at) parts.emplace_back();
    return parts;
}

bool listed(const std::string &list, std::string_view name) {
    for (const std::string &each : split(list, ','))
        if (each == name) return true;
    return false;
}

// A path as /proc/self/mountinfo writes it: space, tab, newline and backslash as three octal digits.
std::string unescaped(const std::string &field) {
    std::string plain;
    for (size_t at = 0; at < field.size(); ++at) {
        // The escape needs three more characters after the backslash; "\040" becomes a space.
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

}  // namespace

std::optional<ControlGroup> controlGroupOf(pid_t pid, std::string_view controller) {
    std::ifstream groups(pid == 0 ? std::string("/proc/self/cgroup")
                                  : "/proc/" + std::to_string(pid) + "/cgroup");
    std::optional<ControlGroup> unified;
    // "id:controllers:group", the unified hierarchy's with id 0 and no controllers named.
    for (std::string line; std::getline(groups, line);) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        // A hierarchy of the controller's own wins even when the unified line came first.
        if (listed(controllers, controller)) return ControlGroup{false, path};
        // The id field must be exactly "0", not just start with it.
        if (controllers.empty() && line.compare(0, first, "0") == 0) unified = ControlGroup{true, path};
    }
    return unified;
}

std::string folderOf(const ControlGroup &group, std::string_view controller) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::ostringstream text;
    text << mounts.rdbuf();
    return folderIn(text.str(), group, controller);
}

std::string folderIn(const std::string &mounts, const ControlGroup &group, std::string_view controller) {
    std::istringstream lines(mounts);
    for (std::string line; std::getline(lines, line);) {
        // "id parent device root point options [tags] - type source super-options"
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> before = split(line.substr(0, dash), ' ');
        const std::vector<std::string> after = split(line.substr(dash + 3), ' ');
        // Fields 3 and 4 hold the root and mount point, and field 2 after the dash holds the
        // super-options.
        if (before.size() < 5 || after.size() < 3) continue;
        // For a controller's own hierarchy, the super-options must list the controller among
        // cgroup's options.
        if (group.unified ? after[0] != "cgroup2" : after[0] != "cgroup" || !listed(after[2], controller))
            continue;
        // Mounted from the hierarchy's `root`: the group lies under it, or this mount does not reach it.
        const std::string root = unescaped(before[3]), point = unescaped(before[4]);
        // With root "/" and point "/sys/fs/cgroup", group "/a/b" maps to "/sys/fs/cgroup/a/b", and
        // group "/" maps to the point itself.
        if (root == "/") return point + (group.path == "/" ? std::string() : group.path);
        if (group.path == root) return point;
        // Appending "/" keeps a root of "/a" from matching a group "/ab". Group "/a/b" under root
        // "/a" maps to point + "/b".
        if (group.path.compare(0, root.size() + 1, root + "/") == 0)
            return point + group.path.substr(root.size());
    }
    return {};
}

}  // namespace platform::media::heic
