/*
 * A code scanner hub that sets itself to stay held after each read, then waits 0.5 s once
 * re-armed, and reads continuously. It builds a top bar, which gains a Bluetooth button for card
 * gates, and a bottom bar whose buttons depend on the scan type. Each read code passes from
 * baseBarCodeScanFinish to didFinishScan and on to HLBarScanRouter::route, which calls one lambda
 * from routes(). The gate, gift, balance and welfare parts share one Link that reaches back into
 * the hub. Every viewWillAppear re-arms the scanner, so returning from a pushed screen frees a
 * held scan.
 */
#include "tickets/HLBarScanController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "push/HLMessageParserManager.h"
#include "tickets/HLBlueScanResultController.h"
#include "tickets/ScanHubLink.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// The caption is hung from the button, so the button is placed first: constraints resolve in order.
platform::Button *bottomButton(const QString &image, const QString &caption, platform::View *bar,
                               const std::function<void(platform::Button *)> &place) {
    // The button is added and placed by the caller before the label is pinned to its centre, 10
    // above the bar's bottom and 20 high.
    auto *button = new platform::Button();
    button->setBackgroundImage(platform::Image::named(image));
    bar->addSubview(button);
    place(button);
    auto *label = new platform::Label(caption);
    label->setTextColor(Qt::white);
    label->setFont(platform::Font::system(14));
    label->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(label);
    ConstraintMaker::make(label)
        .centerX(button->anchors().centerX)
        .bottom(bar->anchors().bottom, -10)
        .height(20);
    return button;
}

}  // namespace

// The hub as its parts see it.
class HLBarScanController::Link final : public ScanHubLink {
public:
    // Holds a reference to the hub, so it must not outlive it; the hub owns it through link_.
    explicit Link(HLBarScanController &hub) : hub_(hub) {}

    platform::ViewController &screen() override { return hub_; }
    ScanType scanType() const override { return hub_.scanType(); }
    std::optional<OVTicketEntrance> gate() const override { return hub_.ticketEntrance; }
    void rearmScanner() override { hub_.businessDelayFinish(); }
    void holdScanner() override { hub_.holdGate(); }
    void playBeep() override { playSystemSoundWithID(getBeepSoundID()); }
    void playMismatch() override { playSystemSoundWithID(getMismatchSoundID()); }

private:
    HLBarScanController &hub_;
};

// link_ is declared before the parts, so *link_ already exists when each part is given it.
HLBarScanController::HLBarScanController(QObject *parent)
    : HLBaseBarScanController(parent),
      link_(std::make_unique<Link>(*this)),
      gates_(*link_),
      gifts_(*link_),
      turnCash_(*link_),
      welfare_(*link_) {
    // Held-then-timed: the scanner waits until a route calls businessDelayFinish, then pauses 0.5
    // s before taking codes again.
    delayType = HeldThenTimed;
    delayTime = 0.5;
    continuous = true;
}

HLBarScanController::~HLBarScanController() = default;

void HLBarScanController::viewDidLoad() {
    HLBaseBarScanController::viewDidLoad();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, OVNotificationKeyForDepositBackNotification,
        [this](const QVariant &object) { didReceiveDepositBackNoti(object); });
}

void HLBarScanController::viewWillAppear(bool animated) {
    HLBaseBarScanController::viewWillAppear(animated);
    // Every return to the scanner re-arms it, which ends holds left by the web page, welfare form
    // or Bluetooth screen.
    businessDelayFinish();
}

void HLBarScanController::baseBarCreateNavView() {
    buildTopBar([this] { clickNavLeftBtn(); });
    // The Bluetooth button is added only for card gates; every other type keeps just the top bar.
    if (scanType() != ScanType::CardGate) return;
    blueScanButton = new platform::Button(platform::Button::Type::System);
    blueScanButton->setTitle(u"蓝牙扫码"_s);
    blueScanButton->setTitleColor(Qt::white);
    blueScanButton->titleLabel()->setFont(platform::Font::system(16));
    connect(blueScanButton, &platform::Button::touchUpInside, this, &HLBarScanController::clickBlueScanBtn);
    navView->addSubview(blueScanButton);
    ConstraintMaker::make(blueScanButton)
        .right(navView->anchors().right, -10)
        .bottom(navView->anchors().bottom)
        .size({75, 44});
}

