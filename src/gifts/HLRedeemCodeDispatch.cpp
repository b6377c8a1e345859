/*
 * Sorts a code by its length first, accepting only 10, 11, 12 or 18 digits, then refuses it with a
 * message or names a lookup, depending on the screen's state. In announce mode only a 10-digit
 * code, and only once the list holds orders, gets through.
 */
#include "gifts/HLRedeemCodeDispatch.h"

#include "uikit/HLRegularExpression.h"

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 kChangeTab = 2;

HLRedeemCodeDispatch say(const QString &message) {
    return {HLRedeemCodeDispatch::Action::Message, message};
}

HLRedeemCodeDispatch go(HLRedeemCodeDispatch::Action action) {
    return {action, {}};
}

}  // namespace

HLRedeemCodeDispatch HLRedeemCodeDispatch::decide(const QString &code, const State &state) {
    const qsizetype length = code.size();
    const bool knownLength = length == 10 || length == 11 || length == 12 || length == 18;
    if (!knownLength || !HLRegularExpression::detectionIsAllNumber(code))
        return say(u"请输入正确的门票/订单/礼品编码"_s);

    if (length == 11) {
        if (state.announce) return say(u"请录入礼品"_s);
        // An 11-digit code that passes as a phone number is looked up before the ticket check, so
        // it works with no ticket yet; any other 11-digit code goes to OrderLookup.
        if (HLRegularExpression::isPhoneNumber(code)) return go(Action::PhoneLookup);
        if (!state.ticketInputed) return say(u"请先录入门票编号"_s);
        if (state.listType == kChangeTab) return say(u"请录入礼品编号"_s);
        return go(Action::OrderLookup);
    }
    if (length == 12 || length == 18) {
        if (state.announce) return say(u"请录入礼品"_s);
        return go(Action::TicketLookup);
    }
    // 10 digits: a gift code.
    if (state.announce)
        return state.listOrderCount > 0 ? go(Action::GiftLookup) : say(u"请先录入订单信息"_s);
    if (!state.ticketInputed) return say(u"请先录入门票编号"_s);
    if (!state.enableGiftInput) return say(u"请先录入订单编号"_s);
    return go(Action::GiftLookup);
}
