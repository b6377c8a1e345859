#include "gifts/HLRedeemContainerController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "gifts/HLInputAlertController.h"
#include "gifts/HLOrderAmountCard.h"
#include "gifts/HLRedeemActivityItem.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemScannerMetrics.h"
#include "gifts/HLRedeemTopShade.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Records.h"
#include "platform/foundation/Scheduler.h"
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
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/HLCollectionView.h"
#include "uikit/HLPagedContainerView.h"
#include "uikit/HLTabTitleBar.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVSystemSettingHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

#include <QJsonObject>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

enum Tab : quint64 { Redeem, Refuse, Change, IOU, ChangeIOU, Chargeback, JieJiang };

const QString kPrefix = u"harlo.erp.apporderprize."_s;
const QString kFairList = kPrefix + u"getFairSelectList"_s;
const QString kFindTicket = kPrefix + u"find_ticket"_s;
const QString kPhoneToTicket = kPrefix + u"exchange_phone_to_ticket"_s;
const QString kIOUGifts = kPrefix + u"get_ious_gifts"_s;
const QString kOrderInfo = kPrefix + u"get_order_brand_info"_s;
const QString kGiftInfo = kPrefix + u"get_gifts_info"_s;
const QString kAnnounceList = kPrefix + u"order_announce_award_list"_s;
const QString kSetOrderPrice = kPrefix + u"set_order_price"_s;
const QString kTimeout = u"请求超时，请稍后重试"_s;
const QString kCodeFieldPlaceholder = u"输入门票/订单/礼品编码"_s;
const QString kRed = u"#E31E32"_s;
constexpr int kCodeFieldTag = 1;
constexpr double kNoticeSeconds = 1.2;
constexpr double kRearmSeconds = 2.0;
constexpr double kCodeStripHeight = 55;
constexpr double kLeastAmount = 0.005;

const QString &tabTitle(quint64 listType) {
    static const QStringList titles{u"兑奖"_s,   u"退奖"_s, u"换奖"_s, u"欠条"_s,
                                    u"换欠条"_s, u"退单"_s, u"揭奖"_s};
    return titles.at(int(listType));
}

// The done alert's right button per tab.
QString continueTitle(quint64 listType) {
    return listType == JieJiang ? u"继续兑奖"_s : u"继续"_s + tabTitle(listType);
}

double amountOf(const HLTextField *field) {
    return field ? field->text().toDouble() : 0;
}

// Entries a new ticket would wipe: orders, and gifts other than the redeemed ones shown with the ticket
// (the IOU gifts of 换欠条 count: they are what that tab works on).
bool holdsEntries(const HLRedeemListController *list) {
    if (!list) return false;
    for (const HLRedeemGroupRef &group : list->dataList) {
        if (!group->orders.isEmpty()) return true;
        if (group->groupType != 3 && !group->gifts.isEmpty()) return true;
    }
    return false;
}

QJsonValue dataOf(const QJsonValue &reply) {
    return reply.toObject().value("data"_L1);
}

}  // namespace

HLRedeemContainerController::HLRedeemContainerController(QObject *parent) : platform::ViewController(parent) {
    commonInit();
}

HLRedeemContainerController::HLRedeemContainerController(quint64 ctlType, const QVariantMap &jieJiangParamer,
                                                         QObject *parent)
    : platform::ViewController(parent), redeemCtlType(ctlType), jieJiangParamer(jieJiangParamer) {
    commonInit();
}

HLRedeemContainerController::~HLRedeemContainerController() {
    if (fireReq) fireReq->cancel();
}

// The view loads here, so the first fair-list or announce-list request is out while the screen is made.
void HLRedeemContainerController::commonInit() {
    setTitle(tabTitle(redeemCtlType == Announce ? JieJiang : Redeem));
    rearm_ = new QObject(this);
    const double width = platform::DeviceInfo::screenSize().width();
    scannerHeight = HLRedeemScannerMetrics::scannerHeight(width);
    qRScanView = new platform::scan::ScanOverlayView(
        HLRedeemScannerMetrics::overlayFrame(width),
        HLRedeemScannerMetrics::overlayStyle(HLRedeemScannerMetrics::hasBottomSafeArea()));
    view()->insertSubview(qRScanView, 1);

    platform::scan::CameraPermission::requestOnMainThread(platform::guard(this, [this](bool granted) {
        if (granted) {
            startScan();
            return;
        }
        qRScanView->stopDeviceReadying();
        showCameraDeniedAlert();
    }));
    createFlashButton();
}

void HLRedeemContainerController::showCameraDeniedAlert() {
    // The answer may come while the screen is still being made: it is told once the screen shows.
    if (!appeared_) {
        cameraDeniedPending_ = true;
        return;
    }
    cameraDeniedPending_ = false;
    presentViewController(OVSystemSettingHelper::cameraDeniedAlert(), true);
}

void HLRedeemContainerController::viewDidLoad() {
    setBackSwipeEnabled(false);
    setPrefersNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::white);
    enalbeScanRusultForAlert = true;
    enalbeScanRusultForDelay = true;
    if (redeemCtlType == Announce)
        titles = QStringList{tabTitle(JieJiang)};
    else
        titles = QStringList{u"兑奖"_s, u"退奖"_s, u"换奖"_s, u"欠条"_s, u"换欠条"_s, u"退单"_s};
    setupScanner();
    setupViews();
    createNavBtn();
    if (redeemCtlType == Announce)
        reqForJieJiangDataWithScanResult(QString());
    else
        reqForFairListWithScanResult(QString());
}

