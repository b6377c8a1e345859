/*
 * Returns the source root that the build defines as ORVO_SOURCE_TREE.
 */
#include "support/SourceTree.h"

namespace orvotest {

QString sourceTree() { return QStringLiteral(ORVO_SOURCE_TREE); }

}  // namespace orvotest
