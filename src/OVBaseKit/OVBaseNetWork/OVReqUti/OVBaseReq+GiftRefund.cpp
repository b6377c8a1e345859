/*
 * Implements the gift-handout and ticket-refund requests of OVBaseReq as thin public wrappers over
 * four local helpers. Each homeowner and seller pair differs only in the server method it names.
 * The parameters chain from one call to the next. The SMS code request takes a phone, the gift
 * list takes a gift code with the SMS code, and a grant or IOU change takes the chosen prize ids
 * with the same gift code. The refund calls build their params with methodThenCaller and hand back
 * the whole reply instead of parsing it.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

namespace {

// The SMS code the server texted to the homeowner's phone, which the gift scanner fills in itself.
OVBaseReq::Task requestSmsCode(const QString &method, const QString &phone,
                               OVBaseReq::TextFinish finishRequest) {
    // The code is read as text from data.code; failures go through failureOf.
    return OVReqCall::postLogged(
        OVReqParams::own(method).set(u"send_phone"_s, phone),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "code"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

// The gifts come as data itself, the array of gift objects; one page of 100 is all that is ever asked for.
OVBaseReq::Task requestGifts(const QString &method, const QString &code, const QString &smsCode,
                             OVBaseReq::ListFinish<OVGiftItem> finishRequest) {
    // current and rowCount go out as strings.
    return OVReqCall::postLogged(
        OVReqParams::own(method)
            .set(u"gift_code"_s, code)
            .set(u"sms_code"_s, smsCode)
            .set(u"current"_s, u"1"_s)
            .set(u"rowCount"_s, u"100"_s),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The reply's data itself is mapped into gift items.
            finishRequest(true, platform::mapArray<OVGiftItem>(OVReqCall::data(reply)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task grantGifts(const QString &method, const QString &prizeIds, const QString &code,
                           OVBaseReq::FinishBlock finishRequest) {
    // The prize ids travel as one string in prizes_id_str. The grant, the seller grant and the IOU
    // change all share this helper.
    return OVReqCall::postForFlag(
        OVReqParams::own(method).set(u"prizes_id_str"_s, prizeIds).set(u"gift_code"_s, code),
        std::move(finishRequest));
}

// The refund calls build nothing: the caller reads the members it needs from the whole reply.
OVBaseReq::Task requestRefund(const QString &method, const QVariantMap &paramer,
                              OVBaseReq::ReplyFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::methodThenCaller(method, paramer),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The finish gets the whole reply object, not its data. On failure it gets an empty
            // object.
            finishRequest(true, message, reply);
        },
        [finishRequest](int, const QJsonObject &, const QString &message) {
            finishRequest(false, message, {});
        });
}

}  // namespace

// The homeowner and seller variants below differ only in the OVReqMethod constant they pass.
OVBaseReq::Task OVBaseReq::appGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest) {
    return requestSmsCode(OVReqMethod::kAppGiftCode, phone, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::appSaleGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest) {
    return requestSmsCode(OVReqMethod::kAppSellerGiftCode, phone, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::userGiftsReqForCode(const QString &code, const QString &smsCode,
                                               ListFinish<OVGiftItem> finishRequest) {
    return requestGifts(OVReqMethod::kGetUserGifts, code, smsCode, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::userSaleGiftsReqForCode(const QString &code, const QString &smsCode,
                                                   ListFinish<OVGiftItem> finishRequest) {
    return requestGifts(OVReqMethod::kGetSellerUserGifts, code, smsCode, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::grantGiftsReqPrizeIds(const QString &prizeIds, const QString &code,
                                                 FinishBlock finishRequest) {
    return grantGifts(OVReqMethod::kGrantGifts, prizeIds, code, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::grantSaleGiftsReqPrizeIds(const QString &prizeIds, const QString &code,
                                                     FinishBlock finishRequest) {
    return grantGifts(OVReqMethod::kGrantSellerGifts, prizeIds, code, std::move(finishRequest));
}

// The IOU change uses the same parameters as a grant, under its own method.
OVBaseReq::Task OVBaseReq::grantGiftsChangedIOUReqPrizeIds(const QString &prizeIds, const QString &code,
                                                           FinishBlock finishRequest) {
    return grantGifts(OVReqMethod::kGiftChangeIou, prizeIds, code, std::move(finishRequest));
}

// The caller's map is passed through unchanged; the caller reads what it needs from the returned
// reply.
OVBaseReq::Task OVBaseReq::ticketRefundWithParamer(const QVariantMap &paramer, ReplyFinish finishRequest) {
    return requestRefund(OVReqMethod::kTicketRefund, paramer, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::ticketRefundListWithParamer(const QVariantMap &paramer,
                                                       ReplyFinish finishRequest) {
    return requestRefund(OVReqMethod::kTicketRefundList, paramer, std::move(finishRequest));
}