void HLRedeemContainerController::setupScanner() {
    preIdleTimerDisabled = platform::system::DisplayAwake::keepsAwake();
    preStatusBarStyle = platform::system::StatusBar::style();
}

int HLRedeemContainerController::preferredStatusBarStyle() const {
    return platform::system::StatusBar::kStyleLightContent;
}

void HLRedeemContainerController::setupViews() {
    const double width = platform::DeviceInfo::screenSize().width();
    const bool safe = HLRedeemScannerMetrics::hasBottomSafeArea();
    view()->addSubview(new HLRedeemTopShade(QRectF(0, 0, width, safe ? 98 : 74), safe ? 108 : 84));
    createTabs();
    createCodeStrip();
}

void HLRedeemContainerController::createTabs() {
    platform::View *root = view();
    const double top = HLRedeemScannerMetrics::hasBottomSafeArea() ? 44 : 20;

    listContainerView = new HLPagedContainerView;
    root->addSubview(listContainerView);
    ConstraintMaker::make(listContainerView)
        .top(root->anchors().top, scannerHeight + kCodeStripHeight)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom);
    // Pages change only through the title bar, which may refuse a change.
    listContainerView->scrollView()->setScrollEnabled(false);
    listContainerView->numberOfLists = [this] { return int(titles.size()); };
    listContainerView->initListAtIndex = [this](int index) { return makeList(index); };

    categoryView_ = new HLTabTitleBar;
    categoryView_->setBackgroundColor(Qt::transparent);
    categoryView_->titleFont = platform::Font::system(16);
    categoryView_->titleColor = Qt::white;
    categoryView_->titleSelectedFont = platform::Font::boldSystem(17);
    categoryView_->titleSelectedColor = colorWithHexString(kRed);
    categoryView_->titleColorGradientEnabled = false;
    categoryView_->cellSpacing = 20;
    // The first title clears the back button beside the bar.
    categoryView_->contentEdgeInsetLeft = 20;
    categoryView_->indicatorColor = colorWithHexString(kRed);
    categoryView_->indicatorSize = {15, 2};
    categoryView_->indicatorBottomOffset = 8;
    categoryView_->indicator()->setCornerRadius(1);
    root->addSubview(categoryView_);
    ConstraintMaker::make(categoryView_)
        .top(root->anchors().top, top)
        .left(root->anchors().left, 22)
        .right(root->anchors().right)
        .height(44);
    categoryView_->setTitles(titles);
    categoryView_->canClickItem = [this](int index) { return shouldSelectTab(index); };
    categoryView_->didClickSelectedItem = [this](int index) { listContainerView->scrollToIndex(index); };
    listContainerView->reloadData();
}

platform::ViewController *HLRedeemContainerController::makeList(int index) {
    auto *list = new HLRedeemListController;
    list->setDelegate(this);
    if (redeemCtlType == Announce) {
        list->setListType(JieJiang);
        jieJiangCtl = list;
        return list;
    }
    list->setListType(quint64(index));
    QPointer<HLRedeemListController> *const tabLists[] = {&redeemCtl, &refuseCtl,    &changeCtl,
                                                          &iOUCtl,    &changeIOUCtl, &chargebackCtl};
    if (index >= 0 && index < 6) *tabLists[index] = list;
    return list;
}

void HLRedeemContainerController::createCodeStrip() {
    platform::View *root = view();
    auto *strip = new platform::View;
    strip->setBackgroundColor(Qt::white);
    root->addSubview(strip);
    ConstraintMaker::make(strip)
        .top(root->anchors().top, scannerHeight)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .height(kCodeStripHeight);

    auto *field = new HLTextField;
    field->setTextFieldType(1);
    field->setKeyboardType(platform::KeyboardType::NumbersAndPunctuation);
    field->maxLength = 18;
    field->setTextColor(Qt::black);
    field->setFont(platform::Font::system(16));
    field->setAttributedPlaceholder(platform::AttributedString(
        kCodeFieldPlaceholder,
        {.font = platform::Font::system(14), .color = colorWithHexString(u"#BDBDBD"_s)}));
    field->setLeftView(new platform::View(QRectF(0, 0, 10, 30)), platform::ViewMode::Always);
    field->setClearButtonMode(platform::ViewMode::WhileEditing);
    field->setBorderWidth(0.5);
    field->setBorderColor(colorWithHexString(u"#CECECE"_s));
    field->setCornerRadius(3);
    field->setClipsToBounds(true);
    field->setTag(kCodeFieldTag);
    field->setHlDelegate(this);
    strip->addSubview(field);
    ConstraintMaker::make(field)
        .top(strip->anchors().top, 11)
        .left(strip->anchors().left, 16)
        .right(strip->anchors().right, -16)
        .height(33);
    searchTextField = field;
}

