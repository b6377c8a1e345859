// One read, one check: a code in front of the camera as the scanner opens is checked once, whatever opens
// the gate again; held in view across a dismissal it is not taken again until it has left the picture or
// another code was read; and nothing the camera reads reaches the phone panel.
#include "ScanHubFixture.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "tickets/OVCarmenTipView.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVRefundDepositTipView.h"
#include "tickets/OVTurnCashTipView.h"

#include <gtest/gtest.h>
#include <QJsonArray>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;
using orvotest::RecordedRequest;

namespace {

const QString kGetWelfare = u"harlo.erp.vrk.getUserWelfare"_s;
const QString kGifts = u"harlo.erp.appgift.getUserGifts"_s;
const QString kRefund = u"harlo.erp.scene.ticket_refund"_s;

QJsonObject okWith(const QJsonObject &data, const QString &message) {
    QJsonObject reply = ok(data);
    reply.insert(u"msg"_s, message);
    return reply;
}

class HeldCodes : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // The gate answers by ticket number, as the demo does.
        server.handle(kReview, [](const RecordedRequest &request) {
            return FakeReply::json(tickettest::recordedCheck(request.params.value(u"ticket_num"_s)));
        });
        server.reply(kExhibitor, okWith(QJsonObject(), u"核验成功"_s));
        server.reply(kGifts,
                     ok(QJsonArray{QJsonObject{
                         {"prizes_id", 501}, {"gifts_name", "空气炸锅"}, {"gifts_num", 1}, {"status", 0}}}));
        server.reply(kRefund, ok(QJsonObject{{"fair_name", "2024上海秋季家博会"}, {"ticket_num", "T-88"}}));
        server.reply(kGetWelfare,
                     ok(QJsonObject{{"u_welfare_id", "W-1"}, {"type", 1}, {"title", "家博会满减券"}}));
    }

    // Pushes the scanner without waiting, so that a code already in front of the camera is read as it opens.
    void pushHub(ScanType type) {
        opener = show(new platform::ViewController);
        hub = new HLBarScanController;
        hub->codeScanFromType = scanTypeCode(type);
        navigation().pushViewController(hub, false);
    }
    // The code stays in front of the camera, ten frames a second; the camera reads it only while a
    // scanner is on show.
    void hold(const QString &code, double seconds) {
        for (int frame = 0; frame < qRound(seconds * 10); ++frame) {
            if (platform::scan::CodeReader::inUse()) scan(code);
            settle(0.1);
        }
    }

    HLBarScanController *hub = nullptr;
};

// Each route that leaves something on show: the code it is opened with, what the code leads to, how the
// person gets rid of it, and another code of the same kind with the parameter that carries it.
struct HeldRoute {
    const char *name;
    ScanType type;
    QString method, code, other, codeKey;
    std::function<bool()> shown;
    std::function<void()> dismiss;
};

bool visible(const QWidget *view) {
    return view && view->isVisible();
}

TEST_F(HeldCodes, ACodeInViewIsCheckedOnceAndNotAgainAfterADismissalUntilAnotherCodeComes) {
    auto suspectAlert = [this] { return window->findChild<OVCheckTicketAlertView *>(); };
    auto back = [this] { navigation().popViewController(false); };
    const HeldRoute routes[] = {
        {"result screen", ScanType::HomeownerGate, kReview, u"10001"_s, u"10002"_s, u"ticket_num"_s,
         [this] { return top<OVCheckTicketResultVC>() != nullptr; }, back},
        {"deposit question", ScanType::HomeownerGate, kReview, u"10006"_s, u"10001"_s, u"ticket_num"_s,
         [this] { return visible(hub->refundTipView()); },
         [this, back] {
             ui.tap(u"不退还"_s);
             back();
         }},
        {"suspect alert", ScanType::HomeownerGate, kReview, u"10007"_s, u"10001"_s, u"ticket_num"_s,
         [suspectAlert] { return suspectAlert() != nullptr; },
         [this, suspectAlert] { ui.tap(suspectAlert()->doneBtn); }},
        {"refusal", ScanType::HomeownerGate, kReview, u"10003"_s, u"10002"_s, u"ticket_num"_s,
         [this] { return !sounds.played().isEmpty(); }, [] {}},
        {"card gate tip", ScanType::CardGate, kReview, u"10001"_s, u"10002"_s, u"ticket_num"_s,
         [this] { return visible(hub->carmenTipView()); }, [] {}},
        {"exhibitor gate tip", ScanType::ExhibitorGate, kExhibitor, u"S-2001"_s, u"S-2002"_s,
         u"unique_code"_s, [this] { return visible(hub->carmenTipView()); }, [] {}},
        {"gift list", ScanType::Gifts, kGifts, u"GC20241012"_s, u"GC20241013"_s, u"gift_code"_s,
         [this] { return visible(hub->multiSelectView()); },
         [this] { ui.tap(hub->multiSelectView()->closeBtn); }},
        {"balance panel", ScanType::TurnCash, kRefund, u"SH20241012001"_s, u"SH20241012002"_s,
         u"ticket_num"_s, [this] { return visible(hub->turnCashTipView()); },
         [this] { ui.tap(hub->turnCashTipView()->cancelBtn); }},
        {"welfare confirmation", ScanType::Welfare, kGetWelfare, u"welfare:20261214001"_s,
         u"welfare:20261214002"_s, u"code_info"_s,
         [this] { return presented<platform::CustomAlertController>() != nullptr; },
         [this] { ui.tap(u"取消"_s); }},
    };
    for (const HeldRoute &route : routes) {
        SCOPED_TRACE(route.name);
        server.clearRequests();
        sounds.clear();
        pushHub(route.type);

        // In view as the scanner opens: read at once, and again by every frame while the route is on show.
        hold(route.code, 0.2);
        ASSERT_TRUE(waitFor([&] { return server.count(route.method) >= 1; }));
        ASSERT_TRUE(waitFor(route.shown));
        EXPECT_EQ(server.count(route.method), 1);
        hold(route.code, 2);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, route.method, 1)) << "one read, one check";

        route.dismiss();
        settle(0.5);
        hold(route.code, 3);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, route.method, 1))
            << "the same code held across the dismissal";

        hold(route.other, 0.7);
        EXPECT_TRUE(waitFor([&] { return server.count(route.method) >= 2; }))
            << "another code is taken at once";
        EXPECT_EQ(server.count(route.method), 2);
        EXPECT_EQ(server.last(route.method).params.value(route.codeKey), route.other);

        if (auto *shown = presented<platform::ViewController>()) shown->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
    }
}

