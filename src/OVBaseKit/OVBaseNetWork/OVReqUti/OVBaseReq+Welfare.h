#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "welfare/HLWelfareCheckActivityItem.h"
#include "welfare/HLWelfareCheckRecordItem.h"
#include "welfare/HLWelfareCheckSellerItem.h"
#include "welfare/HLWelfareItem.h"

#include <QVariantMap>
#include <optional>

// Welfare vouchers
namespace OVBaseReq {

using WelfareFinish =
    std::function<void(bool success, const std::optional<HLWelfareItem> &voucher, const QString &message)>;

// The voucher a scanned "welfare:" code stands for (data, mapped); absent on failure.
Task getUserWelfareReqForCode(const QString &code, WelfareFinish finishRequest);
// Verifies a voucher: "u_welfare_id", "seller_id" and, from the cash-back form, its order and pictures.
Task welfareVerificationWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
// One page of the staff member's verifications (data.list).
Task welfareVerificationListWithParamer(const QVariantMap &paramer,
                                        ListFinish<HLWelfareCheckRecordItem> finishRequest);
// One page of the fairs a cash-back voucher may name (data itself is the array).
Task welfareFairListWithParamer(const QVariantMap &paramer,
                                ListFinish<HLWelfareCheckActivityItem> finishRequest);
// The exhibitors whose brand matches "brand_name" (data.list).
Task welfareSellerListWithParamer(const QVariantMap &paramer,
                                  ListFinish<HLWelfareCheckSellerItem> finishRequest);

}  // namespace OVBaseReq
