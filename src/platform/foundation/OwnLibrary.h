#pragma once

#include <QString>
#include <functional>

namespace platform {

// Opens one of the program's own libraries, which installs what it holds as it loads: the copy beside the
// program once installed, else the build's own copy (`buildPath`). Without it the process cannot go on.
// `installed` says whether the library's part is in place already (linked into the program).
void openOwnLibrary(const QString &fileName, const QString &buildPath, const std::function<bool()> &installed);

}  // namespace platform
