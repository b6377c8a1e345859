#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A plain file stands where the folder was for the life of this object, so every write into it fails
// (a read-only mode would not stop a test run with full rights).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString &folder)
        : folder_(QDir::cleanPath(folder)), aside_(folder_ + ".aside") {
        QDir().mkpath(folder_);
        QDir().rename(folder_, aside_);
        QFile blocker(folder_);
        blocker.open(QIODevice::WriteOnly);
    }
    ~UnwritableFolder() {
        QFile::remove(folder_);
        QDir().rename(aside_, folder_);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

private:
    QString folder_;
    QString aside_;
};
