// The welfare routes: a "welfare:" code is looked up; a coupon or gift voucher is verified on the hub's
// confirmation, a cash-back voucher on the welfare folder's own form.
#include "tickets/HLBarScanController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/NavigationController.h"
#include "tickets/HLWelfareFormFactory.h"
#include "uikit/HLControllerHelper.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using namespace Qt::StringLiterals;

namespace {

// The values compared with welfareItem.type: coupon and gift vouchers go to the confirmation,
// cash-back to the form, and any other value is refused.
constexpr quint64 kCouponVoucher = 1;
constexpr quint64 kCashBackVoucher = 2;
constexpr quint64 kGiftVoucher = 3;

}  // namespace

void HLBarScanController::welfareCheck(const QString &code) {
    hl_showActivityMessage(view(), u"获取信息中"_s);
    requests_.own(OVBaseReq::getUserWelfareReqForCode(
        code, platform::guard(this, [this](bool success, const std::optional<HLWelfareItem> &voucher,
                                           const QString &message) {
            // removeTurnCashTipView is used here only for its re-arm, since a welfare scan opens
            // no balance panel.
            auto rearm = platform::guard(this, [this] { removeTurnCashTipView(); });
            if (!success) {
                hl_showError(view(), message, rearm);
                return;
            }
            hl_hideHUD(view());
            // The voucher is copied into welfareItem, which both the confirmation alerts and the
            // welfare form read. On the confirmation and form paths the scanner stays held.
            welfareItem = *voucher;
            switch (welfareItem.type) {
                case kCouponVoucher:
                case kGiftVoucher:
                    showWelfareConfirmation();
                    return;
                case kCashBackVoucher:
                    openWelfareForm();
                    return;
                default:
                    hl_showError(view(), u"福利类型不支持"_s, rearm);
                    return;
            }
        })));
}

// Re-armed when the scanner shows again.
void HLBarScanController::openWelfareForm() {
    // With no navigation stack, or when the factory makes no form, nothing opens and the scanner
    // stays held.
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    if (platform::ViewController *form = HLWelfareFormFactory::makeForm(welfareItem))
        stack->pushViewController(form, true);
}

void HLBarScanController::showWelfareConfirmation() {
    // A new voucher may be verified once, whatever became of the last one.
    verifying_.cancel();
    auto cancel = [this] { clickWelfareCancelBtn(); };
    auto confirm = [this] { clickWelfareConfirmBtn(); };
    // Only a gift voucher gets the gift alert; a coupon, and any other type, gets the coupon
    // alert.
    platform::CustomAlertController *alert =
        welfareItem.type == kGiftVoucher
            ? OVAlertFactory::factoryWelfareGiftConfirmAlert(welfareItem, this, cancel, confirm)
            : OVAlertFactory::factoryWelfareCouponConfirmAlert(welfareItem, this, cancel, confirm);
    // Automatic presentation styling is switched off so the custom style set on the next line is
    // the one used.
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    presentViewController(alert, true);
}

void HLBarScanController::clickWelfareCancelBtn() {
    // With nothing presented it returns without re-arming; otherwise the scanner is re-armed after
    // the alert is dismissed.
    if (!presentedViewController()) return;
    dismissViewController(true, platform::guard(this, [this] { removeTurnCashTipView(); }));
}

void HLBarScanController::clickWelfareConfirmBtn() {
    // begin() fails while a verification is in flight or after one succeeded, so repeated taps
    // send one request.
    if (!verifying_.begin()) return;
    platform::ViewController *shown = HLControllerHelper::getTopDisplayCtl();
    // The HUD goes on the topmost shown controller's view, normally the alert, and falls back to
    // the scanner's own view; the QPointer lets the reply be dropped if that view is gone.
    QPointer<platform::View> hudView = shown ? shown->view() : view();
    hl_showActivityMessage(hudView, u"核销中"_s);
    requests_.own(OVBaseReq::welfareVerificationWithParamer(
        {{u"u_welfare_id"_s, welfareItem.welfare_id}, {u"seller_id"_s, welfareItem.seller_id}},
        verifying_.end(platform::guard(this, [this, hudView](bool success, const QString &message) {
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
