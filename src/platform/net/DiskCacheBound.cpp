#include "platform/net/DiskCacheBound.h"

#include "platform/foundation/PoolWork.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace platform::net {

namespace {

// A cache file's name as its 16 digest bytes, so that an index of many files stays small.
using Name = std::array<quint8, 16>;

std::optional<Name> nameOf(QStringView text) {
    if (text.size() != 2 * qsizetype(sizeof(Name))) return std::nullopt;
    Name name{};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return std::nullopt;
        name[size_t(i / 2)] = quint8(name[size_t(i / 2)] << 4 | digit);
    }
    return name;
}

QString textOf(const Name &name) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(name.data()), qsizetype(name.size())).toHex());
}

// Older first: what was listed, by its modification time; then what this run stored, in its order.
struct Age {
    bool storedNow = false;
    qint64 order = 0;  // milliseconds of the modification time, or the count of stores
    auto operator<=>(const Age &) const = default;
};

struct Listed {
    Name name;
    qint64 bytes = 0;
    Age age;
};

std::vector<Listed> listing(const QString &folder) {
    std::vector<Listed> found;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (const std::optional<Name> name = nameOf(file.fileName()))
            found.push_back({*name, file.size(), {false, file.lastModified().toMSecsSinceEpoch()}});
    }
    return found;
}

// The folder and the name of a path.
std::pair<QString, std::optional<Name>> split(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash), nameOf(QStringView(path).mid(slash + 1))};
}

// The files of a folder by name and by age, and their bytes.
struct Index {
    struct Entry {
        qint64 bytes = 0;
        Age age;
    };
    std::map<Name, Entry> files;
    std::set<std::pair<Age, Name>> byAge;
    qint64 total = 0;

    void put(const Name &name, qint64 bytes, Age age) {
        drop(name);
        files.emplace(name, Entry{bytes, age});
        byAge.emplace(age, name);
        total += bytes;
    }
    void drop(const Name &name) {
        const auto found = files.find(name);
        if (found == files.end()) return;
        byAge.erase({found->second.age, name});
        total -= found->second.bytes;
        files.erase(found);
    }
};

struct OneThread : QThreadPool {
    OneThread() { setMaxThreadCount(1); }
};

}  // namespace

struct DiskCacheBound::State {
    State(qint64 bytes, QThreadPool &pool) : bound(bytes), pool(pool) {}
    const qint64 bound;
    QThreadPool &pool;

    std::mutex mutex;
    // Under mutex.
    QString folder;
    bool listed = false;
    bool working = false;  // a block on the pool lists or trims
    qint64 stores = 0;
    // Until the folder is listed, only what this run stored, and what it removed since.
    Index index;
    std::set<Name> removedWhileListing;

    void moveTo(const QString &to) {
        if (to == folder) return;
        folder = to;
        listed = false;
        index = {};
        removedWhileListing.clear();
    }
    void startIfDue(const std::shared_ptr<State> &self) {
        if (working || (listed && index.total <= bound)) return;
        working = true;
        PoolTask::start(pool, [self] { self->work(); });
    }

    // Lists the folder if it has not been, then removes the oldest files while they pass the bound. The
    // listing's index is made outside the lock, and only this run's few changes are laid over it under it,
    // so that a store never waits for a full folder. The index drops a file before it is removed: a picture
    // stored again meanwhile is at worst counted and missing, never on disk and uncounted.
    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!listed) {
                const QString from = folder;
                lock.unlock();
                Index found;
                for (const Listed &file : listing(from)) found.put(file.name, file.bytes, file.age);
                lock.lock();
                if (from != folder) continue;  // moved meanwhile: the new folder is listed
                for (const Name &name : removedWhileListing) found.drop(name);
                for (const auto &[name, entry] : index.files) found.put(name, entry.bytes, entry.age);
                std::swap(index, found);
                removedWhileListing.clear();
                listed = true;
                continue;
            }
            if (index.total <= bound || index.byAge.empty()) {
                working = false;
                return;
            }
            const Name oldest = index.byAge.begin()->second;
            index.drop(oldest);
            const QString path = folder + u'/' + textOf(oldest);
            lock.unlock();
            QFile::remove(path);
            lock.lock();
        }
    }
};

QThreadPool &DiskCacheBound::ownPool() {
    static OneThread pool;
    return pool;
}

DiskCacheBound::DiskCacheBound(qint64 bytes, QThreadPool &pool)
    : state_(std::make_shared<State>(bytes, pool)) {}

DiskCacheBound::~DiskCacheBound() = default;

void DiskCacheBound::stored(const QString &path, qint64 bytes) {
    const auto [folder, name] = split(path);
    if (!name) return;
    std::lock_guard lock(state_->mutex);
    state_->moveTo(folder);
    state_->removedWhileListing.erase(*name);
    state_->index.put(*name, bytes, {true, ++state_->stores});
    state_->startIfDue(state_);
}

void DiskCacheBound::removed(const QString &path) {
    const auto [folder, name] = split(path);
    std::lock_guard lock(state_->mutex);
    if (!name || folder != state_->folder) return;
    state_->index.drop(*name);
    if (!state_->listed) state_->removedWhileListing.insert(*name);
}

}  // namespace platform::net
