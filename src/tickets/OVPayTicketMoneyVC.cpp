/*
 * Drives the deposit screen. It asks the server for a payment code in the chosen party, shows it
 * as a QR picture, and polls the pay state of every order id it has been given. Pushes relayed by
 * OVPayHelper can end the wait sooner. A second path pays through the payment app with a
 * settlement order. Every order id goes through setOderId, which re-arms the poll series. paid_
 * and cancelsConfirmed_ let late answers see that the screen has moved on, and payOrderSuccess is
 * the one place a payment ends the screen.
 */
#include "tickets/OVPayTicketMoneyVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"
#include "tickets/OVPayHelper.h"
#include "tickets/OVQRScannerHelper.h"
#include "tickets/PaymentResources.h"
#include "uikit/CKAlertAction.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/NSAttributedString+XXKit.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+XXKit.h"
#include "uikit/UIViewController+HLOnTop.h"

using namespace Qt::StringLiterals;

namespace {

const QString kWaiting = u"正在请求，请稍后"_s;
// The first pay-state poll is scheduled kFirstPollDelay after an order id is set. Polls then
// follow 5 apart while fewer than kLastQuickPoll have gone out, and 10 apart after that. They stop
// once kLastPoll have gone out in one series. Traced: polls 1 to 10 are each followed by a wait of
// 5, from the 11th on by 10, and the 51st is the last.
constexpr double kFirstPollDelay = 30;
constexpr qint32 kLastPoll = 51;
constexpr qint32 kLastQuickPoll = 11;

// The pay_party sent to the server is the party number as text: 0 becomes "0" and 1 becomes "1".
QString payPartyText(uint payMoneyType) {
    return QString::number(payMoneyType);
}

// Party 0 shows the ZFB logo; any other value shows the WX logo.
platform::Image payPartyLogo(uint payMoneyType) {
    return platform::Image::named(payMoneyType == 0 ? u"OV_PayCoe_ZFB"_s : u"OV_PayCoe_WX"_s);
}

}  // namespace

OVPayTicketMoneyVC::OVPayTicketMoneyVC(QObject *parent) : platform::ViewController(parent) {}

// Order matters here. createUI builds the labels and image views that configRemindeLabel and the
// code answer write to, so it runs before the first request. The push block is tied to this
// screen, so a pushed order id reaches payOrderIdPushed only while the screen exists.
void OVPayTicketMoneyVC::viewDidLoad() {
    loadPaymentResources();
    setBackSwipeEnabled(false);
    configNavigationItem();
    createUI();
    requestForTicketCode();
    OVPayHelper::sharedInstance().setCodePayHelperBlock(
        this, [this](const QJsonValue &orderId, const QJsonValue &, const QJsonValue &) {
            payOrderIdPushed(platform::textValue(orderId));
        });
}

// Leaving the screen drops the pending scheduled calls aimed at it, which ends the poll timer. It
// also closes any open cancel question.
void OVPayTicketMoneyVC::viewDidDisappear(bool) {
    platform::dispatch::cancelPreviousPerformRequests(this);
    closeCancelPrompt();
}

void OVPayTicketMoneyVC::configNavigationItem() {
    setTitle(u"收取押金"_s);
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(itemWithTarget(
        this, [this] { cancelHandle(); }, u"取消"_s));
}

