// The routes that pass a code on and leave the scanner (a web address under any type, the new-customer
// form, the opener's block), and the scanner's own buttons by type.
#include "ScanHubFixture.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/ui/Button.h"
#include "support/SentRequests.h"
#include "support/WebTesting.h"
#include "uikit/HLWebViewController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A number no opener sets: the hub hands the text back as for its hand-back types.
constexpr qint64 kUnknownScanCode = 12;
// All ten types, so OwnButtonsFollowTheType checks the buttons and captions of each.
constexpr ScanType kEveryScanType[] = {
    ScanType::HandBack,      ScanType::NewCustomer, ScanType::HomeownerGate, ScanType::CardGate,
    ScanType::ExhibitorGate, ScanType::Gifts,       ScanType::TurnCash,      ScanType::SellerGifts,
    ScanType::Welfare,       ScanType::WebPage,
};

class ScanHubRouting : public tickettest::ScanHubFixture {};

TEST_F(ScanHubRouting, AWebAddressOpensTheWebScreenUnderEveryType) {
    // The web screen needs the engine prepared before the first web view of the process.
    orvotest::prepareWebEngine();
    int round = 0;
    // Two gate types and a hand-back type: a web address skips each one's own route.
    for (const ScanType type : {ScanType::HomeownerGate, ScanType::Welfare, ScanType::HandBack}) {
        SCOPED_TRACE(scanTypeCode(type));
        QStringList handed;
        HLBarScanController *hub = openHub(type);
        hub->scanFinishBlock = [&](const QString &text) { handed.append(text); };
        // The scheme in any case; the address as it was read.
        const QString address = u"HTTPS://fair.example.cn/signup?round=%1"_s.arg(++round);
        ASSERT_TRUE(scan(address));
        settle(1);
        ASSERT_NE(top<HLWebViewController>(), nullptr);
        // The address reaches the web screen exactly as read, capital scheme included.
        EXPECT_EQ(top<HLWebViewController>()->url(), address);
        // The web route passes nothing to the opener's block.
        EXPECT_TRUE(handed.isEmpty());
        // Popping the web screen shows the hub again, which stayed beneath it.
        navigation().popViewController(false);
        settle(1);
        EXPECT_EQ(navigation().topViewController(), hub);
    }
    // None of the three addresses was sent to the gate check.
    EXPECT_TRUE(orvotest::nothingSent(server, kReview));
}

TEST_F(ScanHubRouting, HandBackTypesGiveTheTextAndClose) {
    // Two hand-back types and a code no opener sets: each hands the text to the block once and
    // closes the hub.
    for (const qint64 code :
         {scanTypeCode(ScanType::HandBack), scanTypeCode(ScanType::WebPage), kUnknownScanCode}) {
        SCOPED_TRACE(code);
        QStringList handed;
        HLBarScanController *hub = openHubWithCode(code);
        hub->scanFinishBlock = [&](const QString &text) { handed.append(text); };
        ASSERT_TRUE(scan(u"T2026-0001"_s));
        settle(1);
        EXPECT_EQ(handed, QStringList{u"T2026-0001"_s});
        EXPECT_EQ(navigation().topViewController(), opener);
    }
    // Without a block the hub still closes, and it plays no sound.
    openHub(ScanType::HandBack);
    ASSERT_TRUE(scan(u"T2026-0002"_s));
    settle(1);
    EXPECT_EQ(navigation().topViewController(), opener) << "without a block the code is lost";
    EXPECT_TRUE(sounds.played().isEmpty());
}

TEST_F(ScanHubRouting, OwnButtonsFollowTheType) {
    for (const ScanType type : kEveryScanType) {
        SCOPED_TRACE(scanTypeCode(type));
        // Only the two gift types show the phone-number button and its caption.
        const bool giftType = type == ScanType::Gifts || type == ScanType::SellerGifts;
        HLBarScanController *hub = openHub(type);
        EXPECT_EQ(hub->blueScanButton != nullptr, type == ScanType::CardGate);
        EXPECT_EQ(hub->inputPhoneButton != nullptr, giftType);
        EXPECT_NE(hub->torchButton, nullptr);
        EXPECT_EQ(ui.showsText(u"输入手机号"_s), giftType);
        EXPECT_EQ(ui.showsText(u"蓝牙扫码"_s), type == ScanType::CardGate);
        // Each caption sits centred under its own button.
        const auto centreX = [&](QWidget *widget) {
            return widget->mapTo(window.get(), QPointF(widget->width() / 2.0, 0)).x();
        };
        EXPECT_DOUBLE_EQ(centreX(ui.findText(u"开灯"_s)), centreX(hub->torchButton));
        if (hub->inputPhoneButton) {
            EXPECT_DOUBLE_EQ(centreX(ui.findText(u"输入手机号"_s)), centreX(hub->inputPhoneButton));
        }
        // Snapshots only for these three types, which between them show no extra button, the
        // Bluetooth button and the phone button.
        if (type == ScanType::HomeownerGate || type == ScanType::CardGate || type == ScanType::Gifts)
            ui.snapshot(u"scanner_type_%1"_s.arg(scanTypeCode(type)));
    }
}

TEST_F(ScanHubRouting, TheNewCustomerFormTakesTheScannersPlace) {
    // QPointer lets the test see the hub being destroyed.
    QPointer<HLBarScanController> hub = openHub(ScanType::NewCustomer);
    ASSERT_TRUE(scan(u"10001"_s));
    settle(1);
    ASSERT_NE(top<OVNewCustomerVC>(), nullptr);
    EXPECT_EQ(top<OVNewCustomerVC>()->qrScanCodeS, u"10001"_s);
    // The form replaced the scanner, so the stack holds only the opener and the form.
    EXPECT_EQ(navigation().viewControllers().size(), 2);
    EXPECT_TRUE(waitFor([&] { return hub.isNull(); }));
    // Going back from the form lands on the opener, not on a scanner.
    navigation().popViewController(true);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), opener);
}

}  // namespace
