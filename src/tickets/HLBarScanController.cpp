#include "tickets/HLBarScanController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftGrantWriteBack.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Records.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "push/HLMessageParserManager.h"
#include "tickets/HLBlueScanResultController.h"
#include "tickets/OVCarmenTipView.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVNewCustomerFormFactory.h"
#include "tickets/OVRefundDepositTipView.h"
#include "tickets/OVTurnCashTipView.h"
#include "uikit/HLControllerHelper.h"
#include "uikit/HLWebViewController.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "welfare/HLWelfareCheckConfirmController.h"

#include <QJsonObject>
#include <QJsonValue>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

enum ScanType : qint64 {
    NewCustomer = 1,
    HomeownerGate = 2,
    CardGate = 3,
    ExhibitorGate = 4,
    Gifts = 5,
    TurnCash = 6,
    SellerGifts = 7,
    Welfare = 8,
};

constexpr double kToastDuration = 1.2;
constexpr int kTransportFailed = -1;
constexpr quint64 kCouponVoucher = 1;
constexpr quint64 kCashBackVoucher = 2;
constexpr quint64 kGiftVoucher = 3;
const QString kTimeoutMessage = u"请求超时，请稍后重试"_s;
const QString kGetUserWelfare = u"harlo.erp.vrk.getUserWelfare"_s;
const QString kVerification = u"harlo.erp.vrk.verification"_s;
constexpr double kTipSeconds = 1.0;
constexpr int kCodeOk = 0;
constexpr int kCodeNoSuchTicket = 98;
constexpr int kCodeDepositQuestion = 97;
constexpr int kCodeSuspect = 100;
constexpr int kLastTipCode = 999;
// Sent as "source" by the card gate.
const QString kCardGateSource = u"10"_s;

// A value of the pushed content as "%@" prints it: a missing key reads "(null)".
QString pushedText(const QJsonObject &content, const QString &key) {
    const QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull()) return u"(null)"_s;
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? u"1"_s : u"0"_s;
    return value.toVariant().toString();
}

// The caption is hung from the button, so the button is placed first: constraints resolve in order.
platform::Button *bottomButton(const QString &image, const QString &caption, platform::View *bar,
                               const std::function<void(platform::Button *)> &place) {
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

HLBarScanController::HLBarScanController(QObject *parent) : HLBaseBarScanController(parent) {
    delayType = HeldThenTimed;
    delayTime = 0.5;
    continuous = true;
}

void HLBarScanController::viewDidLoad() {
    HLBaseBarScanController::viewDidLoad();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, OVNotificationKeyForDepositBackNotification,
        [this](const QVariant &object) { didReceiveDepositBackNoti(object); });
}

void HLBarScanController::viewWillAppear(bool animated) {
    HLBaseBarScanController::viewWillAppear(animated);
    businessDelayFinish();
}

void HLBarScanController::baseBarCreateNavView() {
    buildTopBar([this] { clickNavLeftBtn(); });
    if (codeScanFromType != CardGate) return;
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
    bottomView->setBackgroundColor(QColor(0, 0, 0, qRound(0.7 * 255)));
    view()->addSubview(bottomView);
    ConstraintMaker::make(bottomView)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->safeArea().bottom)
        .height(85);

    const bool giftType = codeScanFromType == Gifts || codeScanFromType == SellerGifts;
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

// A code read behind the phone panel would replace the number being typed.
bool HLBarScanController::takesCodes() const {
    return !giftInputView || giftInputView->isHidden();
}