void OVPayTicketMoneyVC::createUI() {
    platform::View *root = view();
    const QColor red = colorWithHexString(u"FF3B2F"_s);

    segmentedControl = new platform::SegmentedControl({u"支付宝支付"_s, u"微信支付"_s});
    segmentedControl->setTintColor(red);
    segmentedControl->setSelectedSegmentIndex(0);
    root->addSubview(segmentedControl);
    platform::ConstraintMaker::make(segmentedControl)
        .top(root->anchors().top, 20)
        .left(root->anchors().left, 20)
        .right(root->anchors().right, -20)
        .height(40);
    connect(segmentedControl, &platform::SegmentedControl::valueChanged, this,
            [this] { didChangePayType(segmentedControl); });

    remindLabel = new platform::Label;
    remindLabel->setTextColor(Qt::black);
    remindLabel->setFont(platform::Font::system(16));
    remindLabel->setTextAlignment(Qt::AlignCenter);
    root->addSubview(remindLabel);
    platform::ConstraintMaker::make(remindLabel)
        .top(segmentedControl->anchors().bottom, 30)
        .left(root->anchors().left, 20)
        .right(root->anchors().right, -20)
        .height(30);
    configRemindeLabel();

    auto *codeFrame = new platform::View;
    root->addSubview(codeFrame);
    platform::ConstraintMaker::make(codeFrame)
        .size({280, 280})
        .centerX(root->anchors().centerX)
        .centerY(root->anchors().centerY, -30);

    codeImageView = new platform::ImageView;
    codeImageView->setBackgroundColor(QColor(248, 248, 248));
    codeImageView->setBorderWidth(0.5);
    codeImageView->setBorderColor(QColor(222, 223, 225));
    codeFrame->addSubview(codeImageView);
    platform::ConstraintMaker::make(codeImageView).size({250, 250}).center(codeFrame->anchors());

    payTypeImageView = new platform::ImageView(payPartyLogo(payMoneyType));
    codeFrame->addSubview(payTypeImageView);
    platform::ConstraintMaker::make(payTypeImageView).size({40, 40}).center(codeFrame->anchors());

    payAliBtn = new platform::Button(platform::Button::Type::Custom);
    payAliBtn->setTitle(u"推广人使用支付宝代业主付款"_s);
    payAliBtn->setTitleColor(Qt::white);
    payAliBtn->titleLabel()->setFont(platform::Font::system(16));
    payAliBtn->setBackgroundColor(red);
    addCornerWithCornerRadius(payAliBtn, 5, red);
    root->addSubview(payAliBtn);
    platform::ConstraintMaker::make(payAliBtn)
        .left(root->anchors().left, 20)
        .right(root->anchors().right, -20)
        .height(42)
        .bottom(root->anchors().bottom, -50);
    connect(payAliBtn, &platform::Button::touchUpInside, this, &OVPayTicketMoneyVC::payAliBtnClick);

    const QString refreshText = u"如果二维码失效，点击刷新"_s;
    refreshLabel = new platform::Label;
    refreshLabel->setAttributedText(
        attributedStringWithString(refreshText, 16, Qt::black, QColor(24, 180, 237), 8, 4));
    refreshLabel->setTextAlignment(Qt::AlignCenter);
    root->addSubview(refreshLabel);
    platform::ConstraintMaker::make(refreshLabel)
        .left(root->anchors().left, 20)
        .right(root->anchors().right, -20)
        .height(30)
        .bottom(payAliBtn->anchors().top, -20);
    ov_tapHandle(refreshLabel, [this] { refreshTapped(); });
}

void OVPayTicketMoneyVC::refreshTapped() {
    // Nothing happens when coding_ will not begin; the code requests' answers pass through
    // coding_.end. With an order id, the same order gets a new code; without one, a new order is
    // asked for.
    if (!coding_.begin()) return;
    if (!oderId.isEmpty())
        requestForTicketCodeRefresh();
    else
        requestForTicketCode();
}

void OVPayTicketMoneyVC::configRemindeLabel() {
    const QString party = payMoneyType == 0 ? u"支付宝"_s : u"微信"_s;
    // The deposit is shown with two decimals, e.g. a price of 50 reads 押金¥50.00.
    const double price = platform::doubleValue(QJsonValue(ticket_price));
    remindLabel->setText(u"正在使用%1收款:押金¥%2"_s.arg(party, QString::number(price, 'f', 2)));
}

void OVPayTicketMoneyVC::didChangePayType(platform::SegmentedControl *control) {
    payMoneyType = control->selectedSegmentIndex() == 0 ? 0 : 1;
    payTypeImageView->setImage(payPartyLogo(payMoneyType));
    configRemindeLabel();
    requestForTicketCode();
}

