#include "support/SubmitTaps.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "support/EventLoop.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace orvotest {

namespace {

// Real time for a request that was sent to reach the server: any that comes is a fault.
constexpr int kArrivalMs = 800;

}  // namespace

void SubmitTaps::waitForAnswers() {
    ASSERT_TRUE(waitUntil([] { return PXNetWorking::allTasks().isEmpty(); }));
    QCoreApplication::processEvents();
}

void SubmitTaps::expectRequests(const QString &method, int count, const char *why) {
    ASSERT_TRUE(waitUntil([&] { return server_.count(method) >= count; })) << why;
    waitUntil([&] { return server_.count(method) > count; }, kArrivalMs);
    EXPECT_EQ(server_.count(method), count) << why;
}

void SubmitTaps::check(const SubmitAction &action, const QString &refusal) {
    SCOPED_TRACE(action.name);
    const double toastTime = refusal.size() >= 8 ? 3.0 : 1.2;
    server_.reply(action.method, failure(1, refusal));
    action.open();
    waitForAnswers();
    server_.clearRequests();

    action.tap();
    expectRequests(action.method, 1, "the first tap sends once");
    waitForAnswers();

    server_.reply(action.method, FakeReply::json(action.answer, FakeReply::Mode::Hold));
    settle_(0.1);
    action.tap();
    settle_(toastTime - 0.3);
    action.tap();
    expectRequests(action.method, 2, "two taps within the toast's time send one request");

    hl_hideHUD(action.hudView());
    settle_(platform::ProgressHUD::animationDuration);
    action.tap();
    action.tap();
    expectRequests(action.method, 2, "a held reply keeps the action shut, whatever the HUD does");

    server_.reply(action.method, action.answer);
    server_.release();
    waitForAnswers();
}

}  // namespace orvotest