void HLRedeemContainerController::createNavBtn() {
    platform::View *root = view();
    backButton = new platform::Button(platform::Button::Type::System);
    backButton->setImage(platform::Image::named(u"icon_nav_back_white_normal"_s));
    backButton->setImage(platform::Image::named(u"icon_nav_back_white_high"_s),
                         platform::Button::Highlighted);
    backButton->setTitleColor(Qt::white);
    backButton->setCornerRadius(5);
    connect(backButton, &platform::Button::touchUpInside, this, &HLRedeemContainerController::navLeftClick);
    root->addSubview(backButton);
    ConstraintMaker::make(backButton)
        .top(root->anchors().top, HLRedeemScannerMetrics::hasBottomSafeArea() ? 44 : 20)
        .left(root->anchors().left)
        .size({44, 44});
}

void HLRedeemContainerController::createFlashButton() {
    platform::View *root = view();
    flashButton = new platform::Button(platform::Button::Type::Custom);
    flashButton->setImage(platform::Image::named(u"vq_flashlight_normal"_s));
    flashButton->setImage(platform::Image::named(u"vq_flashlight_highlighted"_s), platform::Button::Selected);
    connect(flashButton, &platform::Button::touchUpInside, this, &HLRedeemContainerController::flashClicked);
    root->addSubview(flashButton);
    ConstraintMaker::make(flashButton)
        .centerX(root->anchors().centerX)
        .bottom(root->anchors().top, scannerHeight - 40);

    flashTipLabel = new platform::Label(u"轻触照亮"_s);
    flashTipLabel->setTextColor(Qt::white);
    flashTipLabel->setFont(platform::Font::system(12));
    flashTipLabel->setTextAlignment(Qt::AlignCenter);
    root->addSubview(flashTipLabel);
    ConstraintMaker::make(flashTipLabel)
        .centerX(root->anchors().centerX)
        .bottom(root->anchors().top, scannerHeight - 20);
}

void HLRedeemContainerController::startScan() {
    const QRectF area(0, 0, platform::DeviceInfo::screenSize().width(), scannerHeight);
    if (!cameraPreView) {
        cameraPreView = new platform::View(area);
        cameraPreView->setBackgroundColor(Qt::transparent);
        view()->insertSubview(cameraPreView, 0);
    }
    if (!barcodeReader) {
        // Continuous and portrait, over the whole picture: the screen sets no area of its own.
        barcodeReader = platform::scan::CodeReader::make(cameraPreView, this);
        barcodeReader->setContinuous(true);
        barcodeReader->setVideoOrientation(platform::scan::InterfaceOrientation::Portrait);
        barcodeReader->setVideoLayerFrame(cameraPreView->bounds());
        barcodeReader->setResultHandler(
            platform::guard(this, [this](const QString &text) { handBarcodeResult(text); }));
        barcodeReader->setStartedHandler(platform::guard(this, [this] {
            qRScanView->stopDeviceReadying();
            qRScanView->startScanAnimation();
        }));
    }
    qRScanView->startDeviceReadying(QString());
    heldCode_.cameraStarted();
    barcodeReader->start();
}

void HLRedeemContainerController::startScanning() {
    // Without a reader (camera refused) nothing would ever stop the waiting indicator.
    if (!barcodeReader) return;
    qRScanView->startDeviceReadying(QString());
    heldCode_.cameraStarted();
    barcodeReader->start();
}

void HLRedeemContainerController::stopScanning() {
    if (barcodeReader) barcodeReader->stop();
    qRScanView->stopScanAnimation();
}

void HLRedeemContainerController::viewWillAppear(bool) {
    platform::system::DisplayAwake::setKeepAwake(true);
    platform::system::StatusBar::setStyle(platform::system::StatusBar::kStyleLightContent);
    startScanning();
}

void HLRedeemContainerController::viewDidAppear(bool) {
    appeared_ = true;
    if (cameraDeniedPending_) showCameraDeniedAlert();
}

void HLRedeemContainerController::viewWillDisappear(bool) {
    appeared_ = false;
    stopScanning();
    platform::system::DisplayAwake::setKeepAwake(preIdleTimerDisabled);
    platform::system::StatusBar::setStyle(preStatusBarStyle);
}

void HLRedeemContainerController::flashClicked() {
    flashButton->setSelected(!flashButton->isSelected());
    const bool on = flashButton->isSelected();
    if (barcodeReader && barcodeReader->isTorchOn() != on) barcodeReader->toggleTorch();
    flashTipLabel->setText(on ? u"轻触关闭"_s : u"轻触照亮"_s);
}

void HLRedeemContainerController::navLeftClick() {
    platform::NavigationController *navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
    else
        dismissViewController(true);
}

bool HLRedeemContainerController::commitOut() const {
    for (const HLRedeemListController *list :
         {redeemCtl.data(), refuseCtl.data(), changeCtl.data(), iOUCtl.data(), changeIOUCtl.data(),
          chargebackCtl.data(), jieJiangCtl.data()})
        if (list && list->isCommitting()) return true;
    return false;
}

HLRedeemListController *HLRedeemContainerController::currentDisplayCtl() const {
    if (redeemCtlType == Announce) return jieJiangCtl;
    if (!categoryView_ || !listContainerView) return nullptr;
    return qobject_cast<HLRedeemListController *>(
        listContainerView->listAtIndex(categoryView_->selectedIndex()));
}

HLRedeemCodeDispatch::State HLRedeemContainerController::dispatchState() const {
    HLRedeemCodeDispatch::State state;
    state.announce = redeemCtlType == Announce;
    if (const HLRedeemListController *list = currentDisplayCtl()) {
        state.listType = list->listType();
        state.ticketInputed = list->ticketInputed();
        state.enableGiftInput = list->enableGiftInput();
        state.listOrderCount = list->listOrderCount();
    }
    return state;
}

