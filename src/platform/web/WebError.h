#pragma once

#include <QString>

namespace platform {

// Why a page did not load. Screens tell a cancelled load (the page was replaced, or a navigation was
// refused) from a real failure by `code`, whatever the domain.
struct WebError {
    // Errors of the web view itself; code CannotShowUrl for an address it has no way to show.
    static constexpr auto kFrameworkDomain = "WebKitErrorDomain";
    // Failures on the way to the server: name look-up, connection, TLS; code is the engine's error number.
    static constexpr auto kNetworkDomain = "WebNetworkErrorDomain";
    // The server answered with an error status and nothing to show; code is the status.
    static constexpr auto kHttpStatusDomain = "WebHttpStatusErrorDomain";

    static constexpr int Cancelled = -999;
    static constexpr int CannotShowUrl = 101;
    // Code of the web view's domain: the web engine's library could not be opened, so no page shows.
    static constexpr int NoEngine = 1;

    QString domain;
    int code = 0;
    QString description;

    bool isCancelled() const { return code == Cancelled; }
};

}  // namespace platform
