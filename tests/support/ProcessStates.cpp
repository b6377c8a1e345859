/*
 * Reads a thread's kernel state letter and its current system call number from Linux's /proc
 * files, so a test can tell whether a thread sleeps or blocks in a given call. Both build their
 * path with taskFile and answer 0 or false when the file cannot be opened.
 */
#include "support/ProcessStates.h"

#include <QFile>
#include <QString>
#include <algorithm>

namespace orvotest {

namespace {

// pid 0 reads /proc/self, and task 0 reads the process-level file instead of one under task/. For
// example, (42, 43, "stat") gives /proc/42/task/43/stat.
QString taskFile(pid_t pid, pid_t task, const char *name) {
    const QString process = pid == 0 ? QStringLiteral("self") : QString::number(pid);
    return task == 0 ? QStringLiteral("/proc/%1/%2").arg(process, QLatin1String(name))
                     : QStringLiteral("/proc/%1/task/%2/%3").arg(process).arg(task).arg(QLatin1String(name));
}

}  // namespace

char stateOf(pid_t pid, pid_t task) {
    QFile stat(taskFile(pid, task, "stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    // "pid (name) state ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    // The last ')' is used so that a ')' inside the name cannot end it early. The state letter
    // comes after ") ", hence close + 2, and a line too short for that gives 0.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() ? 0 : line.at(close + 2);
}

bool inCall(pid_t pid, pid_t task, std::initializer_list<long> calls) {
    QFile call(taskFile(pid, task, "syscall"));
    if (!call.open(QIODevice::ReadOnly)) return false;
    // The file starts with the call number, followed by space-separated fields. Only that first
    // field is compared, as text, with each number written in decimal.
    const QByteArray number = call.readAll().split(' ').value(0);
    return std::any_of(calls.begin(), calls.end(),
                       [&](long each) { return number == QByteArray::number(qlonglong(each)); });
}

}  // namespace orvotest
