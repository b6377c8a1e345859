#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "tickets/OVCheckTicketBlackListModel.h"
#include "tickets/OVCheckTicketResultModel.h"
#include "tickets/OVTicketEntrance.h"

#include <memory>
#include <optional>

// Gate checks
namespace OVBaseReq {

// The reply code follows the flag: 0 on success, the server's code on failure, -1 after a transport failure.
using TicketCheckFinish = std::function<void(
    bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &result, const QString &message)>;

// source and barCode are sent only when given; refund adds refund_deposit "1" and unique_code = barCode.
// Code 97 (the server asks whether to refund the deposit) still hands over the result.
Task ticketsReviewReqForTicketNumber(const QString &ticketNumber,
                                     const std::optional<OVTicketEntrance> &entrance, const QString &source,
                                     const QString &barCode, bool refund, TicketCheckFinish finishRequest);
Task checkTicketReqForBlackListFinishRequest(ListFinish<OVCheckTicketBlackListModel> finishRequest);
Task checkTicketReqForCategorizeWithTicket_num(const QString &ticket_num, const QString &ticket_count,
                                               const QString &state, const QString &note,
                                               FinishBlock finishRequest);
Task ticketEntranceListRequest(ListFinish<OVTicketEntrance> finishRequest);
// The result is always absent.
Task checkSellerExhibitorCode(const QString &code, const std::optional<OVTicketEntrance> &entrance,
                              TicketCheckFinish finishRequest);

}  // namespace OVBaseReq
