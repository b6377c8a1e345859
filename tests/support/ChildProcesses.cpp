/*
 * Lists the live or zombie children of this process that run a given program. It scans every
 * numeric /proc entry, reads its stat line, and matches the name and the parent pid. Pids in
 * besides are left out.
 */
#include "support/ChildProcesses.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace orvotest {

std::vector<pid_t> childProcesses(const QByteArray &program, const std::vector<pid_t> &besides) {
    std::vector<pid_t> found;
    // The kernel keeps at most 15 bytes of a program's name, so a longer name is cut to compare
    // equal.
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
        // Skipping ") " puts the state first and the parent pid second: "7 (a b) S 42 ..." gives
        // ["S", "42", ...].
        const QList<QByteArray> after = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && after.size() > 1 &&
            after.at(1).toInt() == ::getpid() &&
            std::find(besides.begin(), besides.end(), pid) == besides.end())
            found.push_back(pid);
    }
    return found;
}

}  // namespace orvotest
