#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace platform {

// Opens one of the program's own libraries, which installs what it holds as it loads: the copy beside the
// program once installed, else the build's own copy (`buildPath`). Without it the process cannot go on.
// `installed` says whether the library's part is in place already (linked into the program).
void openOwnLibrary(const QString &fileName, const QString &buildPath, const std::function<bool()> &installed);

// The part one of the program's own libraries installs as it loads (its devices, codecs or web engine):
// the library opens with the first ask, once, whichever thread asks.
template <typename Part>
class OwnLibraryPart {
public:
    OwnLibraryPart(QString fileName, QString buildPath)
        : fileName_(std::move(fileName)), buildPath_(std::move(buildPath)) {}

    Part &get() {
        std::call_once(loading_, [this] {
            openOwnLibrary(fileName_, buildPath_, [this] { return part_.load() != nullptr; });
        });
        return *part_.load();
    }
    void install(Part *part) { part_.store(part); }

private:
    const QString fileName_;
    const QString buildPath_;
    std::once_flag loading_;
    std::atomic<Part *> part_{nullptr};
};

}  // namespace platform
