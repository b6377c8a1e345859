/*
 * Checks the shared scanner base through RecordingScanner, a subclass that records every code the
 * base's gate passes to baseBarCodeScanFinish. The fixture grants camera permission by default,
 * pushes a scanner over a plain root with a chosen delay kind and time, and reaches the reader it
 * runs through the fake reader factory's latest reader. The tests drive time with settle, deliver
 * codes through that reader, and release the gate with businessDelayFinish. Orientation overrides
 * and opened URLs are process-wide, so TearDown resets both.
 */
#include "tickets/HLBaseBarScanController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"
#include "support/AppFixture.h"
#include "support/FakeCameraPermission.h"
#include "support/FakeCodeReaderFactory.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::scan::CameraPermission;
using platform::scan::InterfaceOrientation;
using platform::scan::OrientationMonitor;

namespace {

// The base as a subclass sees it: the codes that passed the gate.
class RecordingScanner : public HLBaseBarScanController {
public:
    // Codes in the order the gate let them through.
    QStringList delivered;

protected:
    void baseBarCodeScanFinish(const QString &text) override { delivered.append(text); }
};

class ScannerBase : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Authorised by default, so open() starts the camera without a question; the permission
        // test sets other statuses before opening.
        permission.status = CameraPermission::kAuthorized;
    }
    void TearDown() override {
        OrientationMonitor::shared().setOverride(std::nullopt);
        platform::system::clearOpenedURLs();
        AppFixture::TearDown();
    }
    // By default a Timed gate of 1 s.
    RecordingScanner *open(quint64 delayType = HLBaseBarScanController::Timed, double delayTime = 1.0) {
        // A plain root under the scanner gives pushes and pops a screen to return to.
        show(new platform::ViewController);
        auto *scanner = new RecordingScanner;
        scanner->delayType = delayType;
        scanner->delayTime = delayTime;
        navigation().pushViewController(scanner, false);
        settle(0.1);
        return scanner;
    }
    // The newest reader is the one serving the scanner opened last.
    orvotest::FakeCodeReader *reader() const { return readers.last(); }

    orvotest::FakeCameraPermission permission;
    orvotest::FakeCodeReaderFactory readers;
};

