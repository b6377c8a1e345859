#include "platform/photos/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstring>

namespace platform::photos {

namespace {

// A name that a folder's listing gave as a plain file, looked at later.
struct Candidate {
    ListedFile file;
    bool plain = false;
};

// The folders are walked one after the other, each opened without following a link; their plain
// files are kept. Only one folder is open at a time.
std::vector<Candidate> walk(int root, const std::function<void(QByteArrayView)> &entering) {
    std::vector<Candidate> candidates;
    std::vector<QByteArray> folders{QByteArray()};
    while (!folders.empty()) {
        const QByteArray prefix = folders.back();
        folders.pop_back();
        if (entering) entering(QByteArrayView(prefix).chopped(prefix.isEmpty() ? 0 : 1));
        // Opened by its name without the closing slash, which would follow a link put in its place.
        const int fd = prefix.isEmpty() ? ::fcntl(root, F_DUPFD_CLOEXEC, 0)
                                        : ::openat(root, prefix.chopped(1).constData(),
                                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *entries = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!entries) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        while (const dirent *entry = ::readdir(entries)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat facts {};
                if (::fstatat(fd, name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISDIR(facts.st_mode) ? DT_DIR : S_ISREG(facts.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_REG)
                candidates.push_back({{prefix + name, {}, 0, 0}});
            else if (type == DT_DIR)
                folders.push_back(prefix + name + '/');
        }
        ::closedir(entries);
    }
    return candidates;
}

}  // namespace

std::vector<ListedFile> listPlainFiles(const QString &root, QThreadPool *pool,
                                       const std::function<void(QByteArrayView folder)> &entering) {
    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return {};
    std::vector<Candidate> candidates = walk(rootFd, entering);
    // The listing said plain file; what counts is what the name holds now, still without following it.
    QtConcurrent::blockingMap(pool, candidates, [rootFd](Candidate &c) {
        struct stat facts {};
        if (::fstatat(rootFd, c.file.path.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(facts.st_mode))
            return;
        c.plain = true;
        c.file.relative = QFile::decodeName(c.file.path);
        c.file.size = qint64(facts.st_size);
        c.file.modified = qint64(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000;
    });
    ::close(rootFd);
    std::vector<ListedFile> files;
    files.reserve(candidates.size());
    for (Candidate &c : candidates)
        if (c.plain) files.push_back(std::move(c.file));
    std::sort(files.begin(), files.end(), [](const ListedFile &a, const ListedFile &b) {
        return QByteArrayView(a.path) < QByteArrayView(b.path);
    });
    return files;
}

}  // namespace platform::photos