void OVPayTicketMoneyVC::requestForTicketCode() {
    // Clearing the id takes a new poll series. The empty id is not added to allOrderIds, so
    // earlier orders are still polled.
    setOderId(QString());
    hl_showActivityMessage(view(), kWaiting);
    const QVariantMap paramer{{u"fair_id"_s, fair_id},
                              {u"ticket_id"_s, ticket_id},
                              {u"pay_party"_s, payPartyText(payMoneyType)},
                              {u"channel"_s, u"1"_s}};
    requests_.own(OVBaseReq::customerReqForTicketPrepayCodeWithParamer(
        paramer, coding_.end(platform::guard(this, [this](bool success, const QString &qrCode,
                                                          const QString &orderId, const QString &message) {
            // Codes for a new order are drawn 250 across; refreshed codes are drawn 230 across.
            codeArrived(success, qrCode, orderId, message, 250);
        }))));
}

void OVPayTicketMoneyVC::requestForTicketCodeRefresh() {
    hl_showActivityMessage(view(), kWaiting);
    const QVariantMap paramer{{u"order_id"_s, oderId}, {u"pay_party"_s, payPartyText(payMoneyType)}};
    requests_.own(OVBaseReq::customerReqForTicketPrepayCodeRefreshWithParamer(
        paramer, coding_.end(platform::guard(this, [this](bool success, const QString &qrCode,
                                                          const QString &orderId, const QString &message) {
            codeArrived(success, qrCode, orderId, message, 230);
        }))));
}

void OVPayTicketMoneyVC::codeArrived(bool success, const QString &qrCode, const QString &orderId,
                                     const QString &message, double side) {
    // Paid while the code was asked for: a new code would be a second order the homeowner could pay.
    if (paid_) {
        platform::log::logger()->info("a payment code answered after the payment: it is not shown");
        hl_hideHUD(view());
        return;
    }
    // A failed code request clears the shown code and shows the server's message; the order id is
    // left as it was.
    if (!success) {
        codeFailed(message);
        return;
    }
    setOderId(orderId);
    showCode(qrCode, side);
}

void OVPayTicketMoneyVC::showCode(const QString &qrCode, double side) {
    codeImageView->setImage(OVQRScannerHelper::createQRWithString(qrCode, {side, side}));
    hl_hideHUD(view());
}

void OVPayTicketMoneyVC::codeFailed(const QString &message) {
    codeImageView->setImage({});
    hl_showError(view(), message);
}

// Every id change, empty or not, takes a new series number. The re-arm runs later on the main
// queue and only for the newest series, so several ids set in a row arm the poll once. When it
// runs, it cancels the pending scheduled calls, resets reqCount to 0 and schedules the first poll.
void OVPayTicketMoneyVC::setOderId(const QString &orderId) {
    oderId = orderId;
    // allOrderIds only grows. Each non-empty id, repeats included, is appended and kept for
    // polling and for push matching.
    if (!orderId.isEmpty()) allOrderIds.append(orderId);
    const quint64 series = ++pollSeries_;
    platform::dispatch::main(this, [this, series] {
        if (series != pollSeries_) return;  // a later order id has re-armed already
        if (paid_) return;                  // nothing more to find out
        platform::dispatch::cancelPreviousPerformRequests(this);
        reqCount = 0;
        platform::dispatch::after(kFirstPollDelay, this, [this] { requestForOrderPayState(); });
    });
}

