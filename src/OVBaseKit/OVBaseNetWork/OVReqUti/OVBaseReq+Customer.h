#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "customers/HLCreateRecordConfig.h"
#include "customers/OVActivityListModel.h"
#include "customers/OVCustomerEditModel.h"
#include "customers/OVCustomerModel.h"

#include <QJsonValue>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// Fairs, homeowners, tickets and prepayment
namespace OVBaseReq {

using MemberFinish = std::function<void(bool success, int code, int state, const QString &message)>;
using FairInfoFinish = std::function<void(bool success, const QString &fairtypeName, const QString &icoUrl,
                                          const QString &message)>;
using NewCustomerFinish =
    std::function<void(bool success, const QString &ticketId, const QString &fairId, const QString &message)>;
using PrepayCodeFinish =
    std::function<void(bool success, const QString &qrCode, const QString &orderId, const QString &message)>;
using SettlementFinish = std::function<void(bool success, const QString &aliParam, const QString &orderId,
                                            const QString &aliMyNo, const QString &message)>;
using MyTicketListFinish = std::function<void(bool success, int pageTotal, int pageSize,
                                              const QList<OVCustomerModel> &list, const QString &message)>;
using PayStateFinish = std::function<void(bool success, const QString &orderId, const QString &payState,
                                          const QJsonValue &payTime, const QString &message)>;
using UserInfoFinish = std::function<void(bool success, const std::optional<OVCustomerEditModel> &record,
                                          const QString &message)>;
// A list the reply lacks (or sends as no list) is absent, as are all five on failure.
using OptionalList = std::optional<QJsonArray>;
// The form's option lists; absent when the reply's data is no object, and on failure.
using CreateRecordConfigFinish = std::function<void(
    bool success, const std::optional<HLCreateRecordConfig> &config, const QString &message)>;
using PublicConfigFinish = std::function<void(
    bool success, const QString &message, const OptionalList &ageGroup, const OptionalList &houseTerm,
    const OptionalList &progress, const OptionalList &urgent, const OptionalList &sex)>;

// limited: the short list (get_all "1", limit_num "2").
Task cutomerReqForActivity(bool limited, ListFinish<OVActivityListModel> listFinishRequest);
// state: data.state (0 an ordinary homeowner), -1 on failure.
Task getMemberForPhoneNumber(const QString &phone, MemberFinish finishRequest);
// Returns the running task, so that a newer look-up can cancel this one.
Task customerReqForTicket_fair_infoWithTicketNum(const QString &ticketNum, FairInfoFinish finishRequest);
Task customerReqForTicketAddWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
Task customerReqForNewCustomerWithParamer(const QVariantMap &paramer, NewCustomerFinish finishRequest);
Task customerReqForCancelTicketWithTicket_no(const QString &ticket_no, FinishBlock finishRequest);
Task customerReqForTicketPrepayCodeWithParamer(const QVariantMap &paramer, PrepayCodeFinish finishRequest);
Task customerReqForTicketPrepayCodeRefreshWithParamer(const QVariantMap &paramer,
                                                      PrepayCodeFinish finishRequest);
Task customerReqForTicketSettlementWithFair_id(const QString &fair_id, const QString &super_ids,
                                               SettlementFinish finishRequest);
// ticket_no is sent only when not empty.
Task customerReqForMyTicketListWithFair_id(const QString &fair_id, const QString &ticket_no, int page,
                                           MyTicketListFinish finishRequest);
// The first paid order (pay state "1"), else the last one listed.
Task customerReqForOrderPayStateWithOrder_ids(const QStringList &order_ids, PayStateFinish finishRequest);
Task customerReqForGetUserInfo(const QString &contacts_id, UserInfoFinish finishRequest);
Task customerReqForUpdateUserInfo(const QVariantMap &paramer, FinishBlock finishRequest);
Task customerReqForCreateRecordConfig(CreateRecordConfigFinish finishRequest);
// progress: one-member objects (code to text) sorted by the code's integer value.
Task customerReqForUserInfoPublicConfigWithFinishBlock(PublicConfigFinish finishBlock);

}  // namespace OVBaseReq
