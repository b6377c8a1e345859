#include "support/MadeOnce.h"

#include <fcntl.h>
#include <libheif/heif.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <map>
#include <mutex>

namespace orvotest {

namespace {

// The build's own folder for them, and a digest of the sources that make them: only this file carries them.
QString folder() {
    return QStringLiteral(ORVO_TEST_PICTURES);
}

QString keyOf(const QString &name) {
    return QStringLiteral("%1-%2-libheif-%3")
        .arg(name, QStringLiteral(ORVO_TEST_PICTURES_RECIPE), QString::fromLatin1(heif_get_version()));
}

// While it lives, this process alone reads or makes the file the lock file stands beside.
class FileLock {
public:
    explicit FileLock(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int fd_;
};

QByteArray readOrMake(const QString &name, const std::function<QByteArray()> &make) {
    if (!QDir().mkpath(folder())) return make();
    const QString path = folder() + QLatin1Char('/') + keyOf(name);
    const FileLock lock(path + QStringLiteral(".lock"));
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = kept.readAll();
        if (!bytes.isEmpty()) return bytes;
    }
    const QByteArray bytes = make();
    if (bytes.isEmpty()) return bytes;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
    return bytes;
}

}  // namespace

const QByteArray &madeOnce(const QString &name, const std::function<QByteArray()> &make) {
    static std::mutex mutex;
    static std::map<QString, QByteArray> made;
    const std::lock_guard lock(mutex);
    auto known = made.find(name);
    if (known == made.end()) known = made.emplace(name, readOrMake(name, make)).first;
    return known->second;
}

}  // namespace orvotest