void OVPayTicketMoneyVC::requestForOrderPayState() {
    // Stops when there is nothing to ask about, or once kLastPoll polls have gone out in this
    // series.
    if (allOrderIds.isEmpty() || reqCount >= kLastPoll) return;
    ++reqCount;
    const quint64 series = pollSeries_;
    auto finish = platform::guard(this, [this, series](bool success, const QString &, const QString &payState,
                                                       const QJsonValue &, const QString &) {
        // A success with pay state "1" ends the wait even when it comes from an older series. Any
        // other answer, failed requests included, leads on to the next poll.
        if (success && payState == "1"_L1) {
            payOrderSuccess();
            return;
        }
        // A reply of an older series: the newer one polls on its own. Paid meanwhile: polling ends.
        if (series != pollSeries_ || paid_) return;
        platform::dispatch::after(reqCount < kLastQuickPoll ? 5 : 10, this,
                                  [this] { requestForOrderPayState(); });
    });
    // The request starts off the main thread; the screen takes it over on the main thread.
    auto own = platform::guard(this, [this](const OVBaseReq::Task &task) { requests_.own(task); });
    // The id list is copied, so ids added while the request is being built are left for the next
    // poll.
    const QStringList ids = allOrderIds;
    platform::dispatch::global([ids, finish = std::move(finish), own]() mutable {
        OVBaseReq::Task task = OVBaseReq::customerReqForOrderPayStateWithOrder_ids(ids, std::move(finish));
        platform::dispatch::mainQueue([own, task]() mutable { own(task); });
    });
}

void OVPayTicketMoneyVC::payOrderIdPushed(const QString &orderId) {
    // Whole ids: the order "123" is not paid by a push for "23".
    if (!orderId.isEmpty() && allOrderIds.contains(orderId)) payOrderSuccess();
}

void OVPayTicketMoneyVC::payOrderSuccess() {
    // paid_ is set first so that answers still in flight for codes, settlement or polls all see
    // the payment.
    paid_ = true;
    // A paid order is not cancelled: the question goes, unanswered.
    closeCancelPrompt();
    // The alert's 确定 returns to the navigation root, provided the screen still has a navigation
    // controller.
    auto present = platform::guard(this, [this] {
        CKAlertViewController *alert =
            CKAlertViewController::alertControllerWithTitle(u"支付提示"_s, u"支付成功！"_s);
        alert->addAction(
            CKAlertAction::actionWithTitle(u"确定"_s, platform::guard(this, [this](CKAlertAction *) {
                                               if (navigationController())
                                                   navigationController()->popToRootViewController(true);
                                           })));
        hl_presentIfOnTop(this, alert, false);
    });
    // Whatever this screen presents is dismissed first, and the alert follows once that dismissal
    // completes.
    if (presentedViewController())
        dismissViewController(false, std::move(present));
    else
        present();
}

void OVPayTicketMoneyVC::payAliBtnClick() {
    didAgreePayAli();
}

void OVPayTicketMoneyVC::didAgreePayAli() {
    // Nothing happens when settling_ will not begin; the settlement answer passes through
    // settling_.end.
    if (!settling_.begin()) return;
    hl_showActivityMessage(view(), kWaiting);
    // cancelTicket raises cancelsConfirmed_. A count different from this snapshot therefore means
    // a cancel was confirmed while settlement was out.
    const quint64 cancelsBefore = cancelsConfirmed_;
    requests_.own(OVBaseReq::customerReqForTicketSettlementWithFair_id(
        fair_id, ticket_id,
        settling_.end(platform::guard(
            this, [this, cancelsBefore](bool success, const QString &aliParam, const QString &orderId,
                                        const QString &, const QString &message) {
                // Paid since, or the person has said to cancel this order since: the payment app must not
                // open for it, whichever answer comes first, and its order is not polled.
                if (paid_ || cancelsConfirmed_ != cancelsBefore) {
                    const char *since = paid_ ? "the payment" : "the cancel was confirmed";
                    platform::log::logger()->info("{} answered after {}: nothing goes to the payment app",
                                                  OVReqMethod::kSuperSettlement, since);
                    hl_hideHUD(view());
                    return;
                }
                // A failure shows the message and sets no order id, so nothing new gets polled.
                if (!success) {
                    hl_showError(view(), message);
                    return;
                }
                hl_hideHUD(view());
                // The settlement order joins the polled ids before the payment app opens. The
                // result hook is replaced before the hand-off, so the app's answer comes back to
                // this screen.
                setOderId(orderId);
                OVPayHelper::sharedInstance().payHelperBlock =
                    platform::guard(this, [this](const QVariantMap &result) { payResultArrived(result); });
                OVPayHelper::sharedInstance().aliPayHelperRequestWithAli_sign(aliParam);
            }))));
}

