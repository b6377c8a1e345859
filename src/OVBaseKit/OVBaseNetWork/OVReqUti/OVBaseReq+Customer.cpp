/*
 * Implements the homeowner, fair, ticket, prepayment and pay-state requests of OVBaseReq. Each
 * call builds OVReqParams, posts them through OVReqCall and, on success, unpacks named members of
 * the reply's data into its typed finish callback. Most failures go through OVReqCall::failureOf.
 * Where a finish takes extra values, a local lambda fills them with fixed defaults instead: 0, -1,
 * an empty list, undefined JSON or nullopt. The anonymous helpers share the prepay pair's body and
 * reshape pay-state and progress data before it reaches the caller. Every call returns the Task
 * that the OVReqCall function returns.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"
#include "platform/foundation/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Shared by the prepay and refresh-QR calls, which differ only in the method. qr_code and order_id
// are both read as text from the reply's data.
OVBaseReq::Task requestPrepayCode(const QString &method, const QVariantMap &paramer,
                                  OVBaseReq::PrepayCodeFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, method),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "qr_code"_L1)),
                          platform::textValue(OVReqCall::data(reply, "order_id"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

// Walks the orders in the server's order and stops at the first paid one ("1"); otherwise the last
// order's values remain.
void readPayState(const QJsonValue &orders, QString &orderId, QString &payState, QJsonValue &payTime) {
    // For example, orders with oid/pay_state a/"0", b/"1", c/"0" stop at b, giving orderId "b" and
    // payState "1". When the data is empty or no array, the loop never runs and the caller's
    // initial empty strings and undefined payTime stand.
    for (const QJsonValue &element : orders.toArray()) {
        const QJsonObject order = element.toObject();
        orderId = platform::textValue(order.value("oid"_L1));
        payState = platform::textValue(order.value("pay_state"_L1));
        // All three outputs are overwritten together, so payTime always belongs to the same order
        // as orderId.
        payTime = order.value("pay_time"_L1);
        if (payState == "1"_L1) return;
    }
}

// Each progress member (code to text) as an object of its own, sorted by the code's integer value.
OVBaseReq::OptionalList progressList(const QJsonValue &progress) {
    // Data that is no object gives an absent list, the same as the plain lists get when they are
    // not arrays.
    if (!progress.isObject()) return std::nullopt;
    const QJsonObject object = progress.toObject();
    QStringList codes = object.keys();
    // QJsonObject keys come in string order, so they are re-sorted by number. For example, keys
    // "1", "10", "2" become 1, 2, 10. The stable sort keeps string order among keys with an equal
    // integer value.
    std::stable_sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) {
        return platform::integerValue(a) < platform::integerValue(b);
    });
    QJsonArray list;
    for (const QString &code : codes) list.append(QJsonObject{{code, object.value(code)}});
    return list;
}

}  // namespace

OVBaseReq::Task OVBaseReq::cutomerReqForActivity(bool limited,
                                                 ListFinish<OVActivityListModel> listFinishRequest) {
    // Without limited, neither get_all nor limit_num is sent.
    OVReqParams params = OVReqParams::own(OVReqMethod::kGetFair);
    if (limited) params.set(u"get_all"_s, u"1"_s).set(u"limit_num"_s, u"2"_s);
    return OVReqCall::postLogged(
        params,
        [listFinishRequest](const QJsonObject &reply, const QString &message) {
            // The list here is the reply's data itself, not a member of it.
            listFinishRequest(true, OVReqRecords::filledList<OVActivityListModel>(OVReqCall::data(reply)),
                              message);
        },
        OVReqCall::failureOf(listFinishRequest));
}

OVBaseReq::Task OVBaseReq::getMemberForPhoneNumber(const QString &phone, MemberFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetMember).set(u"phone"_s, phone),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The code is always 0 on success; state comes from data.state.
            finishRequest(true, 0, platform::intValue(OVReqCall::data(reply, "state"_L1)), message);
        },
        [finishRequest](int code, const QJsonObject &, const QString &message) {
            // The server's code is passed through on failure.
            finishRequest(false, code, -1, message);
        });
}

OVBaseReq::Task OVBaseReq::customerReqForTicket_fair_infoWithTicketNum(const QString &ticketNum,
                                                                       FairInfoFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kTicketFairInfo).set(u"ticket_no"_s, ticketNum),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "fairtype_name"_L1)),
                          platform::textValue(OVReqCall::data(reply, "ico_url"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForTicketAddWithParamer(const QVariantMap &paramer,
                                                              ObjectFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::callerThenMethod(paramer, OVReqMethod::kAddSuperTicket),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // Data that is no object becomes an empty QJsonObject.
            finishRequest(true, OVReqCall::data(reply).toObject(), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForNewCustomerWithParamer(const QVariantMap &paramer,
                                                                NewCustomerFinish finishRequest) {
    // Unlike the calls around it, no method constant is passed here; the request is built from the
    // caller's map alone.
    return OVReqCall::post(
        OVReqParams::caller(paramer),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "ticket_id"_L1)),
                          platform::textValue(OVReqCall::data(reply, "fair_id"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForCancelTicketWithTicket_no(const QString &ticket_no,
                                                                   FinishBlock finishRequest) {
    // Only a flag and the message come back, through postForFlag.
    return OVReqCall::postForFlag(
        OVReqParams::own(OVReqMethod::kSuperCancelPay).set(u"ticket_no"_s, ticket_no),
        std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForTicketPrepayCodeWithParamer(const QVariantMap &paramer,
                                                                     PrepayCodeFinish finishRequest) {
    return requestPrepayCode(OVReqMethod::kOwnerPrepay, paramer, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForTicketPrepayCodeRefreshWithParamer(const QVariantMap &paramer,
                                                                            PrepayCodeFinish finishRequest) {
    return requestPrepayCode(OVReqMethod::kRefreshQrcode, paramer, std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForTicketSettlementWithFair_id(const QString &fair_id,
                                                                     const QString &super_ids,
                                                                     SettlementFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kSuperSettlement)
            .set(u"fair_id"_s, fair_id)
            .set(u"super_ids"_s, super_ids),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // All three payment values are read as text from data: ali_param, order_id and
            // ali_my_no.
            finishRequest(true, platform::textValue(OVReqCall::data(reply, "ali_param"_L1)),
                          platform::textValue(OVReqCall::data(reply, "order_id"_L1)),
                          platform::textValue(OVReqCall::data(reply, "ali_my_no"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForMyTicketListWithFair_id(const QString &fair_id,
                                                                 const QString &ticket_no, int page,
                                                                 MyTicketListFinish finishRequest) {
    OVReqParams params = OVReqParams::own(OVReqMethod::kMyTicketList).set(u"fair_id"_s, fair_id);
    // Parameters are set in this order: fair_id, then ticket_no when given, then page.
    if (!ticket_no.isEmpty()) params.set(u"ticket_no"_s, ticket_no);
    params.set(u"page"_s, page);
    return OVReqCall::post(
        params,
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::intValue(OVReqCall::data(reply, "page_total"_L1)),
                          platform::intValue(OVReqCall::data(reply, "page_size"_L1)),
                          OVReqRecords::filledList<OVCustomerModel>(OVReqCall::data(reply, "list"_L1)),
                          message);
        },
        [finishRequest](int, const QJsonObject &, const QString &message) {
            // A failure reports zero totals and an empty list.
            finishRequest(false, 0, 0, {}, message);
        });
}

OVBaseReq::Task OVBaseReq::customerReqForOrderPayStateWithOrder_ids(const QStringList &order_ids,
                                                                    PayStateFinish finishRequest) {
    // The whole id list goes as the single "order_id" parameter; how it is encoded is left to
    // OVReqParams.
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetOrderPayState).set(u"order_id"_s, order_ids),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            QString orderId, payState;
            // payTime starts undefined, so the caller can tell "no order listed" apart from an
            // order whose pay_time is JSON null.
            QJsonValue payTime(QJsonValue::Undefined);
            readPayState(OVReqCall::data(reply), orderId, payState, payTime);
            finishRequest(true, orderId, payState, payTime, message);
        },
        [finishRequest](int, const QJsonObject &, const QString &message) {
            // The finish gets false, empty ids and undefined payTime.
            finishRequest(false, {}, {}, QJsonValue(QJsonValue::Undefined), message);
        });
}

OVBaseReq::Task OVBaseReq::customerReqForGetUserInfo(const QString &contacts_id,
                                                     UserInfoFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetOwnerMainInfo).set(u"contacts_id"_s, contacts_id),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // Data that is no object fills the record from an empty object.
            finishRequest(true, OVReqRecords::filled<OVCustomerEditModel>(OVReqCall::data(reply).toObject()),
                          message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForUpdateUserInfo(const QVariantMap &paramer,
                                                        FinishBlock finishRequest) {
    // The caller's map is combined with the set-info method, and only a flag comes back.
    return OVReqCall::postForFlag(OVReqParams::callerThenMethod(paramer, OVReqMethod::kSetOwnerInfo),
                                  std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForUserInfoPublicConfigWithFinishBlock(PublicConfigFinish finishBlock) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetPubData),
        [finishBlock](const QJsonObject &reply, const QString &message) {
            // A member is kept only when it is a JSON array; an object, a string or a missing
            // member gives nullopt. progress is an object and goes through progressList instead.
            const auto list = [&reply](QLatin1StringView member) -> OVBaseReq::OptionalList {
                const QJsonValue value = OVReqCall::data(reply, member);
                return value.isArray() ? std::optional(value.toArray()) : std::nullopt;
            };
            finishBlock(true, message, list("age_group"_L1), list("house_term"_L1),
                        progressList(OVReqCall::data(reply, "progress"_L1)), list("urgent"_L1),
                        list("sex"_L1));
        },
        [finishBlock](int, const QJsonObject &, const QString &message) {
            // A failure makes all five lists absent.
            finishBlock(false, message, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        });
}

OVBaseReq::Task OVBaseReq::customerReqForCreateRecordConfig(CreateRecordConfigFinish finishRequest) {
    return OVReqCall::postLogged(
        OVReqParams::own(OVReqMethod::kGetConfigData),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The whole data value goes to HLCreateRecordConfig::fromData, which decides the
            // optional result.
            finishRequest(true, HLCreateRecordConfig::fromData(OVReqCall::data(reply)), message);
        },
        OVReqCall::failureOf(finishRequest));
}