// ---- Codes

void HLRedeemContainerController::handBarcodeResult(const QString &text) {
    // Every read counts as a sighting, so a code held in view after its look-up stays known.
    const bool fresh = heldCode_.isNew(text);
    if (!fresh || !enalbeScanRusultForAlert || !enalbeScanRusultForDelay || commitOut()) return;
    enalbeScanRusultForDelay = false;
    heldCode_.taken(text);
    static const platform::media::SoundId beep = platform::media::SystemSound::create(u"scannedCodeBeep"_s);
    platform::media::SystemSound::play(beep);
    if (!impactHeavy)
        impactHeavy =
            std::make_unique<platform::media::HapticImpact>(platform::media::HapticImpact::Style::Heavy);
    impactHeavy->impactOccurred();

    if (redeemCtlType == Announce) {
        if (jieJiangCtl && jieJiangCtl->listOrderCount() > 0)
            checkScanResult(text);
        else
            reqForJieJiangDataWithScanResult(text);
        return;
    }
    if (fairIds.isEmpty())
        reqForFairListWithScanResult(text);
    else
        checkScanResult(text);
}

bool HLRedeemContainerController::hl_textFieldShouldReturn(HLTextField *field) {
    if (field->tag() != kCodeFieldTag) return true;
    // The commit clears the list it sent: a code typed meanwhile waits in the field for after it.
    if (commitOut()) return true;
    field->resignFirstResponder();
    const QString code = field->text();
    field->setText(QString());
    // A typed code needs the fairs as a scanned one does, but passes no gate and makes no sound.
    if (redeemCtlType != Announce && fairIds.isEmpty() && !code.isEmpty())
        reqForFairListWithScanResult(code);
    else
        checkScanResult(code);
    return true;
}

void HLRedeemContainerController::checkScanResult(const QString &text) {
    const HLRedeemCodeDispatch dispatch = HLRedeemCodeDispatch::decide(text, dispatchState());
    if (dispatch.action == HLRedeemCodeDispatch::Action::Message) {
        showNotice(dispatch.message);
        delayRestartScanner();
        return;
    }
    if (dispatch.isTicketLookup() && holdsEntries(currentDisplayCtl())) {
        askBeforeReplacingTicket(
            platform::guardOnce(this, [this, dispatch, text] { dispatchLookUp(dispatch, text); }));
        return;
    }
    dispatchLookUp(dispatch, text);
}

void HLRedeemContainerController::dispatchLookUp(const HLRedeemCodeDispatch &dispatch, const QString &code) {
    switch (dispatch.action) {
        case HLRedeemCodeDispatch::Action::TicketLookup:
            reqForTicketInfoWithNum(code, false);
            break;
        case HLRedeemCodeDispatch::Action::PhoneLookup:
            reqForTicketInfoWithNum(code, true);
            break;
        case HLRedeemCodeDispatch::Action::OrderLookup:
            reqForOrderInfoWithTicket(code);
            break;
        case HLRedeemCodeDispatch::Action::GiftLookup:
            reqForGiftInfoWithGift(code);
            break;
        case HLRedeemCodeDispatch::Action::Message:
            break;
    }
}

// A new ticket empties the list; what the staff member entered goes only once they say so.
void HLRedeemContainerController::askBeforeReplacingTicket(std::function<void()> lookUp) {
    hl_hideHUD(view());
    auto *alert = new OVAlertView(u"切换会清空当前已有数据，您确认切换？"_s, QString(),
                                  platform::guard(this,
                                                  [this, lookUp](OVAlertView *, bool, qint64 index) {
                                                      if (index == 1)
                                                          lookUp();
                                                      else
                                                          delayRestartScanner();
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemContainerController::delayRestartScanner() {
    platform::dispatch::cancelPreviousPerformRequests(rearm_);
    platform::dispatch::after(kRearmSeconds, rearm_, [this] { resEnableScanner(); });
}

void HLRedeemContainerController::resEnableScanner() {
    enalbeScanRusultForDelay = true;
}

void HLRedeemContainerController::showNotice(const QString &text) {
    hl_showMessageWithGestureEnable(view(), text, kNoticeSeconds);
}

void HLRedeemContainerController::reqForFairListWithScanResult(const QString &text) {
    if (!text.isEmpty()) hl_showActivity(view());
    if (fireReq) fireReq->cancel();
    const QVariantMap params{{u"method"_s, kFairList},
                             {u"all"_s, u"0"_s},
                             {u"nooutdate"_s, u"1"_s},
                             {u"front_par"_s, u"1"_s},
                             {u"status"_s, u"1"_s}};
    auto notice = [this, text](const QString &message) {
        showNotice(message);
        if (!text.isEmpty()) delayRestartScanner();
    };
    fireReq = PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        platform::guard(this,
                        [this, text, notice](const QByteArray &bytes) {
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &reply, const QString &message) {
                                    if (state == OVBaseParser::StateSignInEnded) return;
                                    if (state != OVBaseParser::StateSuccess) {
                                        platform::log::error("{} failed with code {}", kFairList, code);
                                        notice(message);
                                        return;
                                    }
                                    QStringList ids;
                                    for (const HLRedeemActivityItem &fair :
                                         platform::mapArray<HLRedeemActivityItem>(dataOf(reply)))
                                        ids.append(fair.activityId);
                                    fairIds = ids.join(u',');
                                    if (fairIds.isEmpty()) {
                                        notice(u"所在城市无活动信息"_s);
                                        return;
                                    }
                                    if (!text.isEmpty()) checkScanResult(text);
                                });
                        }),
        platform::guard(this, [notice](const platform::net::Error &error) {
            // A newer request took this one's place: it speaks for both.
            if (error.cancelled) return;
            platform::log::error("{} got no answer", kFairList);
            notice(kTimeout);
        }));
}

// ---- Look-ups

void HLRedeemContainerController::lookUp(const QString &method, QVariantMap params, Reply reply,
                                         bool withHUD) {
    if (withHUD) hl_showActivity(view());
    params.insert(u"method"_s, method);
    for (auto it = params.begin(); it != params.end();) {
        if (it.value().toString().isEmpty())
            it = params.erase(it);
        else
            ++it;
    }
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        platform::guard(this,
                        [method, reply](const QByteArray &bytes) {
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &json, const QString &message) {
                                    if (state == OVBaseParser::StateSignInEnded) return;
                                    // A reply that cannot be read carries code 0 too: only the state says.
                                    const bool success = state == OVBaseParser::StateSuccess;
                                    if (!success)
                                        platform::log::error("{} failed with code {}", method, code);
                                    reply(success, code, dataOf(json), message);
                                });
                        }),
        platform::guard(this, [this, method](const platform::net::Error &error) {
            if (error.cancelled) {
                hl_hideHUD(view());
                return;
            }
            platform::log::error("{} got no answer", method);
            lookUpFailed(kTimeout);
        }));
}