void HLBarScanController::didFinishScan(const QString &text) {
    platform::NavigationController *stack = navigationController();
    const QString lower = text.toLower();
    if (lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s)) {
        // Stays blocked until the scanner shows again.
        if (!stack) return;
        auto *web = new HLWebViewController();
        web->setUrl(text);
        stack->pushViewController(web, true);
        return;
    }
    switch (codeScanFromType) {
        case NewCustomer: {
            platform::ViewController *form = stack ? OVNewCustomerFormFactory::makeForm(text) : nullptr;
            if (!form) return;
            QList<platform::ViewController *> screens = stack->viewControllers();
            screens.removeLast();
            screens.append(form);
            stack->setViewControllers(screens, true);
            return;
        }
        case HomeownerGate:
            checkTicketReq(text, QString(), false);
            return;
        case CardGate:
            carmenChectStatusForBarcode(text);
            return;
        case ExhibitorGate:
            checkSellerExhibitorCode(text);
            return;
        case Gifts:
        case SellerGifts:
            loadGiftsForCode(text, QString());
            return;
        case TurnCash:
            tickRefund(text, false);
            return;
        case Welfare:
            // Case matters: only the welfare vouchers' own prefix is looked up.
            if (text.startsWith(u"welfare:"_s))
                welfareCheck(text);
            else
                businessDelayFinish();
            return;
        default:
            if (scanFinishBlock) scanFinishBlock(text);
            if (stack) stack->popViewController(true);
            return;
    }
}

void HLBarScanController::checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund) {
    hl_showActivityMessage(view(), refund ? u"退押金提交中"_s : u"正在检票"_s);
    OVBaseReq::ticketsReviewReqForTicketNumber(
        ticketNumber, ticketEntrance, QString(), barCode, refund,
        platform::guard(this, [this, ticketNumber](bool success, int code,
                                                   const std::shared_ptr<OVCheckTicketResultModel> &result,
                                                   const QString &message) {
            if (success) {
                playSystemSoundWithID(getBeepSoundID());
                hl_hideHUD(view());
                pushResult(result, true);
                return;
            }
            if (code == kCodeDepositQuestion) {
                // The deposit question is an answer the gate expects, not a failure.
                platform::log::logger()->info("{} asks about the deposit: code {}",
                                              OVReqMethod::kTicketsReview, code);
                hl_hideHUD(view());
                OVRefundDepositTipView *panel = refundTip();
                panel->configTicket(result);
                panel->barCode = ticketNumber;
                view()->bringSubviewToFront(panel);
                panel->setHidden(false);
                return;
            }
            platform::log::error("{} refused: code {}", OVReqMethod::kTicketsReview, code);
            playSystemSoundWithID(getMismatchSoundID());
            if (code == kCodeSuspect) {
                hl_hideHUD(view());
                auto *alert =
                    new OVCheckTicketAlertView(view()->bounds(), OVCheckTicketAlertView::TitleAndText);
                alert->setTitleS(u"疑似问题票原因"_s);
                alert->setContentS(message);
                alert->didAlertViewDoneBlock = platform::guard(this, [this] { businessDelayFinish(); });
                alert->didAlertViewCancelBlock = platform::guard(this, [this] { businessDelayFinish(); });
                alert->showAlertView();
                return;
            }
            hl_showError(view(), message, kToastDuration);
            businessDelayFinish();
        }));
}

void HLBarScanController::refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket,
                                        const QString &barCode, bool refund) {
    OVRefundDepositTipView *panel = refundTip();
    view()->sendSubviewToBack(panel);
    panel->setHidden(true);
    if (refund)
        checkTicketReq(ticket ? ticket->ticket_num : QString(), barCode, true);
    else
        pushResult(ticket, false);
}

void HLBarScanController::pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep) {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *screen = new OVCheckTicketResultVC();
    screen->setResultModel(ticket);
    if (keep) checkTicketCtl = screen;
    stack->pushViewController(screen, true);
}

void HLBarScanController::carmenChectStatusForBarcode(const QString &barcode) {
    hl_showActivity(view());
    OVBaseReq::ticketsReviewReqForTicketNumber(
        barcode, std::nullopt, kCardGateSource, QString(), false,
        platform::guard(
            this, [this, barcode](bool, int code, const std::shared_ptr<OVCheckTicketResultModel> &,
                                  const QString &message) {
                if (code != kCodeOk)
                    platform::log::error("{} refused: code {}", OVReqMethod::kTicketsReview, code);
                playSystemSoundWithID(code == kCodeOk ? getBeepSoundID() : getMismatchSoundID());
                if (code != kCodeOk && code != kCodeNoSuchTicket) {
                    hl_showError(view(), message, kToastDuration);
                    businessDelayFinish();
                    return;
                }
                hl_hideHUD(view());
                showCarmenTip(message, barcode);
                businessDelayFinish();
            }));
}

