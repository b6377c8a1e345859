#include "platform/imclient/IMLog.h"

#include <QMutex>

namespace {

QMutex &sinkMutex() {
    static QMutex mutex;
    return mutex;
}

IMLog::Sink &currentSink() {
    static IMLog::Sink sink;
    return sink;
}

}  // namespace

void IMLog::setSink(Sink sink) {
    QMutexLocker lock(&sinkMutex());
    currentSink() = std::move(sink);
}

void IMLog::write(Level level, const QString &line) {
    Sink sink;
    {
        QMutexLocker lock(&sinkMutex());
        sink = currentSink();
    }
    // Called outside the lock, so a sink may log or replace itself.
    if (sink) sink(level, line);
}
