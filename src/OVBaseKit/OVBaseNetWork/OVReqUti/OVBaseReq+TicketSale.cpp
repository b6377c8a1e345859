/*
 * Wraps the four on-site ticket sale server methods. Each one builds its parameters with
 * OVReqParams::own, posts them through OVReqCall::postLogged, and turns the reply's data into the
 * typed arguments of its finish block. On success the block always gets true and the server's
 * message. Failures go through the handler that OVReqCall::failureOf builds from the same finish
 * block. The calls share no state.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

OVBaseReq::Task OVBaseReq::ticketSaleReqForOptionsWithFair_id(const QString &fair_id,
                                                              SaleOptionsFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kSellDetail).set(u"fair_id"_s, fair_id),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // A data that is not an object becomes an empty QJsonObject, so the options are mapped
            // from nothing instead of failing the call.
            finishRequest(true, platform::map<OVTicketSaleOptions>(OVReqCall::data(reply).toObject()),
                          message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::ticketSaleReqForPaymentCode(const QString &price_id, const QString &pay_type,
                                                       const QString &user_class, TextFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kGetPaymentCode)
            .set(u"price_id"_s, price_id)
            .set(u"pay_type"_s, pay_type)
            .set(u"user_class"_s, user_class),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // Only data.code is read; every other member of data is dropped.
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "code"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::ticketSaleReqForDaysWithFair_id(const QString &fair_id,
                                                           ArrayFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kGetFairTime).set(u"fair_id"_s, fair_id),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, OVReqCall::data(reply, "time_list"_L1).toArray(), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::ticketSaleReqForRecordsWithTime(const QString &time, qint64 page, int pageLimit,
                                                           SaleRecordsFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kSellRecord)
            .set(u"page_limit"_s, pageLimit)
            .set(u"time"_s, time)
            .set(u"page"_s, page),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The records and both totals are read separately from data, so one absent member does
            // not stop the others from being passed on.
            finishRequest(true, platform::mapArray<OVTicketSaleRecordItem>(OVReqCall::data(reply, "list"_L1)),
                          platform::textValue(OVReqCall::data(reply, "online_amount"_L1)),
                          platform::textValue(OVReqCall::data(reply, "cash_amount"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}