void HLBarScanController::checkSellerExhibitorCode(const QString &code) {
    hl_showActivityMessage(view(), u"正在检票"_s);
    OVBaseReq::checkSellerExhibitorCode(
        code, ticketEntrance,
        platform::guard(
            this, [this, code](bool, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &,
                               const QString &message) {
                if (replyCode != kCodeOk)
                    platform::log::error("{} refused: code {}", OVReqMethod::kCheckSellerExhibitorCode,
                                         replyCode);
                playSystemSoundWithID(replyCode == kCodeOk ? getBeepSoundID() : getMismatchSoundID());
                if (replyCode > kLastTipCode) {
                    hl_showError(view(), message, kToastDuration);
                    businessDelayFinish();
                    return;
                }
                hl_hideHUD(view());
                showCarmenTip(message, code);
                businessDelayFinish();
            }));
}

void HLBarScanController::showCarmenTip(const QString &message, const QString &ticketNumber) {
    OVCarmenTipView *tip = carmenTip();
    tip->setMessage(message, ticketNumber);
    view()->bringSubviewToFront(tip);
    tip->setHidden(false);
    // Never cancelled: a tip shown within the second is hidden by the earlier tip's timer.
    platform::dispatch::after(kTipSeconds, this, [this] {
        if (carmenTipView) carmenTipView->setHidden(true);
    });
}

void HLBarScanController::didReceiveDepositBackNoti(const QVariant &object) {
    QJsonObject content;
    if (object.typeId() == QMetaType::QJsonObject)
        content = object.toJsonObject();
    else if (object.typeId() == QMetaType::QVariantMap)
        content = QJsonObject::fromVariantMap(object.toMap());
    else
        return;
    const QString ticketNumber = pushedText(content, u"ticket_num"_s);
    const QString reviewId = pushedText(content, u"review_id"_s);
    const QString note = pushedText(content, u"note"_s);
    if (!checkTicketCtl) return;
    if (const std::shared_ptr<OVCheckTicketResultModel> &shown = checkTicketCtl->resultModel;
        shown && shown->ticket_num == ticketNumber) {
        shown->refund_deposit = u"4"_s;
        for (OVCheckTicketHistoryModel &entry : shown->history_list) {
            if (entry.mId != reviewId) continue;
            entry.refund_deposit_note = note;
            break;
        }
    }
    checkTicketCtl->reloadData();
}

OVCarmenTipView *HLBarScanController::carmenTip() {
    if (carmenTipView) return carmenTipView;
    carmenTipView = new OVCarmenTipView();
    carmenTipView->setHidden(true);
    view()->addSubview(carmenTipView);
    ConstraintMaker::make(carmenTipView)
        .left(view()->anchors().left, 50)
        .right(view()->anchors().right, -50)
        .top(view()->safeArea().top, 100)
        .height(70);
    return carmenTipView;
}

OVRefundDepositTipView *HLBarScanController::refundTip() {
    if (refundTipView) return refundTipView;
    refundTipView = new OVRefundDepositTipView();
    refundTipView->setHidden(true);
    refundTipView->opreateHandle = platform::guard(
        this,
        [this](bool refund, const QString &barCode, const std::shared_ptr<OVCheckTicketResultModel> &ticket) {
            refundDeposit(ticket, barCode, refund);
        });
    view()->addSubview(refundTipView);
    const double width = view()->bounds().width() - 100;
    ConstraintMaker::make(refundTipView)
        .left(view()->anchors().left, 50)
        .right(view()->anchors().right, -50)
        .centerY(view()->anchors().centerY)
        .height(refundTipView->fittingHeight(width));
    return refundTipView;
}

