/*
 * Runs the camera scanner screen. On load it draws the scan overlay and both bars and asks for
 * camera permission. Once permission is granted, it creates a transparent preview and a code
 * reader whose reads come back into handBarcodeResult. That method acts as the gate: reads go only
 * to the held-code filter while an overlay covers the screen, while the gate is closed or while
 * the subclass takes no codes. A new code closes the gate and reaches baseBarCodeScanFinish, and
 * the gate reopens on a timer owned by opening_ or when the subclass calls businessDelayFinish.
 * Each later appearance restarts the reader, each disappearance stops it, and orientation changes
 * recompute the frame inset and the video orientation.
 */
#include "tickets/HLBaseBarScanController.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/scan/CameraPermission.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "uikit/OVSystemSettingHelper.h"

#include <algorithm>

using platform::ConstraintMaker;
using platform::scan::CameraPermission;
using platform::scan::InterfaceOrientation;
using platform::scan::ScanOverlayStyle;
using platform::scan::ScanOverlayView;
using namespace Qt::StringLiterals;

namespace {

// Points the scan frame's centre moves up; refreshLandScapeStyleInfo sets it again on every
// orientation refresh.
constexpr double kFrameUpOffset = 20;
// Side inset of the frame in portrait; landscape computes its own from the screen size.
constexpr double kPortraitSideInset = 50;

}  // namespace

HLBaseBarScanController::HLBaseBarScanController(QObject *parent)
    : platform::ViewController(parent), opening_(new QObject(this)) {
    // Only centerUpOffset and sideInset are rewritten later, by refreshLandScapeStyleInfo; the
    // rest of the style stays as set here.
    style.centerUpOffset = kFrameUpOffset;
    style.cornerPlacement = ScanOverlayStyle::CornerPlacement::OnLine;
    style.cornerColor = QColor(24, 180, 237);
    style.cornerLineWidth = 2;
    style.cornerWidth = 2;
    style.cornerHeight = 20;
    style.drawsFrameRect = true;
    style.widthToHeightRatio = 5.0 / 3.0;
    style.sideInset = kPortraitSideInset;
    style.animation = ScanOverlayStyle::Animation::GridSweep;
    // An alpha of 0.4 × 255 rounds to 102.
    style.dimColor = QColor(0, 0, 0, qRound(0.4 * 255));
}

HLBaseBarScanController::~HLBaseBarScanController() = default;

void HLBaseBarScanController::viewDidLoad() {
    setPrefersNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::black);
    // Keeps the first viewWillAppear from calling reStartDevice; viewWillDisappear clears it, so
    // every later appearance restarts the reader.
    firstLoad_ = true;

    // The overlay must exist before the permission answer, because both branches of that answer
    // use qRScanView.
    drawScanView();
    baseBarCreateNavView();
    baseBarCreateBottomView();

    requestCameraPemissionWithResult(platform::guard(this, [this](bool granted) {
        if (granted) {
            startScan();
            return;
        }
        // With no camera, the overlay leaves its readying state and the settings alert explains
        // the denial.
        qRScanView->stopDeviceReadying();
        showCameraDeniedAlert();
    }));
}

void HLBaseBarScanController::showCameraDeniedAlert() {
    presentViewController(OVSystemSettingHelper::cameraDeniedAlert(), true);
}

void HLBaseBarScanController::requestCameraPemissionWithResult(std::function<void(bool granted)> result) {
    CameraPermission::requestOnMainThread(std::move(result));
}

void HLBaseBarScanController::drawScanView() {
    // Repeated calls keep the one overlay already drawn.
    if (qRScanView) return;
    refreshLandScapeStyleInfo();
    // The style is refreshed first so the overlay starts with the current orientation's inset;
    // index 1 keeps it above the camera preview that startScan inserts at index 0.
    qRScanView = new ScanOverlayView(view()->bounds(), style);
    view()->insertSubview(qRScanView, 1);
}

void HLBaseBarScanController::refreshLandScapeStyleInfo() {
    style.centerUpOffset = kFrameUpOffset;
    if (isLandScape()) {
        const QSizeF screen = platform::DeviceInfo::screenSize();
        const double longer = std::max(screen.width(), screen.height());
        const double shorter = std::min(screen.width(), screen.height());
        // Leaves a frame a third of the shorter side wide: on an 844 × 390 screen the inset is 422
        // − 65 = 357, and 844 − 2 × 357 = 130 = 390 / 3.
        style.sideInset = longer / 2 - shorter / 6;
    } else {
        style.sideInset = kPortraitSideInset;
    }
}

