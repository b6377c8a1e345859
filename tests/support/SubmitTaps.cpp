#include "support/SubmitTaps.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "support/EventLoop.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace orvotest {

namespace {

qsizetype requestsOut() {
    return PXNetWorking::allTasks().size();
}

}  // namespace

void SubmitTaps::waitForAnswers() {
    ASSERT_TRUE(waitUntil([] { return requestsOut() == 0; }));
    QCoreApplication::processEvents();
}

void SubmitTaps::check(const SubmitAction &action, const QString &refusal) {
    SCOPED_TRACE(action.name);
    const double toastTime = refusal.size() >= 8 ? 3.0 : 1.2;
    server_.reply(action.method, failure(1, refusal));
    action.open();
    waitForAnswers();
    server_.clearRequests();

    action.tap();
    ASSERT_TRUE(waitUntil([&] { return server_.count(action.method) >= 1; })) << "the first tap sends";
    waitForAnswers();

    server_.reply(action.method, FakeReply::json(action.answer, FakeReply::Mode::Hold));
    settle_(0.1);
    action.tap();
    settle_(toastTime - 0.3);
    action.tap();
    ASSERT_TRUE(waitUntil([&] { return server_.count(action.method) >= 2; })) << "a tap after the refusal sends";
    EXPECT_EQ(requestsOut(), 1) << "two taps within the toast's time send one request";

    hl_hideHUD(action.hudView());
    settle_(platform::ProgressHUD::animationDuration);
    action.tap();
    action.tap();
    EXPECT_EQ(requestsOut(), 1) << "a held reply keeps the action shut, whatever the HUD does";

    server_.release();
    waitForAnswers();
    EXPECT_EQ(server_.count(action.method), 2);
}

}  // namespace orvotest
