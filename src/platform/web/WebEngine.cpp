#include "platform/web/WebEngine.h"

#include "platform/foundation/OwnLibrary.h"

namespace platform {

namespace {

WebEngine *&installed() {
    static WebEngine *engine = nullptr;
    return engine;
}

}  // namespace

WebEngine &WebEngine::shared() {
    openOwnLibrary(QStringLiteral("liborvo_web.so"), QStringLiteral(ORVO_WEB_LIBRARY),
                   [] { return installed() != nullptr; });
    return *installed();
}

void WebEngine::install(WebEngine *engine) {
    installed() = engine;
}

}  // namespace platform
