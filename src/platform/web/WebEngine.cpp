#include "platform/web/WebEngine.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

namespace {

WebEngine *&installed() {
    static WebEngine *engine = nullptr;
    return engine;
}

}  // namespace

WebEngine &WebEngine::shared() {
    if (!installed()) {
        // Beside the program once installed; the build's own copy when run from the build.
        const QStringList candidates = {
            QCoreApplication::applicationDirPath() + QStringLiteral("/liborvo_web.so"),
            QStringLiteral(ORVO_WEB_LIBRARY)};
        QString failure;
        for (const QString &path : candidates) {
            QLibrary library(path);
            if (library.load()) break;
            failure = library.errorString();
        }
        if (!installed()) qFatal("the web engine library did not load: %s", qPrintable(failure));
    }
    return *installed();
}

void WebEngine::install(WebEngine *engine) {
    installed() = engine;
}

}  // namespace platform
