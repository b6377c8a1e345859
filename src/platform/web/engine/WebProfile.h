#pragma once

class QWebEngineProfile;

namespace platform {

// The one browsing profile every web view shares, kept in memory only.
class WebProfile {
public:
    static QWebEngineProfile *shared();
    // Takes the web user agent of the device again (the registered "UserAgent" default when there is one);
    // called for each new web view, so a changed default reaches the next page.
    static void applyUserAgent();
};

}  // namespace platform