TEST_F(ScannerBase, TheGateLetsCodesThroughAsItsKindSays) {
    // Each step: time passed since the last, then a code read or the subclass releasing the gate.
    struct Step {
        double after;
        // An empty code stands for the subclass calling businessDelayFinish.
        QString code;  // empty: businessDelayFinish
    };
    // Traces: timed 1 s passes A at 0, blocks B at 0.5 and passes C at 1.5; a zero time passes
    // every code; held-then-timed blocks B even 30 s later, then after the release blocks C at 0.4
    // s and passes D at 0.6 s; held passes C at once after the release.
    const struct {
        const char *name;
        quint64 delayType;
        double delayTime;
        QList<Step> steps;
        QStringList delivered;
    } cases[] = {
        {"timed defaults",
         HLBaseBarScanController::Timed,
         1.0,
         {{0, u"A"_s}, {0.5, u"B"_s}, {1.0, u"C"_s}},
         {u"A"_s, u"C"_s}},
        {"timed, no time", HLBaseBarScanController::Timed, 0, {{0, u"A"_s}, {0, u"B"_s}}, {u"A"_s, u"B"_s}},
        {"held then 0.5 s",
         HLBaseBarScanController::HeldThenTimed,
         0.5,
         {{0, u"A"_s}, {30, u"B"_s}, {0, {}}, {0.4, u"C"_s}, {0.2, u"D"_s}},
         {u"A"_s, u"D"_s}},
        {"an opening asked for before a code never opens the gate under it",
         HLBaseBarScanController::HeldThenTimed,
         0.5,
         {{0, u"A"_s}, {0, {}}, {0.3, {}}, {0.3, u"B"_s}, {0.1, u"C"_s}, {0.2, u"D"_s}},
         {u"A"_s, u"B"_s}},
        {"held",
         HLBaseBarScanController::Held,
         0.5,
         {{0, u"A"_s}, {5, u"B"_s}, {0, {}}, {0, u"C"_s}},
         {u"A"_s, u"C"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScanner *scanner = open(c.delayType, c.delayTime);
        for (const Step &step : c.steps) {
            settle(step.after);
            if (step.code.isEmpty())
                scanner->businessDelayFinish();
            else
                reader()->deliver(step.code);
        }
        EXPECT_EQ(scanner->delivered, c.delivered);
    }
}

// A status of 7 matches no known status, so the camera neither starts nor shows an alert.
TEST_F(ScannerBase, PermissionDecidesWhetherTheCameraStarts) {
    const struct {
        const char *name;
        int status;
        std::optional<bool> answer;  // for a question to the person
        bool starts;
        bool alert;
    } cases[] = {
        {"asks, yes", CameraPermission::kNotDetermined, true, true, false},
        {"asks, no", CameraPermission::kNotDetermined, false, false, true},
        {"restricted", CameraPermission::kRestricted, std::nullopt, false, true},
        {"denied", CameraPermission::kDenied, std::nullopt, false, true},
        {"authorised", CameraPermission::kAuthorized, std::nullopt, true, false},
        {"unknown", 7, std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        permission.status = c.status;
        // Counters are reset per case because the fixture lives across the whole loop.
        permission.requestCount = 0;
        // Whether the camera started is judged by whether a new reader was made during this case.
        const int madeBefore = readers.madeCount();
        RecordingScanner *scanner = open();
        EXPECT_EQ(permission.requestCount, c.status == CameraPermission::kNotDetermined ? 1 : 0);
        if (c.answer) {
            permission.answer(*c.answer);
            // The answer is handled asynchronously, so the test waits until no request is pending.
            ASSERT_TRUE(waitFor([&] { return !permission.hasPendingRequest(); }));
        }
        settle(0.5);
        EXPECT_EQ(readers.madeCount() > madeBefore, c.starts);
        if (c.starts) {
            EXPECT_EQ(reader()->startCount, 1);
        }
        auto *alert = qobject_cast<platform::AlertController *>(scanner->presentedViewController());
        ASSERT_EQ(alert != nullptr, c.alert);
        if (!alert) continue;
        EXPECT_EQ(alert->title(), u"相机被禁用"_s);
        EXPECT_EQ(alert->message(), u"请在iPhone的\"设置-隐私-相机\"中允许%1访问你的相机"_s.arg(
                                        platform::DeviceInfo::displayName()));
        // With the alert up, the scan view no longer shows the device as readying.
        EXPECT_FALSE(scanner->qRScanView->isDeviceReadying());
        ui.tap(u"确定"_s);
        settle(0.5);
        // The alert's OK opens the app's settings page; the record is cleared so the next case
        // sees only its own opening.
        EXPECT_EQ(platform::system::openedURLs(), QStringList{u"app-settings:"_s});
        platform::system::clearOpenedURLs();
    }
}

TEST_F(ScannerBase, ComingBackRestartsTheSameReaderWithoutAsking) {
    permission.status = CameraPermission::kNotDetermined;
    RecordingScanner *scanner = open();
    permission.answer(true);
    ASSERT_TRUE(waitFor([&] { return readers.madeCount() == 1; }));
    settle(0.1);
    EXPECT_TRUE(scanner->qRScanView->isScanAnimating());

    navigation().pushViewController(new platform::ViewController, false);
    settle(0.5);
    // Covering the scanner stops its reader.
    EXPECT_EQ(reader()->stopCount, 1);
    EXPECT_FALSE(reader()->isRunning());
    navigation().popViewController(false);
    settle(0.5);
    // Coming back reuses the one reader: no second reader and no second permission question, only
    // a second start.
    EXPECT_EQ(readers.madeCount(), 1);
    EXPECT_EQ(permission.requestCount, 1);
    EXPECT_EQ(reader()->startCount, 2);
    EXPECT_TRUE(reader()->isRunning());
    EXPECT_FALSE(scanner->qRScanView->isDeviceReadying());
}

TEST_F(ScannerBase, LandscapeNarrowsTheFrameToAThirdOfTheShorterSide) {
    RecordingScanner *scanner = open();
    // Portrait keeps a fixed side inset of 50.
    EXPECT_DOUBLE_EQ(scanner->qRScanView->style().sideInset, 50);
    EXPECT_EQ(reader()->videoOrientation(), InterfaceOrientation::Portrait);

    OrientationMonitor::shared().setOverride(InterfaceOrientation::LandscapeLeft);
    settle(0.1);
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const double longer = std::max(screen.width(), screen.height());
    const double shorter = std::min(screen.width(), screen.height());
    // The inset is half the longer side minus a sixth of the shorter one, leaving a frame a third
    // of the shorter side wide: 844×390 gives 422 − 65 = 357, and 844 − 2×357 = 130.
    EXPECT_DOUBLE_EQ(scanner->qRScanView->style().sideInset, longer / 2 - shorter / 6);
    EXPECT_EQ(reader()->videoOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(scanner->isLandScape());
    ui.snapshot(u"scanner_landscape"_s);

    OrientationMonitor::shared().setOverride(InterfaceOrientation::PortraitUpsideDown);
    settle(0.1);
    // Upside-down is treated as portrait, so the inset goes back to 50.
    EXPECT_DOUBLE_EQ(scanner->qRScanView->style().sideInset, 50);
    EXPECT_EQ(reader()->videoOrientation(), InterfaceOrientation::PortraitUpsideDown);
}

TEST_F(ScannerBase, TheTorchFollowsItsButton) {
    RecordingScanner *scanner = open();
    scanner->openOrCloseFlash();
    scanner->openOrCloseFlash();
    // Each call flips the torch, so two calls record on and then off, leaving isOpenFlash false.
    EXPECT_EQ(reader()->torchChanges, (QList<bool>{true, false}));
    EXPECT_FALSE(scanner->isOpenFlash);
}

}  // namespace
