/*
 * Drives the scanner hub by its raw type numbers. The tests cover types that hand the text back,
 * the welfare type's filter on codes, the buttons each type shows, the new-customer route, and how
 * a result screen open over the scanner takes pushed refund notifications. ScanHubFixture supplies
 * openHub, scan, settle and the fake server. PushedRefund opens a result screen for ticket 10004
 * and keeps both the screen's live model and a copy taken before any post, so each notification
 * can be compared with the state before it.
 */
#include "ScanHubFixture.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "push/HLMessageParserManager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Built from the request's own constant, so the test waits on the very name the hub sends.
const QString kReview = QString::fromLatin1(OVReqMethod::kTicketsReview);

class ScanHubRouting : public tickettest::ScanHubFixture {};

TEST_F(ScanHubRouting, HandBackTypesGiveTheTextAndClose) {
    // Three codes that hand the text back; 12 is one no opener sets.
    for (const qint64 type : {0, 9, 12}) {
        SCOPED_TRACE(type);
        QStringList handed;
        HLBarScanController *hub = openHub(type);
        hub->scanFinishBlock = [&](const QString &text) { handed.append(text); };
        ASSERT_TRUE(scan(u"T2026-0001"_s));
        settle(1);
        EXPECT_EQ(handed, QStringList{u"T2026-0001"_s});
        EXPECT_EQ(navigation().topViewController(), opener);
    }
    openHub(0);
    ASSERT_TRUE(scan(u"T2026-0002"_s));
    settle(1);
    EXPECT_EQ(navigation().topViewController(), opener) << "without a block the code is lost";
    EXPECT_TRUE(sounds.played().isEmpty());
}

TEST_F(ScanHubRouting, TheWelfareTypeIgnoresOtherCodesAndTakesAWelfareCode) {
    HLBarScanController *hub = openHub(8);
    ASSERT_TRUE(scan(u"10001"_s));
    ui.flush();
    // The hold-off flag is raised by a read even when the code is ignored, and no screen or sound
    // follows.
    EXPECT_TRUE(hub->enalbeScanRusultForDelay);
    EXPECT_EQ(navigation().topViewController(), hub);
    EXPECT_TRUE(sounds.played().isEmpty());
    settle(0.6);
    // Within 0.6 virtual seconds the flag is down again, so the next code is read.
    EXPECT_FALSE(hub->enalbeScanRusultForDelay) << "re-armed at once";
    // Compared as written: a prefix in capitals is no welfare code.
    ASSERT_TRUE(scan(u"WELFARE:1"_s));
    settle(0.6);
    ASSERT_TRUE(scan(u"welfare:A1B2"_s));
    // The flag is raised and stays raised: the welfare route took this code.
    EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "taken by the welfare route";
}

TEST_F(ScanHubRouting, OwnButtonsFollowTheType) {
    // Every type from 0 to 9; the torch button and its centred caption appear under each one.
    for (qint64 type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        HLBarScanController *hub = openHub(type);
        EXPECT_EQ(hub->blueScanButton != nullptr, type == 3);
        EXPECT_EQ(hub->inputPhoneButton != nullptr, type == 5 || type == 7);
        EXPECT_NE(hub->torchButton, nullptr);
        EXPECT_EQ(ui.showsText(u"输入手机号"_s), type == 5 || type == 7);
        EXPECT_EQ(ui.showsText(u"蓝牙扫码"_s), type == 3);
        // Each caption sits centred under its own button.
        const auto centreX = [&](QWidget *widget) {
            return widget->mapTo(window.get(), QPointF(widget->width() / 2.0, 0)).x();
        };
        EXPECT_DOUBLE_EQ(centreX(ui.findText(u"开灯"_s)), centreX(hub->torchButton));
        if (hub->inputPhoneButton) {
            EXPECT_DOUBLE_EQ(centreX(ui.findText(u"输入手机号"_s)), centreX(hub->inputPhoneButton));
        }
        // Snapshots for three of the types only.
        if (type == 2 || type == 3 || type == 5) ui.snapshot(u"scanner_type_%1"_s.arg(type));
    }
}

TEST_F(ScanHubRouting, TheNewCustomerFormTakesTheScannersPlace) {
    QPointer<HLBarScanController> hub = openHub(1);
    ASSERT_TRUE(scan(u"10001"_s));
    settle(1);
    ASSERT_NE(top<OVNewCustomerVC>(), nullptr);
    EXPECT_EQ(top<OVNewCustomerVC>()->qrScanCodeS, u"10001"_s);
    EXPECT_EQ(navigation().viewControllers().size(), 2);
    EXPECT_TRUE(waitFor([&] { return hub.isNull(); }));
    navigation().popViewController(true);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), opener);
}

// The result screen of a passed ticket, open over the scanner, hears the pushed refunds.
class PushedRefund : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // The recorded check for 10004 gives the result screen a history whose first entry the
        // notifications name.
        server.reply(kReview, tickettest::recordedCheck(u"10004"_s));
        hub = openHub(2);
        ASSERT_TRUE(
            scanAndWait(u"10004"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
        // shown is the screen's own model, so changes made by a post are seen through it; before
        // is a copy taken now for comparison.
        shown = top<OVCheckTicketResultVC>()->resultModel;
        ASSERT_GE(shown->history_list.size(), 1);
        before = *shown;
    }
    void post(const QVariant &object) {
        platform::NotificationCenter::defaultCenter().post(OVNotificationKeyForDepositBackNotification,
                                                           object);
    }
    // Compares only the refund figure and the history, the two fields a post can change.
    bool unchanged() const {
        return shown->refund_deposit == before.refund_deposit && shown->history_list == before.history_list;
    }
    HLBarScanController *hub = nullptr;
    std::shared_ptr<OVCheckTicketResultModel> shown;
    OVCheckTicketResultModel before;
};

TEST_F(PushedRefund, UpdatesOnlyTheTicketItNames) {
    const QString firstId = before.history_list.first().mId;
    // A payload that is not a JSON object changes nothing.
    post(QVariant(u"not a dictionary"_s));
    EXPECT_TRUE(unchanged());

    // A matching review_id is not enough: another ticket number leaves the model as it was.
    post(
        QVariant(QJsonObject{{u"ticket_num"_s, u"99999"_s}, {u"review_id"_s, firstId}, {u"note"_s, u"x"_s}}));
    EXPECT_TRUE(unchanged()) << "another ticket only reloads";

    // The right ticket with an unknown review_id changes the refund figure but no history entry.
    post(QVariant(
        QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, u"nobody"_s}, {u"note"_s, u"x"_s}}));
    EXPECT_EQ(shown->refund_deposit, u"4"_s);
    EXPECT_EQ(shown->history_list, before.history_list);

    // With no note, the matching entry's note becomes the text "(null)".
    post(QVariant(QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, firstId}}));
    EXPECT_EQ(shown->history_list.first().refund_deposit_note, u"(null)"_s) << "a missing note prints as nil";

    // A note given with the matching ticket and review_id replaces that entry's note.
    post(QVariant(
        QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, firstId}, {u"note"_s, u"押金已退"_s}}));
    EXPECT_EQ(shown->history_list.first().refund_deposit_note, u"押金已退"_s);
}

}  // namespace