void HLBaseBarScanController::refreshLandScape() {
    refreshLandScapeStyleInfo();
    // The style is updated even with no overlay yet, so a later drawScanView picks it up.
    if (!qRScanView) return;
    qRScanView->setStyle(style);
    qRScanView->redraw();
}

void HLBaseBarScanController::baseBarCreateNavView() {
    buildTopBar([this] { backButtonClicked(); });
}

void HLBaseBarScanController::buildTopBar(const std::function<void()> &backAction) {
    navView = new platform::View();
    navView->setBackgroundColor(QColor(0, 0, 0, qRound(0.7 * 255)));
    view()->addSubview(navView);
    // The bar is 88 points tall on screens with a bottom safe-area inset and 64 otherwise.
    const double height = platform::DeviceInfo::safeAreaInsets().bottom() > 0 ? 88 : 64;
    ConstraintMaker::make(navView)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(height);

    backButton = new platform::Button();
    backButton->setImage(platform::Image::named(u"vq_navigationBar_backArrow_normal"_s));
    backButton->setImage(platform::Image::named(u"vq_navigationBar_backArrow_highlighted"_s),
                         platform::Button::Highlighted);
    connect(backButton, &platform::Button::touchUpInside, this, backAction);
    navView->addSubview(backButton);
    ConstraintMaker::make(backButton)
        .left(navView->anchors().left, 5)
        .bottom(navView->anchors().bottom)
        .size({44, 44});

    titleLabel = new platform::Label();
    // The title is read once here; changing topBarTitle afterwards does not update the label.
    titleLabel->setText(topBarTitle);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(Qt::white);
    titleLabel->setTextAlignment(Qt::AlignCenter);
    navView->addSubview(titleLabel);
    ConstraintMaker::make(titleLabel)
        .centerX(navView->anchors().centerX)
        .centerY(backButton->anchors().centerY);
}

void HLBaseBarScanController::startScan() {
    // The preview is created once and kept under the overlay at index 0.
    if (!cameraPreView) {
        cameraPreView = new platform::View(view()->bounds());
        cameraPreView->setBackgroundColor(Qt::transparent);
        view()->insertSubview(cameraPreView, 0);
    }
    // Handlers and the rectangle of interest are set only when the reader is first made; later
    // calls refresh only continuous and orientation.
    if (!barcodeReader) {
        barcodeReader = platform::scan::CodeReader::make(cameraPreView, this);
        barcodeReader->setResultHandler(
            platform::guard(this, [this](const QString &text) { handBarcodeResult(text); }));
        if (isOpenInterestRect)
            barcodeReader->setRectOfInterest(ScanOverlayView::decodingRect(cameraPreView->bounds(), style));
        // Once the camera runs, the readying state gives way to the sweep animation.
        barcodeReader->setStartedHandler(platform::guard(this, [this] {
            qRScanView->stopDeviceReadying();
            qRScanView->startScanAnimation();
        }));
    }
    barcodeReader->setContinuous(continuous);
    barcodeReader->setVideoOrientation(videoOrientation());
    qRScanView->startDeviceReadying(cameraInvokeMsg);
    // The filter hears of the camera start before the reader starts, so it precedes any read of
    // this session.
    heldCode_.cameraStarted();
    barcodeReader->start();
}

// The checks run in a fixed order: covered screen, then single-shot mode, then an untimed gate,
// then the closed gate or a refusing subclass, then repeats. Example: with continuous on,
// delayType Timed and delayTime 1.0, a new code closes the gate, reaches the subclass, and the
// gate reopens one second later.
void HLBaseBarScanController::handBarcodeResult(const QString &text) {
    // Under anything the person answers first (an alert, the update notice) the scanner holds as behind
    // its shut gate: the read only tells the taken code is still in view.
    if (platform::overlay::isCovered(this)) {
        heldCode_.seenWhileHeld(text);
        return;
    }
    if (!continuous) {
        baseBarCodeScanFinish(text);
        return;
    }
    // A Timed gate of zero or less seconds never closes: every read goes straight to the subclass
    // without the filter.
    if (delayType == Timed && delayTime <= 0) {
        baseBarCodeScanFinish(text);
        return;
    }
    // A read behind a shut gate or a panel only tells the taken code is still in view: a second ticket
    // in the picture meanwhile must not free the one the person is still holding there.
    if (enalbeScanRusultForDelay || !takesCodes()) {
        heldCode_.seenWhileHeld(text);
        return;
    }
    // A code the filter still holds as taken is dropped, so it is not delivered twice.
    if (!heldCode_.isNew(text)) return;
    enalbeScanRusultForDelay = true;
    heldCode_.taken(text);
    // An opening asked for before this code (the scanner coming into view) must not open the gate under
    // the route that now runs.
    platform::dispatch::cancelPreviousPerformRequests(opening_);
    // Only Timed schedules an opening here; Held and HeldThenTimed stay shut until
    // businessDelayFinish.
    if (delayType == Timed) platform::dispatch::after(delayTime, opening_, [this] { delayFinish(); });
    baseBarCodeScanFinish(text);
}

