#include "support/ChildProcesses.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace orvotest {

std::vector<pid_t> childProcesses(const QByteArray &program, const std::vector<pid_t> &besides) {
    std::vector<pid_t> found;
    const QByteArray name = program.left(15);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isProcess = false;
        const pid_t pid = pid_t(entry.toInt(&isProcess));
        if (!isProcess) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses, so it is read between the
        // first "(" and the last ")".
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QList<QByteArray> after = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && after.size() > 1 &&
            after.at(1).toInt() == ::getpid() &&
            std::find(besides.begin(), besides.end(), pid) == besides.end())
            found.push_back(pid);
    }
    return found;
}

QByteArray pidsGroupOf(pid_t pid) {
    QFile groups(QStringLiteral("/proc/%1/cgroup").arg(pid));
    if (!groups.open(QIODevice::ReadOnly)) return {};
    QByteArray unified;
    // "id:controllers:group", the unified hierarchy's with no controllers named.
    for (const QByteArray &line : groups.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3) continue;
        const QByteArray group = line.mid(fields.at(0).size() + fields.at(1).size() + 2);
        if (fields.at(1).split(',').contains("pids")) return group;
        if (fields.at(1).isEmpty()) unified = group;
    }
    return unified;
}

}  // namespace orvotest