void HLRedeemContainerController::lookUpFailed(const QString &message) {
    showNotice(message);
    delayRestartScanner();
}

void HLRedeemContainerController::reqForTicketInfoWithNum(const QString &num, bool isPhone) {
    const HLRedeemListController *list = currentDisplayCtl();
    const quint64 type = list ? list->listType() : Redeem;
    const QVariantMap params{{u"fair_id"_s, fairIds},
                             {u"num"_s, num},
                             {u"gifts_delivery"_s, type == Refuse || type == Chargeback ? u"1"_s : u"0"_s}};
    lookUp(kFindTicket, params,
           [this, num, isPhone](bool success, int code, const QJsonValue &data, const QString &message) {
               const HLRedeemListController *list = currentDisplayCtl();
               const quint64 type = list ? list->listType() : Redeem;
               if (success) {
                   const auto ticket = platform::map<HLRedeemTicketItem>(data.toObject());
                   if (type == ChangeIOU)
                       reqForIOUGifts(ticket);
                   else
                       updateTicketInfo(ticket);
                   return;
               }
               if (code == 2 && isPhone && (type == Redeem || type == IOU)) {
                   askBeforeCreatingTicket(num);
                   return;
               }
               lookUpFailed(message);
           });
}

// The server knows no ticket for the number: one is made only when the staff member says so.
void HLRedeemContainerController::askBeforeCreatingTicket(const QString &phone) {
    hl_hideHUD(view());
    auto *alert = new OVAlertView(u"提示"_s, u"未找到该手机号的门票，是否为该手机号创建门票？"_s,
                                  platform::guard(this,
                                                  [this, phone](OVAlertView *, bool, qint64 index) {
                                                      if (index == 1)
                                                          reqForAutoCreateTicketByPhone(phone);
                                                      else
                                                          delayRestartScanner();
                                                  }),
                                  u"取消"_s, {u"创建"_s});
    alert->show();
}

void HLRedeemContainerController::reqForAutoCreateTicketByPhone(const QString &phone) {
    lookUp(kPhoneToTicket, {{u"fair_id"_s, fairIds}, {u"mobile"_s, phone}},
           [this](bool success, int, const QJsonValue &data, const QString &message) {
               if (!success) {
                   lookUpFailed(message);
                   return;
               }
               updateTicketInfo(platform::map<HLRedeemTicketItem>(data.toObject()));
               if (duijiangNoteState == 1 && !duijiangNoteList.isEmpty()) displayUpdateInfoAlert();
           });
}

void HLRedeemContainerController::reqForIOUGifts(const HLRedeemTicketItem &ticket) {
    lookUp(
        kIOUGifts, {{u"fair_id"_s, fairIds}, {u"num"_s, ticket.ticketNum}},
        [this, ticket](bool success, int, const QJsonValue &data, const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            // A row whose owed count cannot be read is left out: it could only be committed with a
            // count the server never gave.
            QList<HLRedeemGiftItem> gifts;
            for (HLRedeemGiftItem gift : platform::mapArray<HLRedeemGiftItem>(data)) {
                if (const std::optional<int> owed = gift.owedCount()) {
                    gift.currentCount = *owed;
                    gifts.append(gift);
                }
            }
            if (gifts.isEmpty()) {
                lookUpFailed(u"暂无欠条信息"_s);
                return;
            }
            updateTicketInfo(ticket);
            HLRedeemListController *list = currentDisplayCtl();
            if (!list) return;
            for (const HLRedeemGiftItem &gift : gifts)
                list->insertGiftItem(std::make_shared<HLRedeemGiftItem>(gift), 8);
        },
        false);
}

