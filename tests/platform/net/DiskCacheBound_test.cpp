// The disk cache's bound, kept on a pool while its owner goes on storing: what is left is within the bound,
// the newest pictures, and nothing but the cache's own files was removed.
#include "platform/net/DiskCacheBound.h"

#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

using platform::md5Hex;
using platform::net::DiskCacheBound;

namespace {

void write(const QString &path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(QByteArray(bytes, 'x'));
}

qint64 ownBytes(const QDir &folder) {
    qint64 bytes = 0;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files))
        if (file.fileName().size() == 32) bytes += file.size();
    return bytes;
}

// Stores race the trims they start: names are written, some again and some removed by the owner, while
// the pool lists and removes; halfway the owner moves to a second folder, which ends within the bound with
// its newest pictures. A file of someone else's stays in both.
TEST(DiskCacheBound, StoresRacingTheTrimEndWithinTheBoundKeepingTheNewest) {
    QTemporaryDir first;
    QTemporaryDir second;
    constexpr qint64 kBytes = 10;
    constexpr qint64 kBound = 40 * kBytes;
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    for (const QTemporaryDir *dir : {&first, &second})
        ASSERT_NO_FATAL_FAILURE(write(QDir(dir->path()).filePath("notes.txt"), 1000));
    {
        DiskCacheBound bound(kBound, pool);
        for (int i = 0; i < 400; ++i) {
            const QDir folder((i < 200 ? first : second).path());
            const QString path = folder.filePath(md5Hex(QByteArray::number(i < 200 ? i % 50 : i)));
            ASSERT_NO_FATAL_FAILURE(write(path, kBytes));
            bound.stored(path, kBytes);
            if (i % 7 == 0 && QFile::remove(path)) bound.removed(path);
        }
        pool.waitForDone();
    }
    for (const QTemporaryDir *dir : {&first, &second}) EXPECT_TRUE(QDir(dir->path()).exists("notes.txt"));
    const QDir folder(second.path());
    EXPECT_LE(ownBytes(folder), kBound);
    for (int i = 380; i < 400; ++i) EXPECT_EQ(folder.exists(md5Hex(QByteArray::number(i))), i % 7 != 0) << i;
}

}  // namespace
