#pragma once

#include "platform/web/WebEngine.h"

namespace platform {

// What liborvo_web offers the application; it installs itself as the library loads.
class EngineLibrary : public WebEngine {
public:
    WebViewEngine *createView(WebView *view) override;
    void attachBridge(WebView *view, QObject *endpoint) override;
};

}  // namespace platform