void HLRedeemContainerController::updateTicketInfo(const HLRedeemTicketItem &ticket) {
    currentTicketItem = ticket;
    hl_hideHUD(view());
    delayRestartScanner();
    if (HLRedeemListController *list = currentDisplayCtl()) list->configTicketItem(ticket);
}

void HLRedeemContainerController::reqForOrderInfoWithTicket(const QString &num) {
    const QString fairId = currentTicketItem ? currentTicketItem->fairId : QString();
    lookUp(kOrderInfo, {{u"num"_s, num}, {u"fair_id"_s, fairId}},
           [this](bool success, int, const QJsonValue &data, const QString &message) {
               if (!success) {
                   lookUpFailed(message);
                   return;
               }
               auto order =
                   std::make_shared<HLRedeemOrderItem>(platform::map<HLRedeemOrderItem>(data.toObject()));
               hl_hideHUD(view());
               delayRestartScanner();
               if (order->orderType == 1 && platform::integerValue(order->brandId) == 0) {
                   pushBrandList(order);
                   return;
               }
               insertLookedUpOrder(order);
           });
}

void HLRedeemContainerController::insertLookedUpOrder(const HLRedeemOrderRef &order) {
    if (HLRedeemListController *list = currentDisplayCtl()) list->insertOrderItem(order);
    // Also for an order the list already had: its amounts are asked again.
    if (order->shouldDisplayAlert) displayInputMoneyAlertCtlWithOrder(order);
}

void HLRedeemContainerController::pushBrandList(const HLRedeemOrderRef &order) {
    const HLRedeemListController *list = currentDisplayCtl();
    auto *brands = new HLRedeemBrandListController;
    brands->ticketNum = list && list->ticketItem ? list->ticketItem->ticketNum : QString();
    brands->orderNum = order->orderNum;
    brands->didBindBrandCallbackBlock =
        platform::guard(this, [this, order](bool bound, const HLRedeemBrandListItem &brand) {
            if (!bound) return;
            order->brandId = brand.brandId;
            order->brandName = brand.brandName;
            insertLookedUpOrder(order);
        });
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(brands, true);
    else
        delete brands;
}

void HLRedeemContainerController::reqForGiftInfoWithGift(const QString &code) {
    lookUp(kGiftInfo, {{u"bar_code"_s, code}},
           [this](bool success, int, const QJsonValue &data, const QString &message) {
               if (!success) {
                   lookUpFailed(message);
                   return;
               }
               auto gift =
                   std::make_shared<HLRedeemGiftItem>(platform::map<HLRedeemGiftItem>(data.toObject()));
               const HLRedeemListController *list = currentDisplayCtl();
               const quint64 type = list ? list->listType() : Redeem;
               if (type == Change || type == Chargeback) {
                   currentGiftItem = gift;
                   displayChooseTypeAlertCtl();
                   hl_hideHUD(view());
                   return;
               }
               insertGiftAskingIfListed(gift, 2);
           });
}

// A gift the list already has may be a second piece or a second read of the same one: the staff
// member says which.
void HLRedeemContainerController::insertGiftAskingIfListed(const HLRedeemGiftRef &gift, quint64 groupType) {
    HLRedeemListController *list = currentDisplayCtl();
    if (!list) {
        hl_hideHUD(view());
        delayRestartScanner();
        return;
    }
    if (!list->existGift(gift, groupType)) {
        list->insertGiftItem(gift, groupType);
        hl_hideHUD(view());
        delayRestartScanner();
        return;
    }
    auto *alert = new OVAlertView(
        u"该礼品已有，您是继续录入还是误扫？"_s, QString(),
        platform::guard(this,
                        [this, gift, groupType, list = QPointer(list)](OVAlertView *, bool, qint64 index) {
                            if (index == 1 && list) list->insertGiftItem(gift, groupType);
                            hl_hideHUD(view());
                            delayRestartScanner();
                        }),
        u"取消"_s, {u"继续录入"_s});
    alert->show();
}

void HLRedeemContainerController::reqForJieJiangDataWithScanResult(const QString &text) {
    if (!text.isEmpty()) hl_showActivity(view());
    if (fireReq) fireReq->cancel();
    QVariantMap params = jieJiangParamer;
    params.insert(u"method"_s, kAnnounceList);
    auto notice = [this, text](const QString &message) {
        showNotice(message);
        if (!text.isEmpty()) delayRestartScanner();
    };
    fireReq = PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        platform::guard(
            this,
            [this, text, notice](const QByteArray &bytes) {
                OVBaseParser::parserUtilityWithData(
                    bytes, [&](int state, int code, const QJsonValue &reply, const QString &message) {
                        if (state == OVBaseParser::StateSignInEnded) return;
                        if (state != OVBaseParser::StateSuccess) {
                            platform::log::error("{} failed with code {}", kAnnounceList, code);
                            notice(message);
                            return;
                        }
                        HLRedeemTicketItem ticket;
                        ticket.ticketNum = jieJiangParamer.value(u"num"_s).toString();
                        if (jieJiangCtl) {
                            jieJiangCtl->configTicketItem(ticket);
                            for (const HLRedeemOrderItem &order :
                                 platform::mapArray<HLRedeemOrderItem>(dataOf(reply)))
                                jieJiangCtl->insertOrderItem(std::make_shared<HLRedeemOrderItem>(order));
                        }
                        if (!text.isEmpty()) checkScanResult(text);
                    });
            }),
        platform::guard(this, [notice](const platform::net::Error &error) {
            if (error.cancelled) return;
            platform::log::error("{} got no answer", kAnnounceList);
            notice(kTimeout);
        }));
}

