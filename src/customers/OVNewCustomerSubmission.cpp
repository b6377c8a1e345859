/*
 * Runs the new-customer form's "完成" sequence for the form screen, and reads the form only through
 * the Form callbacks. doneHandle checks the rows, copies the phone, the ticket kind and the ticket
 * parameters into entry_, and starts the SubmitGuard. verifyUserInfo looks up the member by phone
 * and shows a confirmation alert; confirming calls addTicket, which creates the ticket, and then
 * didAddTicket decides where the screen goes. Each way out calls endSubmission, so busy() holds
 * only while a step is pending. Every callback is guarded on this object, which is a child of the
 * form screen.
 */
#include "customers/OVNewCustomerSubmission.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"

#include <utility>

using namespace Qt::StringLiterals;

// The base class is built before the members, so form.screen is read for the parent before form is
// moved into form_.
OVNewCustomerSubmission::OVNewCustomerSubmission(Form form) : QObject(form.screen), form_(std::move(form)) {}

void OVNewCustomerSubmission::doneHandle() {
    if (submitting_.busy()) return;
    view()->endEditing(true);
    // The first failing check's text is shown and the guard is not started, so the next tap checks
    // again.
    if (const QString missing = form_.missingEntry(); !missing.isEmpty()) {
        hl_showError(view(), missing);
        return;
    }
    submitting_.begin();
    // Copying the rows now means that edits made while the alert is up do not change what is sent.
    entry_ = {form_.phone(), form_.isElectronic(), form_.ticketParameters()};
    verifyUserInfo();
}

void OVNewCustomerSubmission::verifyUserInfo() {
    const QString phone = entry_.phone;
    requests_.own(OVBaseReq::getMemberForPhoneNumber(
        phone, platform::guard(this, [this, phone](bool success, int, int state, const QString &message) {
            // A failed lookup ends the sequence, so "完成" works again.
            if (!success) {
                hl_showError(view(), message);
                endSubmission();
                return;
            }
            // A nonzero member state asks whether to go on despite the suspicion. Otherwise the
            // wording depends on whether the ticket is electronic.
            if (state != 0)
                showConfirmAlert(u"该业主疑似为：商家/礼品团/学习\n继续添加"_s, u"继续添加"_s);
            else if (entry_.electronic)
                showConfirmAlert(u"请再次确认该【%1】与业主的手机号是否一致"_s.arg(phone), u"确认"_s);
            else
                showConfirmAlert(u"请再次确认该【家博会门票】与业主手里的是否一致"_s, u"确认"_s);
        })));
}

void OVNewCustomerSubmission::showConfirmAlert(const QString &message, const QString &confirmTitle) {
    auto *alert = new platform::AlertController(u"提示"_s, message, platform::AlertController::Style::Alert);
    alert->addAction({.title = confirmTitle, .handler = platform::guard(this, [this] { addTicket(); })});
    alert->addAction({.title = u"取消"_s,
                      .style = platform::AlertAction::Style::Cancel,
                      .handler = platform::guard(this, [this] { endSubmission(); })});
    // Nothing to confirm over a screen opened since "完成": the road ends there.
    if (!hl_presentIfOnTop(form_.screen, alert)) endSubmission();
}

void OVNewCustomerSubmission::addTicket() {
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    // There are no parameters when the gift switch is on without a gift; the sequence then ends
    // with an error and no request is sent.
    const std::optional<QVariantMap> params = entry_.ticketParameters;
    if (!params) {
        hl_showError(view(), u"请选择赠送礼品"_s);
        endSubmission();
        return;
    }
    requests_.own(OVBaseReq::customerReqForTicketAddWithParamer(
        *params,
        platform::guard(this, [this, params](bool success, const QJsonObject &data, const QString &message) {
            // The guard is released as soon as the reply arrives, before any error or navigation.
            endSubmission();
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            hl_hideHUD(view());
            didAddTicket(*params, data);
        })));
}

void OVNewCustomerSubmission::didAddTicket(const QVariantMap &params, const QJsonObject &data) {
    const QString payState = params.value(u"pay_state"_s).toString();
    // A pay_state of "1" or "3" goes back one screen without reading the reply.
    if (payState == "1"_L1 || payState == "3"_L1) {
        if (platform::NavigationController *stack = form_.screen->navigationController())
            stack->popViewController(true);
        return;
    }
    const QString price = platform::textValue(data.value("ticket_price"_L1));
    // A ticket_price reading below 1, e.g. "0", shows a success alert whose button pops to the
    // root screen.
    if (platform::integerValue(price) < 1) {
        auto *alert = new OVAlertView(
            u"新增外推票成功！"_s, QString(),
            platform::guard(this,
                            [this](OVAlertView *, bool, qint64) {
                                if (platform::NavigationController *nav = form_.screen->navigationController())
                                    nav->popToRootViewController(true);
                            }),
            u"确定"_s, {});
        alert->show();
        return;
    }
    // Every field of the deposit screen comes from the creation reply, except the price, which was
    // already read above.
    auto *deposit = new OVPayTicketMoneyVC;
    deposit->ticket_id = platform::textValue(data.value("super_id"_L1));
    deposit->fair_id = platform::textValue(data.value("fair_id"_L1));
    deposit->ticket_price = price;
    deposit->ticket_num = platform::textValue(data.value("ticket_num"_L1));
    // The order exists now: its deposit screen comes whatever is open over the form.
    hl_pushClosingOverlays(form_.screen, deposit);
}

platform::View *OVNewCustomerSubmission::view() const {
    return form_.screen->view();
}

void OVNewCustomerSubmission::endSubmission() {
    submitting_.cancel();
}
