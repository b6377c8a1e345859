#pragma once

#include "platform/scan/HeldCodeFilter.h"
#include "platform/scan/InterfaceOrientation.h"
#include "platform/scan/ScanOverlayStyle.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <functional>

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform
namespace platform::scan {
class CodeReader;
class ScanOverlayView;
}  // namespace platform::scan

// The full-screen camera scanner the scan hub derives from: permission, live picture, scan frame, torch,
// landscape, and the gate that decides which read codes reach the subclass. It draws its own dark top bar
// and leaves the bottom bar and every business step to the subclass.
class HLBaseBarScanController : public platform::ViewController {
    Q_OBJECT
public:
    // Kinds of result gate: a timed one, one held until released, one held and then delayTime more.
    enum DelayType : quint64 { Timed = 0, Held = 1, HeldThenTimed = 2 };

    explicit HLBaseBarScanController(QObject *parent = nullptr);
    ~HLBaseBarScanController() override;

    bool continuous = true;
    bool isOpenInterestRect = true;
    quint64 delayType = Timed;
    double delayTime = 1.0;
    QString topBarTitle = QStringLiteral("扫一扫");
    QString cameraInvokeMsg;
    platform::scan::ScanOverlayStyle style;
    QPointer<platform::scan::ScanOverlayView> qRScanView;
    QPointer<platform::View> cameraPreView;
    QPointer<platform::scan::CodeReader> barcodeReader;
    bool isOpenFlash = false;
    // True while the gate is closed: read codes are dropped.
    bool enalbeScanRusultForDelay = false;

    platform::View *navView = nullptr;
    platform::Button *backButton = nullptr;
    platform::Label *titleLabel = nullptr;

    // The subclass's step for the last delivered code has ended: opens the gate as delayType says.
    void businessDelayFinish();
    // Closes the gate without a read code (a screen's own panel took its place), until businessDelayFinish.
    void holdGate();
    void openOrCloseFlash();
    void stopScan();
    void reStartDevice();
    // Whether the camera may be used; a question to the person is answered on the main thread.
    void requestCameraPemissionWithResult(std::function<void(bool granted)> result);
    bool isLandScape() const;
    platform::scan::InterfaceOrientation videoOrientation() const;
    int preferredStatusBarStyle() const override { return 1; }  // light content
    void backButtonClicked();

    // Every read code, before the gate.
    void handBarcodeResult(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    virtual void baseBarCreateNavView();
    virtual void baseBarCreateBottomView() {}
    virtual void baseBarCodeScanFinish(const QString &) {}
    // False while a panel of the subclass is up that a read code must not reach: the code goes nowhere.
    virtual bool takesCodes() const { return true; }

    // The dark bar with the back button and the title; the back button runs backAction.
    void buildTopBar(const std::function<void()> &backAction);
    void refreshLandScape();

private:
    void drawScanView();
    void refreshLandScapeStyleInfo();
    void startScan();
    void delayFinish();
    void statusBarOrientationChanged();
    void showCameraDeniedAlert();

    bool firstLoad_ = false;
    platform::scan::HeldCodeFilter heldCode_;
    // Owner of the pending gate openings alone, so a taken code can drop them.
    QObject *opening_ = nullptr;
};
