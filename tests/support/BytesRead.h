#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>

namespace orvotest {

// The bytes this process reads from the moment one is made, through read calls of any kind on any of its
// threads, as the kernel counts them: what a step costs in reading, whatever the machine's speed.
class BytesRead {
public:
    BytesRead() : start_(soFar()) {}

    qint64 count() const { return soFar() - start_; }

private:
    static qint64 soFar() {
        QFile counts(QStringLiteral("/proc/self/io"));
        if (counts.open(QIODevice::ReadOnly))
            for (const QByteArray &line : counts.readAll().split('\n'))
                if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
        ADD_FAILURE() << "the kernel's count of bytes read is not there";
        return 0;
    }

    qint64 start_;
};

}  // namespace orvotest
