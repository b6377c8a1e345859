// "完成": the row checks, the member check with its confirmation, and the creation of the ticket.
#include "customers/OVNewCustomerVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <utility>

using namespace Qt::StringLiterals;

void OVNewCustomerVC::doneHandle() {
    // One road at a time: a second tap while the check, the alert or the creation is under way is ignored.
    if (submitting_.busy()) return;
    view()->endEditing(true);
    // A null text and an empty text both count as empty.
    const auto empty = [](const Row &row) { return row->text.isEmpty(); };
    // The checks run in this order and only the first failure is shown. For example, with no fair
    // and no name only 请选择活动名称 appears. A ticket number is required only when the ticket is not
    // electronic.
    const std::pair<bool, QString> checks[] = {
        {ovTicketListItem->activityItem.mId.isEmpty(), u"请选择活动名称"_s},
        {!isElectronic() && empty(ovTicketItem), u"请输入票号"_s},
        {empty(ovNameItem), u"请输入姓名"_s},
        {empty(ovPhoneItem), u"请输入手机号"_s},
        {empty(ovLocItem), u"请输入地址"_s},
        {empty(ovTicketTypeItem), u"请选择票的属性"_s},
        {empty(ovAgeItem), u"请选择业主年龄"_s},
        {empty(ovStarItem), u"请选择业主星级"_s},
        {empty(ovProcessItem), u"请选择业主装修进度"_s},
    };
    for (const auto &[fails, text] : checks) {
        if (!fails) continue;
        hl_showError(view(), text);
        return;
    }
    // The guard starts only after every check passes.
    submitting_.begin();
    verifyUserInfo();
}

void OVNewCustomerVC::verifyUserInfo() {
    // The phone is captured for the callback, so the alert quotes the number that was checked.
    const QString phone = ovPhoneItem->text;
    requests_.own(OVBaseReq::getMemberForPhoneNumber(
        phone, platform::guard(this, [this, phone](bool success, int, int state, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                endSubmission();
                return;
            }
            if (state != 0)
                showConfirmAlert(u"该业主疑似为：商家/礼品团/学习\n继续添加"_s, u"继续添加"_s);
            else if (isElectronic())
                showConfirmAlert(u"请再次确认该【%1】与业主的手机号是否一致"_s.arg(phone), u"确认"_s);
            else
                showConfirmAlert(u"请再次确认该【家博会门票】与业主手里的是否一致"_s, u"确认"_s);
        })));
}

void OVNewCustomerVC::showConfirmAlert(const QString &message, const QString &confirmTitle) {
    auto *alert = new platform::AlertController(u"提示"_s, message, platform::AlertController::Style::Alert);
    alert->addAction({.title = confirmTitle, .handler = platform::guard(this, [this] { addTicket(); })});
    alert->addAction({.title = u"取消"_s,
                      .style = platform::AlertAction::Style::Cancel,
                      .handler = platform::guard(this, [this] { endSubmission(); })});
    // Until one of the alert's buttons is tapped, the guard stays busy.
    presentViewController(alert, true);
}

// Builds the creation request from the rows. Keys with null values are left out, and nullopt means
// the gift switch is on without a gift id.
std::optional<QVariantMap> OVNewCustomerVC::ticketParameters() const {
    QVariantMap params;
    const auto put = [&params](const QString &key, const QString &value) {
        // The test is isNull, not isEmpty, so an empty but non-null text is still sent as an empty
        // value.
        if (!value.isNull()) params.insert(key, value);
    };
    const auto putKey = [&put](const QString &key, const Row &row) {
        // Config rows send the chosen item's key, not the text shown in the row.
        if (row->valueItem) put(key, row->valueItem->key);
    };
    put(u"fair_id"_s, ovTicketListItem->activityItem.mId);
    if (!ovTicketItem->text.isEmpty()) put(u"ticket_no"_s, ovTicketItem->text);
    put(u"owner_name"_s, ovNameItem->text);
    put(u"owner_phone"_s, ovPhoneItem->text);
    put(u"ticket_address"_s, ovLocItem->text);
    // Once the note has been edited, it is sent even when cleared; an empty string replaces a null
    // text so that put keeps it.
    if (noteEdited_) put(u"ticket_note"_s, ovMarkItem->text.isNull() ? u""_s : ovMarkItem->text);
    if (ovPayTypeItem->payTypeItem) put(u"pay_state"_s, ovPayTypeItem->payTypeItem->mId);
    if (selectedChannelItem) {
        put(u"channel_type"_s, selectedChannelItem->typeId);
        put(u"channel_code"_s, selectedChannelItem->channelCode);
    }
    putKey(u"pro_state"_s, ovProcessItem);
    putKey(u"ticket_source"_s, ovTicketTypeItem);
    putKey(u"owner_type"_s, ovStarItem);
    putKey(u"age"_s, ovAgeItem);
    // paper is always sent: "2" for an electronic ticket, "1" otherwise.
    params.insert(u"paper"_s, isElectronic() ? u"2"_s : u"1"_s);
    if (isGiftOn_) {
        const QString giftId = ovGiftItem->giftItem ? ovGiftItem->giftItem->mId : QString();
        // A missing or empty gift id drops the whole request.
        if (giftId.isEmpty()) return std::nullopt;
        params.insert(u"channel_activity_id"_s, giftId);
    }
    return params;
}

void OVNewCustomerVC::addTicket() {
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    // The parameters are built when the user confirms, so whatever the rows hold at that moment is
    // what gets sent.
    const std::optional<QVariantMap> params = ticketParameters();
    if (!params) {
        hl_showError(view(), u"请选择赠送礼品"_s);
        endSubmission();
        return;
    }
    requests_.own(OVBaseReq::customerReqForTicketAddWithParamer(
        *params,
        platform::guard(this, [this, params](bool success, const QJsonObject &data, const QString &message) {
            // The guard is released on any reply, before the error is shown or the screen moves.
            endSubmission();
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            hl_hideHUD(view());
            didAddTicket(*params, data);
        })));
}

void OVNewCustomerVC::didAddTicket(const QVariantMap &params, const QJsonObject &data) {
    platform::NavigationController *stack = navigationController();
    const QString payState = params.value(u"pay_state"_s).toString();
    // A pay_state of "1" or "3" goes back one screen and ignores the reply.
    if (payState == "1"_L1 || payState == "3"_L1) {
        if (stack) stack->popViewController(true);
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
                                if (platform::NavigationController *nav = navigationController())
                                    nav->popToRootViewController(true);
                            }),
            u"确定"_s, {});
        alert->show();
        return;
    }
    // Without a navigation stack the deposit screen is not opened.
    if (!stack) return;
    auto *deposit = new OVPayTicketMoneyVC;
    deposit->ticket_id = platform::textValue(data.value("super_id"_L1));
    deposit->fair_id = platform::textValue(data.value("fair_id"_L1));
    deposit->ticket_price = price;
    deposit->ticket_num = platform::textValue(data.value("ticket_num"_L1));
    stack->pushViewController(deposit, true);
}

void OVNewCustomerVC::endSubmission() {
    submitting_.cancel();
}