// A second ticket is often in the picture: the two codes take turns behind the panel of the first, which
// holds the scanner. Those reads check nothing and free nothing: the first, in view as the panel closes,
// is not taken again, and the second is taken once it is read after the panel.
TEST_F(HeldCodes, ACodeReadBehindAPanelNeitherCountsNorFreesTheCodeInView) {
    const HeldRoute routes[] = {
        {"deposit question", ScanType::HomeownerGate, kReview, u"10006"_s, u"10007"_s, u"ticket_num"_s,
         [this] { return visible(hub->refundTipView()); },
         [this] {
             ui.tap(u"不退还"_s);
             navigation().popViewController(false);
         }},
        {"gift list", ScanType::Gifts, kGifts, u"GC20241012"_s, u"GC20241013"_s, u"gift_code"_s,
         [this] { return visible(hub->multiSelectView()); },
         [this] { ui.tap(hub->multiSelectView()->closeBtn); }},
    };
    for (const HeldRoute &route : routes) {
        SCOPED_TRACE(route.name);
        server.clearRequests();
        pushHub(route.type);
        hold(route.code, 0.2);
        ASSERT_TRUE(waitFor([&] { return server.count(route.method) >= 1; }));
        ASSERT_TRUE(waitFor(route.shown));

        // Longer than a second each, the taken code in view last.
        for (int turn = 0; turn < 3; ++turn) {
            hold(route.other, 1.5);
            hold(route.code, 1.5);
        }
        ASSERT_TRUE(route.shown());
        EXPECT_TRUE(orvotest::nothingMoreSent(server, route.method, 1))
            << "nothing is checked behind the panel";

        route.dismiss();
        hold(route.code, 2);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, route.method, 1))
            << "the code in view as the panel closed is taken again";

        hold(route.other, 0.7);
        EXPECT_TRUE(waitFor([&] { return server.count(route.method) >= 2; }))
            << "the other code, read after the panel, is taken";
        EXPECT_EQ(server.count(route.method), 2);
        EXPECT_EQ(server.last(route.method).params.value(route.codeKey), route.other);

        if (auto *shown = presented<platform::ViewController>()) shown->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
    }
}

TEST_F(HeldCodes, ACodeThatLeftThePictureForASecondIsTakenAgain) {
    pushHub(ScanType::CardGate);
    settle(0.6);
    hold(u"10002"_s, 0.2);
    ASSERT_TRUE(waitFor([&] { return visible(hub->carmenTipView()); }));
    hold(u"10002"_s, 1.5);
    EXPECT_EQ(server.count(kReview), 1);

    // The last frame with the code came 0.1 s before each pause ends.
    settle(0.7);
    hold(u"10002"_s, 0.3);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kReview, 1)) << "out of the picture for less than a second";
    settle(1.1);
    hold(u"10002"_s, 0.3);
    EXPECT_TRUE(waitFor([&] { return server.count(kReview) >= 2; }));
    EXPECT_EQ(server.count(kReview), 2);
}

TEST_F(HeldCodes, NothingTheCameraReadsReachesThePhonePanel) {
    pushHub(ScanType::Gifts);
    settle(1);
    ui.tap(hub->inputPhoneButton);
    settle(0.3);
    OVGiftInputPhoneView *panel = hub->giftInputView();
    ASSERT_TRUE(visible(panel));
    ui.type(panel->phoneField, u"1391234"_s);

    hold(u"GC20241012"_s, 2);
    EXPECT_TRUE(orvotest::nothingSent(server, kGifts));
    EXPECT_TRUE(visible(panel));
    EXPECT_EQ(panel->phoneField->text(), u"1391234"_s);

    ui.tap(panel->closeBtn);
    hold(u"GC20241012"_s, 0.7);
    EXPECT_TRUE(waitFor([&] { return server.count(kGifts) >= 1; }))
        << "closing the panel gives the camera back";
    EXPECT_EQ(server.count(kGifts), 1);
}

}  // namespace
