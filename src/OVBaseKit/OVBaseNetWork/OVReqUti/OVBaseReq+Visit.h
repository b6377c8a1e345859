#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "visits/OVFairItem.h"

#include <QVariantMap>

// Return visits, winners, shuttle buses and virtual numbers
namespace OVBaseReq {

using BusCustomersFinish =
    std::function<void(bool success, const QJsonArray &rows, const QString &busName, const QString &message)>;
using VirtualNumFinish = std::function<void(bool success, const QString &virtualNum, const QString &bindId,
                                            const QString &platform, const QString &message)>;

// isOwn: one's own pool ("get_locker"), else a colleague's ("get_locker_new").
Task getVisitInfoWithWithParamer(const QVariantMap &paramer, bool isOwn, ObjectFinish finishRequest);
Task addVisitResultWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
// The text is the first element of data.
Task getVisitSMSWithParamer(const QVariantMap &paramer, TextFinish finishRequest);
Task getBusLinesWithFairId(const QString &fairId, ArrayFinish finishRequest);
// data.rows: the colleagues whose pools one may call.
Task getOtherVisitMembersWithFairId(const QString &fairId, ArrayFinish finishRequest);
// data.rows: the colleagues allowed to call one's own pool.
Task getOwnPatchedMembersWithFairId(const QString &fairId, ArrayFinish finishRequest);
// data.one_visit_data: the new entry.
Task addPatchMemberWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
// done: data.ret as a truth value.
Task deletePatchedMemberWithMemberId(const QString &memberId, FlagFinish finishRequest);
// data.rows: the homeowners who will not come.
Task getUnAttendCustomersWithParamer(const QVariantMap &paramer, ArrayFinish finishRequest);
// data: the next prize winner; one without "win_id" means none is left.
Task randomWinUserInfoWithFairId(const QString &fairId, ObjectFinish finishRequest);
Task setFairWinWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
Task getPickCarFairListWithParamer(const QVariantMap &paramer, ListFinish<OVFairItem> finishRequest);
// data.rows and data.pick_name. The bus name and the virtual numbers below: a number comes as its decimal
// text; null, a bool, an array or an object as absent.
Task getBusCustomersWithParamer(const QVariantMap &paramer, BusCustomersFinish finishRequest);
// The text is data.virtualNum.
Task getCustomerVirtualNumWithParamer(const QVariantMap &paramer, TextFinish finishRequest);
Task getVirtualNumForPhone(const QString &phone, VirtualNumFinish finishRequest);
// The platform is not sent; done equals the success flag.
Task unBindVirtualNumForId(const QString &bindId, const QString &platform, FlagFinish finishRequest);

}  // namespace OVBaseReq
