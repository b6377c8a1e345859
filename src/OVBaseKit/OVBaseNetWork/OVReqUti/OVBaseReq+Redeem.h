#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "gifts/HLRedeemActivityItem.h"
#include "gifts/HLRedeemBrandListItem.h"
#include "gifts/HLRedeemGiftItem.h"
#include "gifts/HLRedeemOrderItem.h"
#include "gifts/HLRedeemTicketItem.h"

#include <QVariantMap>
#include <optional>

// Prize redemption: the fairs, the look-ups of a scanned or typed code, an order's amounts and brand, the
// traffic-source note and the commits of a redemption list. An empty text leaves its key out.
namespace OVBaseReq {

// A look-up's record; code tells refusals apart (-1 without a reply).
template <typename Record>
using RedeemFinish =
    std::function<void(bool success, int code, const std::optional<Record> &record, const QString &message)>;

// The fairs open for redemption.
Task redeemFairListReq(ListFinish<HLRedeemActivityItem> finishRequest);
// num: a ticket number or a phone; giftsDelivery asks for the gifts already redeemed on the ticket.
Task redeemTicketReqForNum(const QString &fairIds, const QString &num, bool giftsDelivery,
                           RedeemFinish<HLRedeemTicketItem> finishRequest);
// Makes a ticket for a phone the server knows no ticket of.
Task redeemTicketReqForPhone(const QString &fairIds, const QString &phone,
                             RedeemFinish<HLRedeemTicketItem> finishRequest);
// The gifts owed on the ticket's IOUs, each counted at what is owed; a row whose owed count cannot be
// read is left out, as it could only be committed with a count the server never gave.
Task redeemIOUGiftsReqForTicket(const QString &fairIds, const QString &num,
                                ListFinish<HLRedeemGiftItem> finishRequest);
Task redeemOrderReqForNum(const QString &num, const QString &fairId,
                          RedeemFinish<HLRedeemOrderItem> finishRequest);
Task redeemGiftReqForBarCode(const QString &barCode, RedeemFinish<HLRedeemGiftItem> finishRequest);
// paramer: the "num" and "order_num" of a finished redemption.
Task redeemAnnounceListReqWithParamer(const QVariantMap &paramer,
                                      ListFinish<HLRedeemOrderItem> finishRequest);
// The amounts typed for an order the server flags as open; "0" for one not known.
Task redeemSetOrderPrice(const QString &orderNum, const QString &fairId, const QString &orderPrice,
                         const QString &paidPrice, FinishBlock finishRequest);
// One page of the brands whose initials match (all brands for empty initials).
Task redeemBrandsReqForInitials(const QString &initials, qint64 page, int rowCount,
                                ListFinish<HLRedeemBrandListItem> finishRequest);
Task redeemBindBrand(const QString &ticketNum, const QString &orderNum, const QString &brandId,
                     FinishBlock finishRequest);
// The traffic-source note of a ticket made from a phone.
Task redeemSaveNote(const QString &fairIds, const QString &ticketNum, const QString &note,
                    FinishBlock finishRequest);

// What a redemption list commits: the call and the lists it sends.
struct RedeemCommit {
    enum class Kind { Exchange, Refund, Announce };
    Kind kind = Kind::Exchange;
    QVariantMap paramer;
};
// announce: the server asks for the redemption to be announced (data.announce_state 1).
using CommitFinish = std::function<void(bool success, int code, bool announce, const QString &message)>;
Task redeemCommit(const RedeemCommit &commit, CommitFinish finishRequest);

}  // namespace OVBaseReq
