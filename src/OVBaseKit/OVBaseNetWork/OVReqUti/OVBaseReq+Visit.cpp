/*
 * Wraps the visit, colleague-list, winner, bus and virtual-number server methods. Most calls go
 * through requestData, which posts with OVReqCall::post and passes either the whole reply data or
 * one named member of it to the finish block, converted by the as helper. The other calls post
 * directly so they can unpack several members, pick the first text, read a flag or map the bus
 * fair list into OVFairItem records. Parameters come either from the caller's map through
 * callerThenMethod or from OVReqParams::own plus one id. The calls share no state.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

// The call-back screens build their records themselves from the reply members these calls hand over;
// only the bus fair list is mapped here.

namespace {

// Only the QJsonObject and QJsonArray specialisations below are defined, so requestData can be
// instantiated with just those two result types. A value of the other JSON kind converts to an
// empty one.
template <typename Result>
Result as(const QJsonValue &value);
template <>
QJsonObject as(const QJsonValue &value) {
    return value.toObject();
}
template <>
QJsonArray as(const QJsonValue &value) {
    return value.toArray();
}

// Hands over the reply's "data", or one member of it, as the finish block takes it.
template <typename Result>
OVBaseReq::Task requestData(const OVReqParams &params, QLatin1StringView member,
                            std::function<void(bool, const Result &, const QString &)> finishRequest) {
    return OVReqCall::post(
        params,
        [finishRequest, member](const QJsonObject &reply, const QString &message) {
            // An empty member, passed as {}, selects data itself; otherwise data.member is used,
            // so "rows" gives the array under data.rows.
            finishRequest(
                true, as<Result>(member.isEmpty() ? OVReqCall::data(reply) : OVReqCall::data(reply, member)),
                message);
        },
        OVReqCall::failureOf(finishRequest));
}

// A number or a text the screens show or dial: a number as its decimal text; null, a bool, an array or
// an object counts as absent.
QString numberOrText(const QJsonValue &value) {
    // The type check runs before textValue, so only JSON strings and numbers ever reach it.
    return value.isString() || value.isDouble() ? platform::textValue(value) : QString();
}

// Builds own-method parameters carrying just fair_id, the shape shared by the fair-scoped list
// calls and the winner call.
OVReqParams ownWithFairId(const QString &method, const QString &fairId) {
    return OVReqParams::own(method).set(u"fair_id"_s, fairId);
}

}  // namespace

OVBaseReq::Task OVBaseReq::getVisitInfoWithWithParamer(const QVariantMap &paramer, bool isOwn,
                                                       ObjectFinish finishRequest) {
    // isOwn only picks between two server methods; the parameters and the reply handling are the
    // same for both.
    const QString method = isOwn ? OVReqMethod::kGetLocker : OVReqMethod::kGetLockerNew;
    return requestData<QJsonObject>(OVReqParams::callerThenMethod(paramer, method), {},
                                    std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::addVisitResultWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest) {
    return requestData<QJsonObject>(OVReqParams::callerThenMethod(paramer, OVReqMethod::kVisitAdd), {},
                                    std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::getVisitSMSWithParamer(const QVariantMap &paramer, TextFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kGetMsgContent),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // A data that is not an array, or an empty array, yields a null text instead of
            // failing the call.
            const QJsonArray texts = OVReqCall::data(reply).toArray();
            finishRequest(true, texts.isEmpty() ? QString() : platform::textValue(texts.first()), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getBusLinesWithFairId(const QString &fairId, ArrayFinish finishRequest) {
    return requestData<QJsonArray>(ownWithFairId(OVReqMethod::kGetAllPickCar, fairId), {},
                                   std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::getOtherVisitMembersWithFairId(const QString &fairId, ArrayFinish finishRequest) {
    // This list and the next both read data.rows and differ only in the server method.
    return requestData<QJsonArray>(ownWithFairId(OVReqMethod::kGetlistOther, fairId), "rows"_L1,
                                   std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::getOwnPatchedMembersWithFairId(const QString &fairId, ArrayFinish finishRequest) {
    return requestData<QJsonArray>(ownWithFairId(OVReqMethod::kGetlistVisitUserid, fairId), "rows"_L1,
                                   std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::addPatchMemberWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest) {
    // Only data.one_visit_data reaches the finish block, as an object.
    return requestData<QJsonObject>(OVReqParams::callerThenMethod(paramer, OVReqMethod::kAddVisitUserid),
                                    "one_visit_data"_L1, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::deletePatchedMemberWithMemberId(const QString &memberId,
                                                           FlagFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kDelVisitUserid).set(u"id"_s, memberId),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // done comes from data.ret alone; success is true whatever ret holds.
            finishRequest(true, platform::boolValue(OVReqCall::data(reply, "ret"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getUnAttendCustomersWithParamer(const QVariantMap &paramer,
                                                           ArrayFinish finishRequest) {
    return requestData<QJsonArray>(OVReqParams::callerThenMethod(paramer, OVReqMethod::kGetlistNoCome),
                                   "rows"_L1, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::randomWinUserInfoWithFairId(const QString &fairId, ObjectFinish finishRequest) {
    return requestData<QJsonObject>(ownWithFairId(OVReqMethod::kFairOrderWinUserRandomNew, fairId), {},
                                    std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::setFairWinWithParamer(const QVariantMap &paramer, FinishBlock finishRequest) {
    // postForFlag takes the plain finish block directly, so no reply data is read here.
    return OVReqCall::postForFlag(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kSetFairOrderWinUserNew),
        std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::getPickCarFairListWithParamer(const QVariantMap &paramer,
                                                         ListFinish<OVFairItem> finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kPickCarFairList),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // data itself is the array, and each element is mapped to an OVFairItem.
            finishRequest(true, platform::mapArray<OVFairItem>(OVReqCall::data(reply)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getBusCustomersWithParamer(const QVariantMap &paramer,
                                                      BusCustomersFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kMypickCarOwnerList),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // rows and pick_name are read separately from data; a pick_name that is a bool, null
            // or container becomes a null bus name.
            finishRequest(true, OVReqCall::data(reply, "rows"_L1).toArray(),
                          numberOrText(OVReqCall::data(reply, "pick_name"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getCustomerVirtualNumWithParamer(const QVariantMap &paramer,
                                                            TextFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kGetPhoneVirtualNum),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, numberOrText(OVReqCall::data(reply, "virtualNum"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getVirtualNumForPhone(const QString &phone, VirtualNumFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetVirtualNum).set(u"phone"_s, phone),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // virtualNum and bindId go through numberOrText, so numeric values keep their digits
            // as text, while platform goes straight to textValue.
            finishRequest(true, numberOrText(OVReqCall::data(reply, "virtualNum"_L1)),
                          numberOrText(OVReqCall::data(reply, "bindId"_L1)),
                          platform::textValue(OVReqCall::data(reply, "platform"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

// The second argument is unnamed and never sent; only bindId is posted, and any successful reply
// reports done as true without being read.
OVBaseReq::Task OVBaseReq::unBindVirtualNumForId(const QString &bindId, const QString &,
                                                 FlagFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kDelVirtualNum).set(u"bindId"_s, bindId),
        [finishRequest](const QJsonObject &, const QString &message) { finishRequest(true, true, message); },
        OVReqCall::failureOf(finishRequest));
}
