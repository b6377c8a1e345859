/*
 * Runs the camera part of the redemption screen. install places the scan overlay, asks for camera
 * permission and adds the torch button. A granted permission starts the reader; a refused one
 * shows an alert, held back until viewDidAppear if the screen is not up yet. viewWillAppear and
 * viewWillDisappear start and stop reading and switch keep-awake and the status bar style, putting
 * back what setupScanner saved. Each read goes to screen_.read, and takes is the gate: it closes
 * on every code that passes until delayRestartScanner reopens it, while heldCode_ keeps a code
 * still in view from being taken twice.
 */
#include "gifts/HLRedeemScanner.h"

#include "gifts/HLRedeemAlertSlot.h"
#include "gifts/HLRedeemScannerMetrics.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/HapticImpact.h"
#include "platform/media/SystemSound.h"
#include "platform/scan/CameraPermission.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/system/DisplayAwake.h"
#include "platform/system/StatusBar.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/OVSystemSettingHelper.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// Seconds between delayRestartScanner and the gate reopening.
constexpr double kRearmSeconds = 2.0;

}  // namespace

// Parented to the screen's controller, so it goes with it. The camera height is fixed here from
// the width, e.g. 234 on a 375-wide screen.
HLRedeemScanner::HLRedeemScanner(Screen screen)
    : QObject(screen.controller),
      screen_(std::move(screen)),
      scannerHeight_(HLRedeemScannerMetrics::scannerHeight(platform::DeviceInfo::screenSize().width())),
      rearm_(new QObject(this)) {}

HLRedeemScanner::~HLRedeemScanner() = default;

void HLRedeemScanner::install() {
    const double width = platform::DeviceInfo::screenSize().width();
    qRScanView_ = new platform::scan::ScanOverlayView(
        HLRedeemScannerMetrics::overlayFrame(width),
        HLRedeemScannerMetrics::overlayStyle(HLRedeemScannerMetrics::hasBottomSafeArea()));
    // Index 1 keeps the overlay above the camera preview, which startScan inserts at index 0.
    screen_.view()->insertSubview(qRScanView_, 1);

    // When refused, the waiting indicator is stopped here, since no reader will ever start and
    // stop it.
    platform::scan::CameraPermission::requestOnMainThread(platform::guard(this, [this](bool granted) {
        if (granted) {
            startScan();
            return;
        }
        qRScanView_->stopDeviceReadying();
        showCameraDeniedAlert();
    }));
    // The torch button is added whatever the answer; flashClicked only touches the torch when a
    // reader exists.
    createFlashButton();
}

void HLRedeemScanner::createFlashButton() {
    platform::View *root = screen_.view();
    flashButton_ = new platform::Button(platform::Button::Type::Custom);
    flashButton_->setImage(platform::Image::named(u"vq_flashlight_normal"_s));
    flashButton_->setImage(platform::Image::named(u"vq_flashlight_highlighted"_s),
                           platform::Button::Selected);
    connect(flashButton_, &platform::Button::touchUpInside, this, &HLRedeemScanner::flashClicked);
    root->addSubview(flashButton_);
    // The button's bottom sits 40 above the camera area's lower edge and the tip label's 20 above
    // it, so the label lies just under the button.
    ConstraintMaker::make(flashButton_)
        .centerX(root->anchors().centerX)
        .bottom(root->anchors().top, scannerHeight_ - 40);

    flashTipLabel_ = new platform::Label(u"轻触照亮"_s);
    flashTipLabel_->setTextColor(Qt::white);
    flashTipLabel_->setFont(platform::Font::system(12));
    flashTipLabel_->setTextAlignment(Qt::AlignCenter);
    root->addSubview(flashTipLabel_);
    ConstraintMaker::make(flashTipLabel_)
        .centerX(root->anchors().centerX)
        .bottom(root->anchors().top, scannerHeight_ - 20);
}

void HLRedeemScanner::setupScanner() {
    // Read before viewWillAppear changes them, so viewWillDisappear can put back what the screen
    // found.
    preIdleTimerDisabled_ = platform::system::DisplayAwake::keepsAwake();
    preStatusBarStyle_ = platform::system::StatusBar::style();
}

void HLRedeemScanner::viewWillAppear() {
    platform::system::DisplayAwake::setKeepAwake(true);
    platform::system::StatusBar::setStyle(platform::system::StatusBar::kStyleLightContent);
    startScanning();
}

void HLRedeemScanner::viewDidAppear() {
    appeared_ = true;
    // Shows an alert held back because permission was refused before the screen appeared.
    if (cameraDeniedPending_) showCameraDeniedAlert();
}

