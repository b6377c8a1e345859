/*
 * Looks up a welfare code and routes the voucher by its type. Coupon and gift vouchers get a
 * confirmation alert whose confirm button sends one verification at a time through verifying_.
 * Cash-back vouchers open a form pushed on the hub. Any other type, or a failed look-up, shows an
 * error toast and re-arms the scanner. The last voucher found is kept in welfareItem_, which the
 * alert, the form and the verification request all read.
 */
#include "tickets/ScanHubWelfare.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/CustomAlertController.h"
#include "tickets/HLWelfareFormFactory.h"
#include "tickets/ScanHubLink.h"
#include "uikit/HLControllerHelper.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using namespace Qt::StringLiterals;

namespace {

// Values of the voucher's type field that welfareCheck routes.
constexpr quint64 kCouponVoucher = 1;
constexpr quint64 kCashBackVoucher = 2;
constexpr quint64 kGiftVoucher = 3;

}  // namespace

ScanHubWelfare::ScanHubWelfare(ScanHubLink &hub) : QObject(&hub.screen()), hub_(hub) {}

void ScanHubWelfare::welfareCheck(const QString &code) {
    hl_showActivityMessage(hub_.view(), u"获取信息中"_s);
    requests_.own(OVBaseReq::getUserWelfareReqForCode(
        code, platform::guard(this, [this](bool success, const std::optional<HLWelfareItem> &voucher,
                                           const QString &message) {
            auto rearm = platform::guard(this, [this] { hub_.rearmScanner(); });
            if (!success) {
                hl_showError(hub_.view(), message, rearm);
                return;
            }
            hl_hideHUD(hub_.view());
            welfareItem_ = *voucher;
            // Types outside the three constants fall to the default branch and are refused.
            switch (welfareItem_.type) {
                case kCouponVoucher:
                case kGiftVoucher:
                    showWelfareConfirmation();
                    return;
                case kCashBackVoucher:
                    openWelfareForm();
                    return;
                default:
                    hl_showError(hub_.view(), u"福利类型不支持"_s, rearm);
                    return;
            }
        })));
}

// Re-armed when the scanner shows again.
void ScanHubWelfare::openWelfareForm() {
    // When the factory returns no form, nothing is pushed and nothing here re-arms the scanner.
    if (platform::ViewController *form = HLWelfareFormFactory::makeForm(welfareItem_))
        hl_pushIfOnTop(&hub_.screen(), form);
}

void ScanHubWelfare::showWelfareConfirmation() {
    // A new voucher may be verified once, whatever became of the last one.
    verifying_.cancel();
    auto cancel = [this] { clickWelfareCancelBtn(); };
    auto confirm = [this] { clickWelfareConfirmBtn(); };
    platform::CustomAlertController *alert =
        welfareItem_.type == kGiftVoucher
            ? OVAlertFactory::factoryWelfareGiftConfirmAlert(welfareItem_, this, cancel, confirm)
            : OVAlertFactory::factoryWelfareCouponConfirmAlert(welfareItem_, this, cancel, confirm);
    // The automatic presentation style is turned off first, so the custom style set next is kept.
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    hl_presentIfOnTop(&hub_.screen(), alert);
}

void ScanHubWelfare::clickWelfareCancelBtn() {
    // With nothing presented, the tap does nothing, not even re-arming the scanner.
    if (!hub_.screen().presentedViewController()) return;
    hub_.screen().dismissViewController(true, platform::guard(this, [this] { hub_.rearmScanner(); }));
}

void ScanHubWelfare::clickWelfareConfirmBtn() {
    if (!verifying_.begin()) return;
    // The alert is presented over the hub, so the HUD goes on the top screen to stay visible; the
    // hub's own view is used only when there is none.
    platform::ViewController *shown = HLControllerHelper::getTopDisplayCtl();
    QPointer<platform::View> hudView = shown ? shown->view() : hub_.view();
    hl_showActivityMessage(hudView, u"核销中"_s);
    requests_.own(OVBaseReq::welfareVerificationWithParamer(
        {{u"u_welfare_id"_s, welfareItem_.welfare_id}, {u"seller_id"_s, welfareItem_.seller_id}},
        verifying_.end(platform::guard(this, [this, hudView](bool success, const QString &message) {
            // When the HUD's view is gone, the result is dropped and verifying_ stays as end left
            // it.
            if (!hudView) return;
            if (!success) {
                // The confirmation stays for another try or its "取消".
                hl_showError(hudView, message);
                return;
            }
            // The voucher is used: the confirmation verifies nothing more while its toast runs.
            verifying_.begin();
            hl_showSuccess(hudView, u"核销成功"_s,
                           platform::guard(this, [this] { clickWelfareCancelBtn(); }));
        }))));
}
