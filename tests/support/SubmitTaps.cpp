/*
 * Plays one submit action through a refusal, two quick taps and a held reply, checking what
 * reaches the fake server at each step. check() scripts the server's replies, drives the action's
 * own open and tap callbacks, and lets time pass through the settle function given at
 * construction. waitForAnswers and expectRequests are the waits it rests on.
 */
#include "support/SubmitTaps.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "support/EventLoop.h"
#include "support/SentRequests.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace orvotest {

void SubmitTaps::waitForAnswers() {
    ASSERT_TRUE(waitUntil([] { return PXNetWorking::allTasks().isEmpty(); }));
    QCoreApplication::processEvents();
}

void SubmitTaps::expectRequests(const QString &method, int count, int held, const char *why) {
    ASSERT_TRUE(waitUntil([&] { return server_.count(method) >= count; })) << why;
    EXPECT_TRUE(nothingMoreSent(server_, method, count, held)) << why;
}

void SubmitTaps::check(const SubmitAction &action, const QString &refusal) {
    SCOPED_TRACE(action.name);
    // A refusal of eight characters or more shows 3.0 s, a shorter one 1.2 s; the later tap below
    // comes toastTime - 0.3 s after the earlier one, so both fall within it.
    const double toastTime = refusal.size() >= 8 ? 3.0 : 1.2;
    server_.reply(action.method, failure(1, refusal));
    action.open();
    ASSERT_NO_FATAL_FAILURE(waitForAnswers());
    // Drops what open() sent, so the counts below start from the taps.
    server_.clearRequests();

    action.tap();
    ASSERT_TRUE(waitUntil([&] { return server_.count(action.method) > 0; }));
    ASSERT_NO_FATAL_FAILURE(waitForAnswers());
    ASSERT_NO_FATAL_FAILURE(expectRequests(action.method, 1, 0, "the first tap sends once"));

    // From here the server holds the reply, so the request the next tap sends stays running.
    server_.reply(action.method, FakeReply::json(action.answer, FakeReply::Mode::Hold));
    settle_(0.1);
    action.tap();
    settle_(toastTime - 0.3);
    action.tap();
    ASSERT_NO_FATAL_FAILURE(
        expectRequests(action.method, 2, 1, "two taps within the toast's time send one request"));

    // Takes the waiting message away by hand and waits out its animation, so only the held request
    // can be what keeps the taps from sending.
    hl_hideHUD(action.hudView());
    settle_(platform::ProgressHUD::animationDuration);
    action.tap();
    action.tap();
    ASSERT_NO_FATAL_FAILURE(
        expectRequests(action.method, 2, 1, "a held reply keeps the action shut, whatever the HUD does"));

    // Ends the held request with the action's answer, so no request is still out when the check
    // returns.
    server_.reply(action.method, action.answer);
    server_.release();
    ASSERT_NO_FATAL_FAILURE(waitForAnswers());
}

}  // namespace orvotest
