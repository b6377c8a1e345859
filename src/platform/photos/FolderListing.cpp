#include "platform/photos/FolderListing.h"

#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/PoolWork.h"
#include "platform/photos/FolderFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace platform::photos {

namespace {

// Names the walk found, looked at together later. The walk only writes the names down; the files'
// own strings are made on the pool's threads.
struct Batch {
    std::string paths;                             // one after the other
    std::vector<std::pair<size_t, size_t>> spans;  // where each path starts, and its length
    std::vector<ListedFile> files;                 // those still plain files when looked at
};

// A file with its path at hand, for ordering.
struct Named {
    QByteArrayView path;
    ListedFile *file;
};
using Run = std::vector<Named>;  // files in path order

// Names are looked at in batches while the walk goes on.
constexpr size_t kBatchSize = 512;

bool inPathOrder(const Named &a, const Named &b) {
    return a.path < b.path;
}

FileStamp stampOf(const struct stat &facts) {
    const auto nanoseconds = [](const timespec &time) {
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {qint64(facts.st_size), nanoseconds(facts.st_mtim), nanoseconds(facts.st_ctim),
            quint64(facts.st_ino), quint64(facts.st_dev)};
}

// A folder under the root, opened without following a link in any part of its path; the root itself
// for an empty path.
int openFolder(int root, QByteArrayView folder) {
    return folder.isEmpty() ? ::fcntl(root, F_DUPFD_CLOEXEC, 0)
                            : openBeneath(root, folder, O_RDONLY | O_DIRECTORY);
}

// The listing said plain file; what counts is what each name holds now, still without following it, in
// its own folder opened again beneath the root: a folder swapped for a link since leads nowhere.
// Answers the batch in path order.
Run look(int root, Batch &batch) {
    // Reserved whole: the run points into it.
    batch.files.reserve(batch.spans.size());
    // The walk names a folder's files one after the other: each folder is opened once.
    std::optional<QByteArrayView> openFolderPath;
    int folder = -1;
    for (const auto &[start, length] : batch.spans) {
        const QByteArrayView path(batch.paths.data() + start, qsizetype(length));
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArrayView folderPath = slash < 0 ? QByteArrayView() : path.first(slash);
        if (folderPath != openFolderPath) {
            if (folder >= 0) ::close(folder);
            folder = openFolder(root, folderPath);
            openFolderPath = folderPath;
        }
        struct stat facts {};
        if (folder < 0 || ::fstatat(folder, path.data() + slash + 1, &facts, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(facts.st_mode))
            continue;
        const QByteArray bytes = path.toByteArray();
        batch.files.push_back({bytes, QFile::decodeName(bytes), stampOf(facts)});
    }
    if (folder >= 0) ::close(folder);
    Run run;
    run.reserve(batch.files.size());
    for (ListedFile &file : batch.files) run.push_back({file.path, &file});
    std::sort(run.begin(), run.end(), inPathOrder);
    return run;
}

// The kind of a folder's entry, without following a link.
unsigned char typeOf(int folder, const dirent *entry) {
    if (entry->d_type != DT_UNKNOWN) return entry->d_type;
    struct stat facts {};
    if (::fstatat(folder, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    return S_ISDIR(facts.st_mode) ? DT_DIR : S_ISREG(facts.st_mode) ? DT_REG : DT_UNKNOWN;
}

// The folders are walked one after the other, down to kMaxFolderDepth and to paths of `longest` bytes;
// their plain files go out in batches. Only one folder is open at a time. Whether folders were left out.
bool walk(int root, qsizetype longest, const std::function<void(QByteArrayView)> &entering,
          const std::function<void(Batch &&)> &full) {
    Batch batch;
    // Each folder's path under the root and a slash, and its depth.
    std::vector<std::pair<QByteArray, int>> folders{{QByteArray(), 0}};
    bool cut = false;
    while (!folders.empty()) {
        const auto [prefix, depth] = folders.back();
        folders.pop_back();
        if (entering && !prefix.isEmpty()) entering(QByteArrayView(prefix).chopped(1));
        // A folder found by the walk may have been swapped for a link since: it is opened from the root
        // again, following no link on the way.
        const int fd = openFolder(root, QByteArrayView(prefix).chopped(prefix.isEmpty() ? 0 : 1));
        DIR *entries = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!entries) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        while (const dirent *entry = ::readdir(entries)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            const unsigned char type = typeOf(fd, entry);
            // A save cut short leaves its side file: no file of the folder's yet.
            if (type == DT_REG && isSideName(QByteArrayView(name, qsizetype(std::strlen(name))))) {
                removeLeftSideFile(fd, name);
            } else if (type == DT_REG) {
                if (batch.spans.empty()) {
                    batch.spans.reserve(kBatchSize);
                    batch.paths.reserve(kBatchSize * 32);
                }
                batch.spans.emplace_back(batch.paths.size(), size_t(prefix.size()) + std::strlen(name));
                // Each path ends in a zero, as a name handed to the system must.
                batch.paths.append(prefix.constData(), size_t(prefix.size())).append(name).push_back('\0');
                if (batch.spans.size() == kBatchSize) full(std::exchange(batch, {}));
            } else if (type == DT_DIR && depth < kMaxFolderDepth &&
                       prefix.size() + qsizetype(std::strlen(name)) <= longest) {
                folders.emplace_back(prefix + name + '/', depth + 1);
            } else if (type == DT_DIR) {
                cut = true;
            }
        }
        ::closedir(entries);
    }
    if (!batch.spans.empty()) full(std::move(batch));
    return cut;
}

Run merged(const Run &a, const Run &b) {
    Run both(a.size() + b.size());
    std::merge(a.cbegin(), a.cend(), b.cbegin(), b.cend(), both.begin(), inPathOrder);
    return both;
}

}  // namespace

std::vector<ListedFile> listPlainFiles(const QString &root, QThreadPool *pool,
                                       const std::function<void(QByteArrayView folder)> &entering) {
    // The root is heard of even when it cannot be opened: it may be made later.
    if (entering) entering({});
    const int rootFd = openRootFolder(root);
    if (rootFd < 0) return {};
    // Each batch is looked at on the pool's threads while the walk reads on.
    std::deque<Batch> batches;
    std::vector<PoolResult<Run>> looking;
    // A folder is named from the root's own path (a watch) and from the root held open: one whose path
    // is longer than the system takes could be neither watched nor read.
    const qsizetype longest = PATH_MAX - 1 - QFile::encodeName(root).size() - 1;
    const bool cut = walk(rootFd, longest, entering, [&](Batch &&full) {
        looking.emplace_back(
            *pool, [rootFd, batch = &batches.emplace_back(std::move(full))] { return look(rootFd, *batch); });
    });
    if (cut)
        log::error("folders more than {} levels deep in a photo library, or of paths too long, are not read",
                   kMaxFolderDepth);
    // The runs are merged as they come in, while later ones are still looked at: like the carries of a
    // binary count, two runs of the same rank make one of the next.
    std::vector<std::pair<int, Run>> ranked;
    for (PoolResult<Run> &looked : looking) {
        Run run = looked.take();
        int rank = 0;
        for (; !ranked.empty() && ranked.back().first == rank; ++rank) {
            run = merged(ranked.back().second, run);
            ranked.pop_back();
        }
        ranked.emplace_back(rank, std::move(run));
    }
    ::close(rootFd);
    Run inOrder;
    for (; !ranked.empty(); ranked.pop_back()) inOrder = merged(ranked.back().second, inOrder);
    std::vector<ListedFile> files;
    files.reserve(inOrder.size());
    for (const Named &named : inOrder) files.push_back(std::move(*named.file));
    return files;
}

QStringList listFolders(const QString &root) {
    const int fd = openRootFolder(root);
    DIR *entries = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!entries) {
        if (fd >= 0) ::close(fd);
        return {};
    }
    QStringList folders;
    while (const dirent *entry = ::readdir(entries))
        if (entry->d_name[0] != '.' && typeOf(fd, entry) == DT_DIR)
            folders.append(QFile::decodeName(entry->d_name));
    ::closedir(entries);
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace platform::photos
