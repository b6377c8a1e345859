#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace platform {

// A second folder that holds the program's own libraries, for programs that run from somewhere other than the
// program's folder (the build's tests and tools); set before the first library opens. The application names
// none: it opens only the copies beside itself, never a folder another user may own by the time it runs.
void setOwnLibraryFolder(const QString &folder);

// Opens one of the program's own libraries, which installs what it holds as it loads: the copy beside the
// program, else the one in the folder above. `installed` says whether the library's part is in place (already
// linked into the program, or installed by the load). False, with one log line naming the library and why,
// when it could not be opened or installed nothing.
bool openOwnLibrary(const QString &fileName, const std::function<bool()> &installed);

// The path of one of the program's own helper programs, looked for as its libraries are: beside the program,
// else in the second folder; empty when neither holds it.
QString ownProgramPath(const QString &fileName);

// The part one of the program's own libraries installs as it loads (its devices, codecs or web engine):
// the library opens with the first ask, once, whichever thread asks. Without it `standIn` answers, whose
// features are all off, so the person is told where a feature is asked for and the app goes on.
template <typename Part>
class OwnLibraryPart {
public:
    OwnLibraryPart(QString fileName, Part &standIn) : fileName_(std::move(fileName)), standIn_(standIn) {}

    Part &get() {
        std::call_once(loading_, [this] {
            if (!openOwnLibrary(fileName_, [this] { return part_.load() != nullptr; }))
                part_.store(&standIn_);
        });
        return *part_.load();
    }
    void install(Part *part) { part_.store(part); }
    // Whether the library was asked for and could not be opened; never opens it.
    bool isMissing() const { return part_.load() == &standIn_; }

private:
    const QString fileName_;
    Part &standIn_;
    std::once_flag loading_;
    std::atomic<Part *> part_{nullptr};
};

}  // namespace platform
