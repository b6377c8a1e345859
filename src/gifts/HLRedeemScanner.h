#pragma once

#include "gifts/HLRedeemScreenSide.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/HeldCodeFilter.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace platform::media {
class HapticImpact;
}  // namespace platform::media

// The redemption screen's camera across its top: the scan frame, the camera and its permission, the torch
// switch, the gate a scanned code passes (its delay half, with the code still held in view), and the
// phone's idle timer and status bar while the screen is up.
class HLRedeemScanner : public QObject {
public:
    struct Screen : HLRedeemScreenSide {
        // Each code the camera reads.
        std::function<void(const QString &code)> read;
        // A call for a code is out, or a list's commit: no read is taken.
        std::function<bool()> busy;
        // The call out is for this very code.
        std::function<bool(const QString &code)> isLookingUp;
    };

    explicit HLRedeemScanner(Screen screen);
    ~HLRedeemScanner() override;

    // Puts the scan frame over the screen's view (which loads it), asks for the camera and adds the torch
    // switch; the screen's viewDidLoad runs setupScanner meanwhile.
    void install();
    // Keeps the idle timer and status bar the screen found, to put them back when it goes.
    void setupScanner();
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();

    // Whether a read passes the gate; when it does the gate closes, with a beep and a heavy impact.
    bool takes(const QString &code);
    void delayRestartScanner();
    void startScanning();
    void stopScanning();
    void flashClicked();

    bool enalbeScanRusultForDelay() const { return enalbeScanRusultForDelay_; }
    double scannerHeight() const { return scannerHeight_; }
    platform::scan::ScanOverlayView *qRScanView() const { return qRScanView_; }
    platform::scan::CodeReader *barcodeReader() const { return barcodeReader_; }
    platform::Button *flashButton() const { return flashButton_; }
    platform::Label *flashTipLabel() const { return flashTipLabel_; }

private:
    void startScan();
    void resEnableScanner();
    void playSystemShake();
    void createFlashButton();
    void showCameraDeniedAlert();

    Screen screen_;
    double scannerHeight_ = 0;
    QPointer<platform::View> cameraPreView_;
    QPointer<platform::scan::ScanOverlayView> qRScanView_;
    QPointer<platform::scan::CodeReader> barcodeReader_;
    QPointer<platform::Button> flashButton_;
    QPointer<platform::Label> flashTipLabel_;
    std::unique_ptr<platform::media::HapticImpact> impactHeavy_;
    bool preIdleTimerDisabled_ = false;
    int preStatusBarStyle_ = 0;
    bool enalbeScanRusultForDelay_ = true;
    // Owner of the pending re-arm alone, so cancelling it leaves other delayed calls be.
    QObject *rearm_ = nullptr;
    bool cameraDeniedPending_ = false;
    bool appeared_ = false;
    platform::scan::HeldCodeFilter heldCode_;
};