void HLBarScanController::baseBarCreateBottomView() {
    bottomView = new platform::View();
    // A 70% opaque black bar: 0.7 × 255 = 178.5, which qRound makes 179.
    bottomView->setBackgroundColor(QColor(0, 0, 0, qRound(0.7 * 255)));
    view()->addSubview(bottomView);
    ConstraintMaker::make(bottomView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->safeArea().bottom)
        .height(85);

    const bool giftType = scanType() == ScanType::Gifts || scanType() == ScanType::SellerGifts;
    torchButton =
        bottomButton(u"Sanner_Open"_s, u"开灯"_s, bottomView, [this, giftType](platform::Button *button) {
            ConstraintMaker::make(button)
                .top(bottomView->anchors().top, 10)
                .size({40, 40})
                .centerX(bottomView->anchors().centerX, giftType ? 40 + 20 : 0);
        });
    connect(torchButton, &platform::Button::touchUpInside, this, &HLBarScanController::torchSwitch);
    if (!giftType) return;
    inputPhoneButton = bottomButton(u"icon_homepage_phone_pressed"_s, u"输入手机号"_s, bottomView,
                                    [this](platform::Button *button) {
                                        ConstraintMaker::make(button)
                                            .top(bottomView->anchors().top, 10)
                                            .size({40, 40})
                                            .right(bottomView->anchors().centerX, -40);
                                    });
    connect(inputPhoneButton, &platform::Button::touchUpInside, this,
            &HLBarScanController::inputPhoneClicked);
}

void HLBarScanController::baseBarCodeScanFinish(const QString &text) {
    didFinishScan(text);
}

void HLBarScanController::didFinishScan(const QString &text) {
    HLBarScanRouter::route(routes(), scanType(), text);
}

HLBarScanRouter::Routes HLBarScanController::routes() {
    // Homeowner gate scans carry no separate bar code and no refund, gift scans carry no SMS code,
    // and balance scans only look the balance up. The ignore route re-arms at once so a wrong code
    // does not hold the scanner.
    return {
        .webPage = [this](const QString &text) { openWebPage(text); },
        .newCustomerForm = [this](const QString &text) { openNewCustomerForm(text); },
        .homeownerGate = [this](const QString &text) { checkTicketReq(text, QString(), false); },
        .cardGate = [this](const QString &text) { carmenChectStatusForBarcode(text); },
        .exhibitorGate = [this](const QString &text) { checkSellerExhibitorCode(text); },
        .gifts = [this](const QString &text) { loadGiftsForCode(text, QString()); },
        .turnCash = [this](const QString &text) { tickRefund(text, false); },
        .welfare = [this](const QString &text) { welfareCheck(text); },
        .ignore = [this](const QString &) { businessDelayFinish(); },
        .handBack = [this](const QString &text) { handBack(text); },
    };
}

void HLBarScanController::clickNavLeftBtn() {
    // Nothing is handed back here: scanFinishBlock is called only by handBack.
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void HLBarScanController::clickBlueScanBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new HLBlueScanResultController(), true);
}

void HLBarScanController::torchSwitch() {
    openOrCloseFlash();
}

// Static, like the two id getters, so the Link can play sounds without a hub.
void HLBarScanController::playSystemSoundWithID(platform::media::SoundId soundId) {
    platform::media::SystemSound::play(soundId);
}

// The Bluetooth screen's ids: the app registers each sound once.
platform::media::SoundId HLBarScanController::getBeepSoundID() {
    return HLBlueScanResultController::getBeepSoundID();
}

platform::media::SoundId HLBarScanController::getMismatchSoundID() {
    return HLBlueScanResultController::getMismatchSoundID();
}
