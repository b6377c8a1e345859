/*
 * Wraps the welfare voucher server methods: fetching a voucher by its scanned code, verifying one,
 * and three paged lists. Every call posts through OVReqCall::postLogged, and failures are routed
 * through OVReqCall::failureOf. The list calls share requestList, which takes a selector that
 * picks the array out of the reply: wholeData for data itself or listOfData for data.list. Each
 * element of that array is then mapped to the list's record type.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"

using namespace Qt::StringLiterals;

namespace {

// A list call: the rows are the array that `rows` picks out of the reply; anything but an array gives none.
template <typename Record>
OVBaseReq::Task requestList(const QString &method, const QVariantMap &paramer,
                            std::function<QJsonValue(const QJsonObject &reply)> rows,
                            OVBaseReq::ListFinish<Record> finishRequest) {
    // The selector runs only inside the success handler once the reply arrives, so a failed call
    // never invokes it.
    return OVReqCall::postLogged(
        OVReqParams::methodThenCaller(method, paramer),
        [finishRequest, rows](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::mapArray<Record>(rows(reply)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

QJsonValue wholeData(const QJsonObject &reply) {
    return OVReqCall::data(reply);
}

QJsonValue listOfData(const QJsonObject &reply) {
    return OVReqCall::data(reply, "list"_L1);
}

}  // namespace

OVBaseReq::Task OVBaseReq::getUserWelfareReqForCode(const QString &code, WelfareFinish finishRequest) {
    // On success the mapped item converts into a present optional, so even an empty voucher
    // arrives as present.
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kGetUserWelfare).set(u"code_info"_s, code),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // A "data" that is no object maps to an empty voucher, whose type no route takes.
            finishRequest(true, platform::map<HLWelfareItem>(OVReqCall::data(reply).toObject()), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::welfareVerificationWithParamer(const QVariantMap &paramer,
                                                          FinishBlock finishRequest) {
    // The reply body is ignored; the caller gets only the success flag and the server's message.
    return OVReqCall::postLogged(
        OVReqParams::methodThenCaller(OVReqMethod::kWelfareVerification, paramer),
        [finishRequest](const QJsonObject &, const QString &message) { finishRequest(true, message); },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::welfareVerificationListWithParamer(
    const QVariantMap &paramer, ListFinish<HLWelfareCheckRecordItem> finishRequest) {
    return requestList<HLWelfareCheckRecordItem>(QString::fromLatin1(OVReqMethod::kGetVerificationList),
                                                 paramer, listOfData, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::welfareFairListWithParamer(const QVariantMap &paramer,
                                                      ListFinish<HLWelfareCheckActivityItem> finishRequest) {
    // Unlike the other two lists, this one takes data itself as the array.
    return requestList<HLWelfareCheckActivityItem>(QString::fromLatin1(OVReqMethod::kGetFairSelectList),
                                                   paramer, wholeData, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::welfareSellerListWithParamer(const QVariantMap &paramer,
                                                        ListFinish<HLWelfareCheckSellerItem> finishRequest) {
    return requestList<HLWelfareCheckSellerItem>(QString::fromLatin1(OVReqMethod::kGetSellerBrandlist),
                                                 paramer, listOfData, std::move(finishRequest));
}
