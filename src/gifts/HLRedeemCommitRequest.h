#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLRedeemGroupItem.h"

#include <QList>
#include <QString>
#include <optional>

// The requests of a redemption list, built from what the list holds and nothing else.
class HLRedeemCommitRequest {
public:
    // The commit of a tab (0 兑奖, 1 退奖, 2 换奖, 3 欠条, 4 换欠条, 5 退单, 6 揭奖); nothing for any
    // other list type. A key pair whose group is empty is left out.
    static std::optional<OVBaseReq::RedeemCommit> commitParams(quint64 listType,
                                                               const QList<HLRedeemGroupRef> &groups,
                                                               const QString &ticketNum,
                                                               const QString &fairIds);
    // Reports one order the moment it first enters a list.
    static OVBaseReq::RedeemCommit onceRedeemParams(quint64 listType, const HLRedeemOrderItem &order,
                                                    const QString &ticketNum, const QString &fairIds);
};
