#pragma once

#include "support/FakeOrganiserServer.h"

#include <QJsonObject>
#include <QString>
#include <functional>

namespace platform {
class View;
}

namespace orvotest {

// One action that changes something on the server, as a person takes it.
struct SubmitAction {
    const char *name;
    QString method;  // what the action sends
    // Brings the screen to where one tap sends (its look-ups answered); runs after the refusal is scripted.
    std::function<void()> open;
    // The person's tap (or taps, through a question): a covered or missing button takes nothing.
    std::function<void()> tap;
    // Where the action's waiting message shows.
    std::function<platform::View *()> hudView;
    // The reply that ends the held request.
    QJsonObject answer = ok();
};

// The person's timing around a refusal: the first request is refused; two taps within the toast's time
// (1.2 s, 3 s for a message of eight characters or more) send exactly one more request; while that one is
// held no tap sends anything, not even after its waiting message has been taken away; its reply comes.
class SubmitTaps {
public:
    SubmitTaps(FakeOrganiserServer &server, std::function<void(double)> settle)
        : server_(server), settle_(std::move(settle)) {}

    void check(const SubmitAction &action, const QString &refusal);

private:
    void waitForAnswers();
    // Exactly `count` requests of the method have reached the server, and only the `held` ones of them are
    // still running.
    void expectRequests(const QString &method, int count, int held, const char *why);

    FakeOrganiserServer &server_;
    std::function<void(double)> settle_;
};

}  // namespace orvotest