// Opens the gate only; the held code stays in the filter.
void HLBaseBarScanController::delayFinish() {
    enalbeScanRusultForDelay = false;
}

void HLBaseBarScanController::businessDelayFinish() {
    // In single-shot mode the gate is never used.
    if (!continuous) return;
    // Dropped only by the next taken code: until then every call schedules one more opening.
    if (delayType == HeldThenTimed)
        platform::dispatch::after(delayTime, opening_, [this] { delayFinish(); });
    else if (delayType == Held)
        delayFinish();
}

void HLBaseBarScanController::holdGate() {
    enalbeScanRusultForDelay = true;
    // Drops a pending timed opening, so a timer from an earlier code cannot open the gate under
    // the panel.
    platform::dispatch::cancelPreviousPerformRequests(opening_);
}

void HLBaseBarScanController::openOrCloseFlash() {
    // The torch is toggled only when a reader exists.
    if (barcodeReader) barcodeReader->toggleTorch();
    isOpenFlash = !isOpenFlash;
}

void HLBaseBarScanController::stopScan() {
    if (barcodeReader) barcodeReader->stop();
}

void HLBaseBarScanController::reStartDevice() {
    platform::log::logger()->info("重新开始");
    // The orientation may have changed while the screen was hidden, so the frame is recomputed
    // first.
    refreshLandScape();
    qRScanView->startDeviceReadying(cameraInvokeMsg);
    // Without a reader (the camera never started), only the overlay's readying state is shown.
    if (!barcodeReader) return;
    barcodeReader->setContinuous(continuous);
    barcodeReader->setVideoOrientation(videoOrientation());
    heldCode_.cameraStarted();
    barcodeReader->start();
}

bool HLBaseBarScanController::isLandScape() const {
    return platform::scan::isLandscape(platform::scan::OrientationMonitor::shared().orientation());
}

InterfaceOrientation HLBaseBarScanController::videoOrientation() const {
    switch (const InterfaceOrientation orientation =
                platform::scan::OrientationMonitor::shared().orientation()) {
        case InterfaceOrientation::PortraitUpsideDown:
        case InterfaceOrientation::LandscapeRight:
        case InterfaceOrientation::LandscapeLeft:
            return orientation;
        // Every other orientation value falls back to Portrait.
        default:
            return InterfaceOrientation::Portrait;
    }
}

void HLBaseBarScanController::backButtonClicked() {
    // Does nothing when the screen is not in a navigation stack.
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void HLBaseBarScanController::viewWillAppear(bool) {
    // The observer is added on each appearance and removed on disappearance, so only a visible
    // scanner follows orientation changes.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::scan::kStatusBarOrientationDidChangeNotification,
        [this](const QVariant &) { statusBarOrientationChanged(); });
    if (!firstLoad_) reStartDevice();
}

void HLBaseBarScanController::viewWillDisappear(bool) {
    platform::NotificationCenter::defaultCenter().removeObserver(
        this, platform::scan::kStatusBarOrientationDidChangeNotification);
    firstLoad_ = false;
    stopScan();
    qRScanView->stopScanAnimation();
}

void HLBaseBarScanController::viewDidLayoutSubviews() {
    qRScanView->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
    // The preview is resized before the reader's layer and rectangle, which are derived from its
    // frame and bounds.
    if (cameraPreView) cameraPreView->setFrame(view()->bounds());
    if (barcodeReader && cameraPreView) {
        barcodeReader->setVideoLayerFrame(cameraPreView->frame());
        // The preview only now has its size: the rectangle follows it.
        if (isOpenInterestRect)
            barcodeReader->setRectOfInterest(ScanOverlayView::decodingRect(cameraPreView->bounds(), style));
    }
    // Restarting the animation lets the sweep follow the new frame.
    qRScanView->stopScanAnimation();
    qRScanView->startScanAnimation();
}

void HLBaseBarScanController::statusBarOrientationChanged() {
    refreshLandScape();
    if (barcodeReader) barcodeReader->setVideoOrientation(videoOrientation());
    // Same restart as after layout, so the sweep matches the redrawn frame.
    qRScanView->stopScanAnimation();
    qRScanView->startScanAnimation();
}