void HLBarScanController::clickBlueScanBtn() {
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new HLBlueScanResultController(), true);
}

void HLBarScanController::clickNavLeftBtn() {
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void HLBarScanController::torchSwitch() {
    openOrCloseFlash();
}

void HLBarScanController::inputPhoneClicked() {
    OVGiftInputPhoneView *panel = giftInput();
    panel->resetToDefault();
    view()->bringSubviewToFront(panel);
    panel->setHidden(false);
}

OVGiftInputPhoneView *HLBarScanController::giftInput() {
    if (giftInputView) return giftInputView;
    giftInputView = new OVGiftInputPhoneView();
    giftInputView->setHidden(true);
    giftInputView->setSendHandle(
        platform::guard(this, [this](const QString &phone) { sendCodeForPhone(phone); }));
    giftInputView->setSureHandle(platform::guard(
        this, [this](const QString &phone, const QString &code) { loadGiftsForCode(phone, code); }));
    view()->addSubview(giftInputView);
    ConstraintMaker::make(giftInputView)
        .width(260)
        .centerX(view()->anchors().centerX)
        .centerY(view()->anchors().centerY, -80);
    return giftInputView;
}

OVGiftMultiSelectView *HLBarScanController::giftList() {
    if (multiSelectView) return multiSelectView;
    multiSelectView = new OVGiftMultiSelectView();
    multiSelectView->setHidden(true);
    multiSelectView->setOpreateHandle(platform::guard(
        this, [this](bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
            if (operate)
                distributeGift(gift, code);
            else
                closeGiftDistribution();
        }));
    view()->addSubview(multiSelectView);
    ConstraintMaker::make(multiSelectView).edges(view()->anchors());
    return multiSelectView;
}

void HLBarScanController::hideGiftInput() {
    if (!giftInputView) return;
    giftInputView->resignFirstResponder();
    giftInputView->setHidden(true);
    view()->sendSubviewToBack(giftInputView);
}

void HLBarScanController::loadGiftsForCode(const QString &code, const QString &verifyCode) {
    hl_showActivityMessage(view(), u"礼品数据加载中"_s);
    const bool saleGifts = codeScanFromType == SellerGifts;
    auto finish = platform::guard(
        this, [this, code](bool success, const QList<OVGiftItem> &gifts, const QString &message) {
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showError(view(), message, kToastDuration);
                businessDelayFinish();
                return;
            }
            hideGiftInput();
            if (gifts.isEmpty()) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showSuccess(view(), u"暂无可领取的礼品"_s, kToastDuration);
                businessDelayFinish();
                return;
            }
            hl_hideHUD(view());
            OVGiftMultiSelectView *list = giftList();
            list->setCurrentCode(code);
            list->setGiftItems(OVGiftMultiSelectView::makeGiftItems(gifts));
            view()->bringSubviewToFront(list);
            list->setHidden(false);
            // A list found by phone came without a scan: no code may replace it until it is closed.
            holdGate();
        });
    if (saleGifts)
        OVBaseReq::userSaleGiftsReqForCode(code, verifyCode, std::move(finish));
    else
        OVBaseReq::userGiftsReqForCode(code, verifyCode, std::move(finish));
}

void HLBarScanController::sendCodeForPhone(const QString &phone) {
    if (!smsSending_.begin()) return;
    hl_showActivityMessage(view(), u"验证码获取中"_s);
    const bool saleGifts = codeScanFromType == SellerGifts;
    // The code in the reply is never used: the homeowner reads the texted code out and it is typed in, so
    // the phone's owner is the one who confirms.
    auto finish = smsSending_.end(
        platform::guard(this, [this](bool success, const QString &, const QString &message) {
            OVGiftInputPhoneView *panel = giftInput();
            if (!success) {
                panel->sendBtn->setEnabled(true);
                hl_showError(view(), message, kToastDuration);
                return;
            }
            hl_hideHUD(view());
            panel->sendBtn->setEnabled(false);
        }));
    if (saleGifts)
        OVBaseReq::appSaleGiftSmsCodeReqFor(phone, std::move(finish));
    else
        OVBaseReq::appGiftSmsCodeReqFor(phone, std::move(finish));
}

