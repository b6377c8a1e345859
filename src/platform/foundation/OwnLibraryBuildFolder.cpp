// Only the platform's shared library holds this file, and only the build's own programs link that library
// (tests, fuzz targets, the demo's tools): they run from the build's subfolders and open the program's own
// libraries from its top folder. The application links the platform's objects without it.
#include "platform/foundation/OwnLibrary.h"

namespace {

[[maybe_unused]] const bool folderSet = [] {
    platform::setOwnLibraryFolder(QStringLiteral(ORVO_OWN_LIBRARY_FOLDER));
    return true;
}();

}  // namespace
