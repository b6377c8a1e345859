#pragma once

#include "support/FakeMapService.h"
#include "support/FakeOrganiserServer.h"

#include <gtest/gtest.h>
#include <QString>

namespace orvotest {

// Whether the app sent a request, looked for where a request exists at once: it is among the running
// requests (platform::net::TaskRunner::liveRequests()) from the moment the app starts it until its answer
// has been handed over, and by then the server has counted it. So, once the posted events have run (a
// request may start on a later turn), none counted and none running is none sent, whatever else runs (one
// cancelled before it reached the server was not sent). A marker request would prove less: each request
// has a connection of its own, so they may arrive in any order.
// Methods are named as the fake servers name them: the "method" parameter, the sign-in path's name, or the
// path.

// Runs the posted events and deferred deletions, then counts the running requests of `method`.
int runningRequests(const QString &method);

// No request of `method` reached the server, and none is on its way. Under a virtual clock, the app's own
// time first runs on for two seconds: a request the app starts a moment after (a delayed call, a timer)
// counts as sent too.
[[nodiscard]] testing::AssertionResult nothingSent(const FakeOrganiserServer &server, const QString &method);
[[nodiscard]] testing::AssertionResult nothingSent(const FakeMapService &map, const QString &path);
// Exactly `arrived` requests of `method` reached the server and no other is on its way: only `held` of
// those (answers the server holds back) still run.
[[nodiscard]] testing::AssertionResult nothingMoreSent(const FakeOrganiserServer &server,
                                                       const QString &method, int arrived, int held = 0);
[[nodiscard]] testing::AssertionResult nothingMoreSent(const FakeMapService &map, const QString &path,
                                                       int arrived);
// The same for every method together: exactly `arrived` requests reached the server and none runs.
[[nodiscard]] testing::AssertionResult nothingMoreSent(const FakeOrganiserServer &server, int arrived);

}  // namespace orvotest
