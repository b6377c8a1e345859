#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QThreadPool;

namespace platform::net {

// Keeps a cache folder within a byte bound, the oldest pictures going first. The folder is listed once, on
// the pool; from then on an index in memory follows what is stored, and a trim past the bound runs on the
// pool too: the caller's thread never lists the folder nor removes from it. Only the cache's own files
// count, and only they are removed: regular files named as the image loader names them (32 lower-case
// hexadecimal digits). Pictures stored in this run are newer than every one listed; listed ones go by
// their modification time. Used from one thread; the work it starts outlives it.
class DiskCacheBound {
public:
    // One thread where the caches are listed and trimmed: not the global pool, whose threads decodes may
    // all hold while they wait for the decode budget.
    static QThreadPool &ownPool();

    DiskCacheBound(qint64 bytes, QThreadPool &pool);
    ~DiskCacheBound();
    DiskCacheBound(const DiskCacheBound &) = delete;
    DiskCacheBound &operator=(const DiskCacheBound &) = delete;

    // The file at `path` was written with `bytes` bytes, over any earlier file of its name. A folder other
    // than the last one's is listed anew.
    void stored(const QString &path, qint64 bytes);
    // The file at `path` was removed by the cache's owner.
    void removed(const QString &path);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform::net
