#include "platform/web/WebEngine.h"

#include "platform/foundation/OwnLibrary.h"

namespace platform {

namespace {

OwnLibraryPart<WebEngine> &part() {
    static OwnLibraryPart<WebEngine> engine(QStringLiteral("liborvo_web.so"), QStringLiteral(ORVO_WEB_LIBRARY));
    return engine;
}

}  // namespace

WebEngine &WebEngine::shared() {
    return part().get();
}

void WebEngine::install(WebEngine *engine) {
    part().install(engine);
}

}  // namespace platform