// ---- Prompts

void HLRedeemContainerController::showAlert(platform::CustomAlertController *alert) {
    if (commonAlertCtl) commonAlertCtl->dismissViewController(false);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    presentViewController(alert, true);
    commonAlertCtl = alert;
    enalbeScanRusultForAlert = false;
}

void HLRedeemContainerController::closeAlert() {
    if (commonAlertCtl) commonAlertCtl->dismissViewController(true);
    enalbeScanRusultForAlert = true;
}

void HLRedeemContainerController::displayChooseTypeAlertCtl() {
    if (!currentGiftItem) return;
    const HLRedeemListController *list = currentDisplayCtl();
    const bool change = list && list->listType() == Change;
    // The gift's name is the server's text, shown as it is.
    const platform::AttributedString title(
        u"当前扫描的是"_s + currentGiftItem->giftName + u"\n请选择礼品类别"_s,
        {.font = platform::Font::system(17), .lineSpacing = 5});
    showAlert(OVAlertFactory::giftChooseStyleWithTitle(
        title, change ? u"需更换的礼品"_s : u"原礼品"_s, change ? u"更换后的礼品"_s : u"新礼品"_s, this,
        [this] { alertLeftClick(); }, [this] { alertRightClick(); }, [this] { alertCancelClick(); }));
}

void HLRedeemContainerController::alertLeftClick() {
    closeAlert();
    const HLRedeemListController *list = currentDisplayCtl();
    const quint64 type = list ? list->listType() : Redeem;
    giftKindChosen(type == Change       ? std::optional<quint64>(6)
                   : type == Chargeback ? std::optional<quint64>(10)
                                        : std::nullopt);
}

void HLRedeemContainerController::alertRightClick() {
    closeAlert();
    const HLRedeemListController *list = currentDisplayCtl();
    const quint64 type = list ? list->listType() : Redeem;
    giftKindChosen(type == Change       ? std::optional<quint64>(7)
                   : type == Chargeback ? std::optional<quint64>(11)
                                        : std::nullopt);
}

void HLRedeemContainerController::alertCancelClick() {
    closeAlert();
    delayRestartScanner();
}

void HLRedeemContainerController::giftKindChosen(std::optional<quint64> groupType) {
    if (!groupType || !currentGiftItem) {
        // No group for this tab: the scanner must not stay shut.
        delayRestartScanner();
        return;
    }
    insertGiftAskingIfListed(currentGiftItem, *groupType);
}

void HLRedeemContainerController::displayUpdateInfoAlert() {
    auto *note = new HLInputAlertController;
    for (const QJsonValue &text : duijiangNoteList) note->duijiangNoteList.append(platform::textValue(text));
    note->fairIds = fairIds;
    note->ticketNum = currentTicketItem ? currentTicketItem->ticketNum : QString();
    presentViewController(note, false);
}

void HLRedeemContainerController::shouldDisplaySuccessAlertCtl(quint64 alertType,
                                                               const QVariantMap &backParamer) {
    alertDisplayType = alertType;
    listCommitBackParamer = backParamer;
    if (alertType == 1) {
        showAlert(OVAlertFactory::redeemRemindStyleWithTitle(
            u"是否揭奖"_s, u"返回首页"_s, u"去揭奖"_s, this, [this] { doneAlertLeftClick(); },
            [this] { doneAlertRightClick(); }));
        return;
    }
    const HLRedeemListController *list = currentDisplayCtl();
    const quint64 type = list ? list->listType() : (redeemCtlType == Announce ? JieJiang : Redeem);
    showAlert(OVAlertFactory::redeemDoneStyleWithTitle(
        tabTitle(type) + u"成功"_s, u"返回首页"_s, continueTitle(type), this,
        [this] { doneAlertLeftClick(); }, [this] { doneAlertRightClick(); }));
}

void HLRedeemContainerController::doneAlertLeftClick() {
    closeAlert();
    platform::NavigationController *navigation = navigationController();
    if (!navigation) return;
    if (redeemCtlType == Announce)
        navigation->popToRootViewController(true);
    else
        navigation->popViewController(true);
}

void HLRedeemContainerController::doneAlertRightClick() {
    closeAlert();
    platform::NavigationController *navigation = navigationController();
    if (alertDisplayType == 1) {
        auto *announce = new HLRedeemContainerController(Announce, listCommitBackParamer);
        if (navigation)
            navigation->pushViewController(announce, true);
        else
            delete announce;
        return;
    }
    if (redeemCtlType == Announce && navigation) navigation->popViewController(true);
}

// ---- Tabs

bool HLRedeemContainerController::shouldSelectTab(int index) {
    // The done alert names the tab of the commit: it stays on show until the reply.
    if (commitOut()) return false;
    HLRedeemListController *list = currentDisplayCtl();
    if (!list || !list->ticketInputed()) return true;
    auto *alert = new OVAlertView(
        u"切换会清空当前已有数据，您确认切换？"_s, QString(),
        platform::guard(this,
                        [this, index, list = QPointer(list)](OVAlertView *, bool, qint64 button) {
                            if (button != 1) return;
                            if (list) list->clearAllData();
                            selectTab(index);
                        }),
        u"取消"_s, {u"确定"_s});
    alert->show();
    return false;
}

