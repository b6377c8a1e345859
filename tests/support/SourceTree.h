#pragma once

#include <QString>

namespace orvotest {

// The checkout's root folder, for tests that read files kept beside the code (the demo's replies).
// Taken from the build, not from __FILE__: the compiler cache compiles with paths relative to the build.
QString sourceTree();

}  // namespace orvotest
