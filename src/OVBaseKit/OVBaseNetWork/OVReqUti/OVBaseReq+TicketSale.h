#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "tickets/OVTicketSaleOptions.h"
#include "tickets/OVTicketSaleRecordItem.h"

// On-site ticket sales
namespace OVBaseReq {

// Empty options on failure, and where the reply's data is no object.
using SaleOptionsFinish =
    std::function<void(bool success, const OVTicketSaleOptions &options, const QString &message)>;
// One page of sale records with the takings of the whole tab (online and cash, yuan); all empty on failure.
using SaleRecordsFinish =
    std::function<void(bool success, const QList<OVTicketSaleRecordItem> &records,
                       const QString &onlineAmount, const QString &cashAmount, const QString &message)>;

Task ticketSaleReqForOptionsWithFair_id(const QString &fair_id, SaleOptionsFinish finishRequest);
// The payment code of the chosen options; an option not chosen (a null text) is not sent.
Task ticketSaleReqForPaymentCode(const QString &price_id, const QString &pay_type, const QString &user_class,
                                 TextFinish finishRequest);
// The fair's sale days (data.time_list), as the server gives them.
Task ticketSaleReqForDaysWithFair_id(const QString &fair_id, ArrayFinish finishRequest);
// time: a sale day, "0" for all of them.
Task ticketSaleReqForRecordsWithTime(const QString &time, qint64 page, int pageLimit,
                                     SaleRecordsFinish finishRequest);

}  // namespace OVBaseReq
