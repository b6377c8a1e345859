#pragma once

#include "platform/imclient/IMClientDelegate.h"

#include <QString>
#include <QThread>
#include <functional>

class IMSession;

// The push client: one long-lived, verified WebSocket to the push server on a thread of its own.
// It signs in with the application's login text, reconnects with back-off while signed in, and
// reports states, pushed messages and sign-ins elsewhere to its delegate on that thread.
class IMClient {
public:
    enum NetState : unsigned {
        LoginOk = 0,       // the server accepted the login
        LoginTimeout = 1,  // no answer to the login in time; the client tries again
        LoginRefused =
            2,          // the server refused the login, or the identity holds a control character; no retry
        LoggedOut = 3,  // the session ended: by logout() or by the server
        Connecting = 4,
        ConnectionLost = 5,  // dropped; the client reconnects after a back-off
        VersionTooLow = 6,   // the server refuses this client version; no retry
        LogoutFailed = 7,    // logout without a session to end
    };
    // level: 0 info, 1 warning, 2 error.
    using LogSink = std::function<void(int level, const QString &line)>;

    IMClient();
    ~IMClient();
    IMClient(const IMClient &) = delete;
    IMClient &operator=(const IMClient &) = delete;

    // Not owned; it must stay alive until replaced or the client is gone.
    void setDelegate(IMClientDelegate *delegate);
    // One sink for every client of the process. Lines never carry tokens, cookies or the login text.
    static void setLogSink(LogSink sink);

    // (Re)connects with ConfigApi's identity and signs in with the login text.
    void login(const QString &loginJson);
    // Ends the session at once: tells the server, closes the connection and never reconnects.
    void logout();
    // The device's network changed: reconnect at once when signed in.
    void networkChange();
    void enterBackground();
    void enterForeground();

private:
    // Runs call on the client's thread.
    void post(std::function<void(IMSession &)> call);

    QThread thread_;
    IMSession *session_;
};