void HLBarScanController::distributeGift(const std::shared_ptr<OVGiftItem> &gift,
                                         const QString &sourceBarCode) {
    if (!gift) return;
    auto *confirmation = new OVGiftDistributionController(gift);
    confirmation->setSourceBarCode(sourceBarCode);
    confirmation->setIsSaleGift(codeScanFromType == SellerGifts);
    confirmation->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    confirmation->setDistributeResultHandle(
        platform::guard(this, [this, gift](bool success, bool changedToIOU) {
            applyGiftGrantResult(*gift, success, changedToIOU);
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                return;
            }
            if (multiSelectView) multiSelectView->reloadData();
            playSystemSoundWithID(getBeepSoundID());
        }));
    presentViewController(confirmation, false);
}

void HLBarScanController::closeGiftDistribution() {
    if (multiSelectView) {
        view()->sendSubviewToBack(multiSelectView);
        multiSelectView->setHidden(true);
    }
    businessDelayFinish();
}

OVTurnCashTipView *HLBarScanController::turnCashTip() {
    if (turnCashTipView) return turnCashTipView;
    turnCashTipView = new OVTurnCashTipView();
    turnCashTipView->setHidden(true);
    turnCashTipView->didClickCancelBtnBlock = platform::guard(this, [this] { removeTurnCashTipView(); });
    turnCashTipView->didClickFinishBtnBlock = platform::guard(this, [this](const QString &ticketNumber) {
        // One payout per panel: its buttons stay off until the payout's toast removes it.
        if (turnCashTipView) {
            turnCashTipView->finishBtn->setEnabled(false);
            turnCashTipView->cancelBtn->setEnabled(false);
        }
        tickRefund(ticketNumber, true);
    });
    view()->addSubview(turnCashTipView);
    ConstraintMaker::make(turnCashTipView).edges(view()->anchors());
    return turnCashTipView;
}

void HLBarScanController::removeTurnCashTipView() {
    if (turnCashTipView) {
        turnCashTipView->removeFromSuperview();
        turnCashTipView = nullptr;
    }
    businessDelayFinish();
}

void HLBarScanController::tickRefund(const QString &ticketNumber, bool turn) {
    const QVariantMap params{{u"ticket_num"_s, ticketNumber}, {u"get"_s, turn ? u"0"_s : u"1"_s}};
    hl_showActivityMessage(view(), turn ? u"提交中"_s : u"门票信息获取中"_s);
    OVBaseReq::ticketRefundWithParamer(
        params,
        platform::guard(this, [this, turn](bool success, const QString &message, const QJsonObject &reply) {
            auto removePanel = platform::guard(this, [this] { removeTurnCashTipView(); });
            if (turn) {
                if (success)
                    hl_showMessage(view(), message, kToastDuration, removePanel);
                else
                    hl_showError(view(), message, kToastDuration, removePanel);
                return;
            }
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showError(view(), message, kToastDuration,
                             platform::guard(this, [this] { businessDelayFinish(); }));
                return;
            }
            hl_hideHUD(view());
            playSystemSoundWithID(getBeepSoundID());
            const QJsonObject data = reply.value("data"_L1).toObject();
            auto text = [&data](QLatin1StringView key) { return platform::textValue(data.value(key)); };
            OVTurnCashTipView *panel = turnCashTip();
            view()->bringSubviewToFront(panel);
            panel->configTitle(text("fair_name"_L1), text("contacts_mobile"_L1), text("ticket_price"_L1),
                               text("refund_note"_L1), text("ticket_num"_L1));
            panel->setHidden(false);
        }));
}