void HLRedeemScanner::viewWillDisappear() {
    appeared_ = false;
    stopScanning();
    platform::system::DisplayAwake::setKeepAwake(preIdleTimerDisabled_);
    platform::system::StatusBar::setStyle(preStatusBarStyle_);
}

void HLRedeemScanner::showCameraDeniedAlert() {
    // The answer may come while the screen is still being made: it is told once the screen shows.
    if (!appeared_) {
        cameraDeniedPending_ = true;
        return;
    }
    cameraDeniedPending_ = false;
    screen_.controller->presentViewController(OVSystemSettingHelper::cameraDeniedAlert(), true);
}

void HLRedeemScanner::startScan() {
    // The preview covers the camera area: full width, from the top down to scannerHeight_.
    const QRectF area(0, 0, platform::DeviceInfo::screenSize().width(), scannerHeight_);
    // The preview and reader are made once and reused if startScan runs again.
    if (!cameraPreView_) {
        cameraPreView_ = new platform::View(area);
        cameraPreView_->setBackgroundColor(Qt::transparent);
        screen_.view()->insertSubview(cameraPreView_, 0);
    }
    if (!barcodeReader_) {
        // Continuous and portrait, over the whole picture: the screen sets no area of its own.
        barcodeReader_ = platform::scan::CodeReader::make(cameraPreView_, this);
        barcodeReader_->setContinuous(true);
        barcodeReader_->setVideoOrientation(platform::scan::InterfaceOrientation::Portrait);
        barcodeReader_->setVideoLayerFrame(cameraPreView_->bounds());
        barcodeReader_->setResultHandler(
            platform::guard(this, [this](const QString &text) { screen_.read(text); }));
        barcodeReader_->setStartedHandler(platform::guard(this, [this] {
            qRScanView_->stopDeviceReadying();
            qRScanView_->startScanAnimation();
        }));
    }
    startScanning();
}

void HLRedeemScanner::startScanning() {
    // Without a reader (camera refused) nothing would ever stop the waiting indicator.
    if (!barcodeReader_) return;
    // The waiting indicator runs until the reader's started handler stops it and starts the sweep.
    qRScanView_->startDeviceReadying(QString());
    heldCode_.cameraStarted();
    barcodeReader_->start();
}

void HLRedeemScanner::stopScanning() {
    if (barcodeReader_) barcodeReader_->stop();
    qRScanView_->stopScanAnimation();
}

void HLRedeemScanner::flashClicked() {
    // The button's state leads; the torch is toggled only when it differs, so both stay in step.
    // Without a reader only the button and its text change.
    flashButton_->setSelected(!flashButton_->isSelected());
    const bool on = flashButton_->isSelected();
    if (barcodeReader_ && barcodeReader_->isTorchOn() != on) barcodeReader_->toggleTorch();
    flashTipLabel_->setText(on ? u"轻触关闭"_s : u"轻触照亮"_s);
}

bool HLRedeemScanner::takes(const QString &code) {
    // The code being looked up counts as taken while it stays in view, so its answer is not followed by
    // a second look-up of the same piece.
    if (screen_.busy() && screen_.isLookingUp(code)) {
        heldCode_.taken(code);
        return false;
    }
    // Behind a call out, an alert or a shut gate a read only tells the taken code is still in view.
    if (screen_.busy() || !screen_.alerts->acceptsScans() || screen_.alerts->waitsForAnswer() ||
        !enalbeScanRusultForDelay_) {
        heldCode_.seenWhileHeld(code);
        return false;
    }
    // A code already taken and still in view is not taken again.
    if (!heldCode_.isNew(code)) return false;
    // Closes the gate until delayRestartScanner reopens it.
    enalbeScanRusultForDelay_ = false;
    heldCode_.taken(code);
    // The sound is created once, on the first code that passes.
    static const platform::media::SoundId beep = platform::media::SystemSound::create(u"scannedCodeBeep"_s);
    platform::media::SystemSound::play(beep);
    playSystemShake();
    return true;
}

void HLRedeemScanner::playSystemShake() {
    // The haptic generator is made on first use and kept for later shakes.
    if (!impactHeavy_)
        impactHeavy_ =
            std::make_unique<platform::media::HapticImpact>(platform::media::HapticImpact::Style::Heavy);
    impactHeavy_->impactOccurred();
}

void HLRedeemScanner::delayRestartScanner() {
    // Drops a pending reopen, so calls at 0 s and 1 s reopen the gate once, at 3 s.
    platform::dispatch::cancelPreviousPerformRequests(rearm_);
    platform::dispatch::after(kRearmSeconds, rearm_, [this] { resEnableScanner(); });
}

void HLRedeemScanner::resEnableScanner() {
    enalbeScanRusultForDelay_ = true;
}
