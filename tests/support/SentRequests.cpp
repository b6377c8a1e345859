#include "support/SentRequests.h"

#include "platform/foundation/VirtualClock.h"
#include "platform/net/TaskRunner.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>

namespace orvotest {

namespace {

QString methodOf(const platform::net::Request &request) {
    // Where the envelope travels (body or query) does not change its name.
    return readRequest({}, request.url.path(QUrl::FullyEncoded).toLatin1(), request.encodedForm()).method;
}

// Running requests of `method`, or of any method.
int running(const std::optional<QString> &method) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QList<platform::net::Request> requests = platform::net::TaskRunner::liveRequests();
    return int(std::count_if(requests.cbegin(), requests.cend(), [&](const platform::net::Request &request) {
        return !method || methodOf(request) == *method;
    }));
}

// The running requests are looked at before the count: one gone from them by then had arrived before it.
testing::AssertionResult sentExactly(const std::function<int()> &count, const std::optional<QString> &method,
                                     int arrived, int held) {
    const int runs = running(method);
    const int counted = count();
    if (counted == arrived && runs == held) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << qPrintable(method.value_or(QStringLiteral("any method"))) << ": " << counted << " arrived ("
           << arrived << " expected), " << runs << " running (" << held << " held)";
}

// Lets what the app has scheduled for the next moments run, where time is the test's to move.
void runAppTimeOn() {
    if (auto *clock = dynamic_cast<platform::VirtualClock *>(&platform::Scheduler::current()))
        clock->advance(2);
}

}  // namespace

int runningRequests(const QString &method) {
    return running(method);
}

testing::AssertionResult nothingSent(const FakeOrganiserServer &server, const QString &method) {
    runAppTimeOn();
    return nothingMoreSent(server, method, 0);
}

testing::AssertionResult nothingSent(const FakeMapService &map, const QString &path) {
    runAppTimeOn();
    return nothingMoreSent(map, path, 0);
}

testing::AssertionResult nothingMoreSent(const FakeOrganiserServer &server, const QString &method,
                                         int arrived, int held) {
    return sentExactly([&] { return server.count(method); }, method, arrived, held);
}

testing::AssertionResult nothingMoreSent(const FakeMapService &map, const QString &path, int arrived) {
    return sentExactly([&] { return map.count(path); }, path, arrived, 0);
}

testing::AssertionResult nothingMoreSent(const FakeOrganiserServer &server, int arrived) {
    return sentExactly([&] { return int(server.requests().size()); }, std::nullopt, arrived, 0);
}

}  // namespace orvotest