void HLBarScanController::postWelfare(const QVariantMap &params, WelfareReply reply) {
    const QString method = params.value(u"method"_s).toString();
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        platform::guard(this,
                        [reply, method](const QByteArray &bytes) {
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &parsed, const QString &message) {
                                    if (state == OVBaseParser::StateFailure)
                                        platform::log::error("{} failed with code {}", method, code);
                                    reply(state, code, parsed.toObject(), message);
                                });
                        }),
        platform::guard(this, [reply, method](const platform::net::Error &) {
            platform::log::error("{} failed with code {}", method, kTransportFailed);
            reply(kTransportFailed, kTransportFailed, {}, kTimeoutMessage);
        }));
}

void HLBarScanController::welfareCheck(const QString &code) {
    hl_showActivityMessage(view(), u"获取信息中"_s);
    postWelfare({{u"method"_s, kGetUserWelfare}, {u"code_info"_s, code}},
                [this](int state, int, const QJsonObject &reply, const QString &message) {
                    if (state == OVBaseParser::StateSignInEnded) return;
                    auto rearm = platform::guard(this, [this] { removeTurnCashTipView(); });
                    if (state != OVBaseParser::StateSuccess) {
                        hl_showError(view(), message, kToastDuration, rearm);
                        return;
                    }
                    hl_hideHUD(view());
                    welfareItem = platform::map<HLWelfareItem>(reply.value("data"_L1).toObject());
                    switch (welfareItem.type) {
                        case kCouponVoucher:
                        case kGiftVoucher:
                            showWelfareConfirmation();
                            return;
                        case kCashBackVoucher: {
                            // Re-armed when the scanner shows again.
                            auto *form = new HLWelfareCheckConfirmController();
                            form->setWelfareItem(welfareItem);
                            if (platform::NavigationController *stack = navigationController())
                                stack->pushViewController(form, true);
                            else
                                delete form;
                            return;
                        }
                        default:
                            hl_showError(view(), u"福利类型不支持"_s, kToastDuration, rearm);
                            return;
                    }
                });
}

void HLBarScanController::showWelfareConfirmation() {
    // A new voucher may be verified once, whatever became of the last one.
    verifying_.cancel();
    auto cancel = [this] { clickWelfareCancelBtn(); };
    auto confirm = [this] { clickWelfareConfirmBtn(); };
    platform::CustomAlertController *alert =
        welfareItem.type == kGiftVoucher
            ? OVAlertFactory::factoryWelfareGiftConfirmAlert(welfareItem, this, cancel, confirm)
            : OVAlertFactory::factoryWelfareCouponConfirmAlert(welfareItem, this, cancel, confirm);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    presentViewController(alert, true);
}

void HLBarScanController::clickWelfareCancelBtn() {
    if (!presentedViewController()) return;
    dismissViewController(true, platform::guard(this, [this] { removeTurnCashTipView(); }));
}

void HLBarScanController::clickWelfareConfirmBtn() {
    if (!verifying_.begin()) return;
    platform::ViewController *shown = HLControllerHelper::getTopDisplayCtl();
    QPointer<platform::View> hudView = shown ? shown->view() : view();
    hl_showActivityMessage(hudView, u"核销中"_s);
    postWelfare({{u"method"_s, kVerification},
                 {u"u_welfare_id"_s, welfareItem.welfare_id},
                 {u"seller_id"_s, welfareItem.seller_id}},
                verifying_.end([this, hudView](int state, int, const QJsonObject &, const QString &message) {
                    if (state == OVBaseParser::StateSignInEnded || !hudView) return;
                    if (state != OVBaseParser::StateSuccess) {
                        // The confirmation stays for another try or its "取消".
                        hl_showError(hudView, message, kToastDuration);
                        return;
                    }
                    // The voucher is used: the confirmation verifies nothing more while its toast runs.
                    verifying_.begin();
                    hl_showSuccess(hudView, u"核销成功"_s, kToastDuration,
                                   platform::guard(this, [this] { clickWelfareCancelBtn(); }));
                }));
}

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