void HLRedeemContainerController::selectTab(int index) {
    categoryView_->selectItemAtIndex(index);
    listContainerView->scrollToIndex(index);
}

// ---- What the lists ask

QString HLRedeemContainerController::currentFireIds() {
    return redeemCtlType == Announce ? QString() : fairIds;
}

void HLRedeemContainerController::shouldPopWithAccessDisable() {
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

platform::NavigationController *HLRedeemContainerController::fetchCurrentNavCtl() {
    return navigationController();
}

// ---- Order amounts

void HLRedeemContainerController::displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order) {
    currentOrderItem = order;
    auto *card = new HLOrderAmountCard(*order);
    payInputTextField = card->payInputTextField;
    orderInputTextField = card->orderInputTextField;
    knowBtn = card->knowBtn;
    unKnowBtn = card->unKnowBtn;
    orderInputRightBtn = card->orderInputRightBtn;
    inputAlertCloseBtn = card->closeBtn;
    payInputTextField->setHlDelegate(this);
    orderInputTextField->setHlDelegate(this);
    connect(knowBtn, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickKnowBtn);
    connect(unKnowBtn, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickUnKnowBtn);
    connect(orderInputRightBtn, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertRightClick);
    connect(inputAlertCloseBtn, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertCloseClick);

    auto *alert = platform::CustomAlertController::alertWithCustomView(
        card, platform::CustomAlertController::Animation::Shrink);
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(43);
    alert->setCenterYOffset(-90);
    showAlert(alert);
    payInputTextField->becomeFirstResponder();
}

void HLRedeemContainerController::hl_textFieldTextChange(HLTextField *field) {
    if (field->tag() == 2 || field->tag() == 3) configInputAlertEnable();
}

// One rule after every edit and every choice: a paid amount, and either an unknown order amount or a
// known one that was typed.
void HLRedeemContainerController::configInputAlertEnable() {
    if (!orderInputRightBtn) return;
    const bool paid = amountOf(payInputTextField) > kLeastAmount;
    const bool ordered = knowBtn->isSelected() && amountOf(orderInputTextField) > kLeastAmount;
    orderInputRightBtn->setEnabled(paid && (unKnowBtn->isSelected() || ordered));
}

void HLRedeemContainerController::clickKnowBtn() {
    knowBtn->setSelected(!knowBtn->isSelected());
    unKnowBtn->setSelected(false);
    orderInputTextField->setHidden(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::clickUnKnowBtn() {
    if (unKnowBtn->isSelected()) {
        unKnowBtn->setSelected(false);
    } else {
        unKnowBtn->setSelected(true);
        orderInputTextField->setHidden(true);
    }
    knowBtn->setSelected(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::inputAlertRightClick() {
    reqForSetOrderPrice();
}

void HLRedeemContainerController::inputAlertCloseClick() {
    closeAlert();
}

void HLRedeemContainerController::reqForSetOrderPrice() {
    if (!currentOrderItem || !orderInputRightBtn || !pricing_.begin()) return;
    platform::Window *keyWindow = platform::Window::keyWindow();
    if (keyWindow) hl_showActivity(keyWindow);
    QVariantMap params{{u"method"_s, kSetOrderPrice}, {u"num"_s, currentOrderItem->orderNum}};
    if (currentTicketItem && !currentTicketItem->fairId.isNull())
        params.insert(u"fair_id"_s, currentTicketItem->fairId);
    const bool ordered = knowBtn->isSelected() && amountOf(orderInputTextField) > kLeastAmount;
    params.insert(u"order_price"_s, ordered ? orderInputTextField->text() : u"0"_s);
    params.insert(u"order_paid_in_price"_s,
                  amountOf(payInputTextField) > kLeastAmount ? payInputTextField->text() : u"0"_s);
    auto notice = [keyWindow = QPointer(keyWindow)](const QString &text,
                                                    std::function<void()> completion = {}) {
        if (keyWindow) hl_showMessageWithGestureEnable(keyWindow, text, 1.2, std::move(completion));
    };
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        pricing_.end(platform::guard(
            this,
            [this, notice](const QByteArray &bytes) {
                OVBaseParser::parserUtilityWithData(
                    bytes, [&](int state, int code, const QJsonValue &, const QString &message) {
                        if (state == OVBaseParser::StateSignInEnded) return;
                        if (state != OVBaseParser::StateSuccess) {
                            platform::log::error("{} failed with code {}", kSetOrderPrice, code);
                            notice(message);
                            if (inputAlertCloseBtn) inputAlertCloseBtn->setHidden(false);
                            return;
                        }
                        // The gate opens only once the notice has gone, so no scan lands under
                        // it.
                        notice(u"提交成功"_s,
                               platform::guardOnce(this, [this] { enalbeScanRusultForAlert = true; }));
                        if (commonAlertCtl) commonAlertCtl->dismissViewController(true);
                    });
            })),
        pricing_.end(platform::guard(this, [this, notice](const platform::net::Error &) {
            notice(u"请求超时，请稍后重试"_s);
            if (inputAlertCloseBtn) inputAlertCloseBtn->setHidden(false);
        })));
}
