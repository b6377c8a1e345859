#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <functional>

// The one reply parser: decides success from the reply's "code" and ends an expired or badly signed sign-in
// centrally, so no screen has to.
class OVBaseParser {
public:
    enum State : int {
        StateSuccess = 0,
        StateFailure = 1,
        StateSignInEnded =
            2,  // the alert is up and the login screen is the root: the caller does nothing more
    };

    // state, the reply's code as an integer, the decoded reply (undefined when there is none), the message
    // (a null QString when there is none).
    using FinishParser =
        std::function<void(int state, int code, const QJsonValue &reply, const QString &message)>;
    // Shows the block alert titled `message` with its one button and puts up the login screen.
    using SignInEndedHandler = std::function<void(const QString &message)>;

    // The message of a reply that cannot be read.
    static const QString kRequestFailed;

    // Calls finish exactly once, synchronously, on the calling (main) thread.
    static void parserUtilityWithData(const QByteArray &data, const FinishParser &finish);

    // Set once at start-up by the application delegate.
    static void setSignInEndedHandler(SignInEndedHandler handler);
};