void OVPayTicketMoneyVC::payResultArrived(const QVariantMap &result) {
    const QString memo = result.value(u"memo"_s).toString();
    const QString resultText = result.value(u"result"_s).toString();
    const QString resultStatus = result.value(u"resultStatus"_s).toString();
    // Some result text with no memo counts only as a hint, and confirmPaidOnce asks the server.
    // Otherwise an empty memo or a status of "6002" shows 付款失败. A non-empty memo with any other
    // status is shown as the error text itself.
    if (memo.isEmpty() && !resultText.isEmpty()) {
        confirmPaidOnce();
        return;
    }
    const bool plainFailure = memo.isEmpty() || resultStatus == "6002"_L1;
    hl_showError(view(), plainFailure ? u"付款失败"_s : memo);
}

// The payment app's word is not proof of payment: the server's pay state decides. This poll is
// outside the counted series and schedules nothing.
void OVPayTicketMoneyVC::confirmPaidOnce() {
    if (allOrderIds.isEmpty()) return;
    requests_.own(OVBaseReq::customerReqForOrderPayStateWithOrder_ids(
        allOrderIds, platform::guard(this, [this](bool success, const QString &, const QString &payState,
                                                  const QJsonValue &, const QString &) {
            if (success && payState == "1"_L1) payOrderSuccess();
        })));
}

void OVPayTicketMoneyVC::cancelHandle() {
    // Only button index 1 cancels. closeCancelPrompt dismisses with index 0, so even a dismissal
    // that reaches this callback cancels nothing.
    auto *alert = new OVAlertView(u"提示"_s, u"是否取消此订单？"_s,
                                  platform::guard(this,
                                                  [this](OVAlertView *, bool, qint64 buttonIndex) {
                                                      if (buttonIndex == 1) cancelTicket();
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    cancelPrompt_ = alert;
    alert->show();
}

void OVPayTicketMoneyVC::closeCancelPrompt() {
    if (cancelPrompt_) cancelPrompt_->dismissWithClickedButtonIndex(0, false);
}

void OVPayTicketMoneyVC::cancelTicket() {
    // Nothing happens when cancelling_ will not begin. The count is raised before the request goes
    // out, so any settlement answer arriving from now on skips the payment app.
    if (!cancelling_.begin()) return;
    ++cancelsConfirmed_;
    // The wait message goes on the key window rather than the screen. The pointer lets the answer
    // take it down even after the screen is gone.
    QPointer<platform::ProgressHUD> waiting;
    if (platform::Window *keyWindow = platform::Window::keyWindow())
        waiting = hl_showActivityMessage(keyWindow, u"正在取消订单"_s);
    // Neither bound to the screen nor ended with it: a payment may end the screen while the cancel is out,
    // and the message on the window must still come down, or the app would take no more taps.
    OVBaseReq::customerReqForCancelTicketWithTicket_no(
        ticket_num, cancelling_.end([self = QPointer(this), waiting](bool success, const QString &message) {
            if (!self) {
                if (waiting) waiting->hideAnimated(true);
                return;
            }
            platform::Window *window = platform::Window::keyWindow();
            // A failure shows the message on the current key window and leaves the screen where it
            // is.
            if (!success) {
                if (window) hl_showError(window, message);
                return;
            }
            if (window) hl_hideHUD(window);
            // Paid meanwhile: its notice is over the screen and leads back to the root.
            if (!hl_isOnTop(self)) return;
            self->navigationController()->popViewController(true);
        }));
}
