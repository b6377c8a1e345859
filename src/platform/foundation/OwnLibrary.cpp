#include "platform/foundation/OwnLibrary.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

void openOwnLibrary(const QString &fileName, const QString &buildPath, const std::function<bool()> &installed) {
    if (installed()) return;
    QString failure;
    for (const QString &path : {QCoreApplication::applicationDirPath() + u'/' + fileName, buildPath}) {
        QLibrary library(path);
        if (library.load()) break;
        failure = library.errorString();
    }
    if (!installed()) qFatal("%s did not load: %s", qPrintable(fileName), qPrintable(failure));
}

}  // namespace platform
