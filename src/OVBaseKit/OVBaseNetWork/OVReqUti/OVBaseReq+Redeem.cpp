/*
 * Sends the redemption requests. Each public call builds OVReqParams with its method and keys and
 * hands them to one of three helpers, chosen by the reply's shape: a single record, a list or a
 * bare flag. All of them use OVReqCall::postLogged. Record look-ups and commits pass the server's
 * code on to the caller, while list and flag calls report failures through OVReqCall::failureOf.
 * Look-up keys go through filled first; the amount, brand and note calls send their values as
 * given.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

namespace {

// The look-ups send no empty key: a code typed before the fairs or the ticket are known goes without them.
QString filled(const QString &text) {
    // Both a null and an empty non-null string come back as a null QString; non-empty text passes
    // through unchanged.
    return text.isEmpty() ? QString() : text;
}

template <typename Record>
OVBaseReq::Task requestRecord(const OVReqParams &params, OVBaseReq::RedeemFinish<Record> finishRequest) {
    return OVReqCall::postLogged(
        params,
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // A success always reports code 0, with the record mapped from the data object.
            finishRequest(true, 0, platform::map<Record>(OVReqCall::data(reply).toObject()), message);
        },
        [finishRequest](int code, const QJsonObject &, const QString &message) {
            // A failure passes the server's code on and reports no record.
            finishRequest(false, code, std::nullopt, message);
        });
}

// The records come as data itself, an array.
template <typename Record>
OVBaseReq::Task requestList(const OVReqParams &params, OVBaseReq::ListFinish<Record> finishRequest) {
    return OVReqCall::postLogged(
        params,
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The data value itself is mapped as an array of records, with no wrapping object.
            finishRequest(true, platform::mapArray<Record>(OVReqCall::data(reply)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task requestFlag(const OVReqParams &params, OVBaseReq::FinishBlock finishRequest) {
    return OVReqCall::postLogged(
        params,
        [finishRequest](const QJsonObject &, const QString &message) { finishRequest(true, message); },
        OVReqCall::failureOf(finishRequest));
}

// Refund and Announce have their own methods. Exchange, and any kind not listed, falls to the
// exchange method.
QString methodOf(OVBaseReq::RedeemCommit::Kind kind) {
    switch (kind) {
        case OVBaseReq::RedeemCommit::Kind::Refund:
            return OVReqMethod::kRedeemRefund;
        case OVBaseReq::RedeemCommit::Kind::Announce:
            return OVReqMethod::kRedeemAnnounce;
        default:
            return OVReqMethod::kRedeemExchange;
    }
}

}  // namespace

OVBaseReq::Task OVBaseReq::redeemFairListReq(ListFinish<HLRedeemActivityItem> finishRequest) {
    return requestList(OVReqParams::own(OVReqMethod::kRedeemFairList)
                           .set(u"all"_s, u"0"_s)
                           .set(u"nooutdate"_s, u"1"_s)
                           .set(u"front_par"_s, u"1"_s)
                           .set(u"status"_s, u"1"_s),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemTicketReqForNum(const QString &fairIds, const QString &num,
                                                 bool giftsDelivery,
                                                 RedeemFinish<HLRedeemTicketItem> finishRequest) {
    return requestRecord(OVReqParams::own(OVReqMethod::kRedeemFindTicket)
                             .set(u"fair_id"_s, filled(fairIds))
                             .set(u"num"_s, filled(num))
                             .set(u"gifts_delivery"_s, giftsDelivery ? u"1"_s : u"0"_s),
                         std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemTicketReqForPhone(const QString &fairIds, const QString &phone,
                                                   RedeemFinish<HLRedeemTicketItem> finishRequest) {
    return requestRecord(OVReqParams::own(OVReqMethod::kRedeemPhoneToTicket)
                             .set(u"fair_id"_s, filled(fairIds))
                             .set(u"mobile"_s, filled(phone)),
                         std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemIOUGiftsReqForTicket(const QString &fairIds, const QString &num,
                                                      ListFinish<HLRedeemGiftItem> finishRequest) {
    // The list is fetched as plain rows and filtered before the caller sees it.
    return requestList<HLRedeemGiftItem>(
        OVReqParams::own(OVReqMethod::kRedeemIOUGifts)
            .set(u"fair_id"_s, filled(fairIds))
            .set(u"num"_s, filled(num)),
        [finishRequest](bool success, const QList<HLRedeemGiftItem> &rows, const QString &message) {
            QList<HLRedeemGiftItem> owed;
            // Each gift is a copy, so overwriting currentCount does not touch rows. For example,
            // rows owing 2 and 0 with one unreadable row give two gifts, counted 2 and 0.
            for (HLRedeemGiftItem gift : rows) {
                if (const std::optional<int> count = gift.owedCount()) {
                    gift.currentCount = *count;
                    owed.append(gift);
                }
            }
            // A failure also passes through this filter and reports success as false with whatever
            // rows survive.
            finishRequest(success, owed, message);
        });
}

OVBaseReq::Task OVBaseReq::redeemOrderReqForNum(const QString &num, const QString &fairId,
                                                RedeemFinish<HLRedeemOrderItem> finishRequest) {
    return requestRecord(OVReqParams::own(OVReqMethod::kRedeemOrderInfo)
                             .set(u"num"_s, filled(num))
                             .set(u"fair_id"_s, filled(fairId)),
                         std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemGiftReqForBarCode(const QString &barCode,
                                                   RedeemFinish<HLRedeemGiftItem> finishRequest) {
    return requestRecord(OVReqParams::own(OVReqMethod::kRedeemGiftInfo).set(u"bar_code"_s, filled(barCode)),
                         std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemAnnounceListReqWithParamer(const QVariantMap &paramer,
                                                            ListFinish<HLRedeemOrderItem> finishRequest) {
    return requestList(OVReqParams::callerThenMethod(paramer, OVReqMethod::kRedeemAnnounceList),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemSetOrderPrice(const QString &orderNum, const QString &fairId,
                                               const QString &orderPrice, const QString &paidPrice,
                                               FinishBlock finishRequest) {
    // These values skip filled, so an empty string is passed to set unchanged.
    return requestFlag(OVReqParams::own(OVReqMethod::kRedeemSetOrderPrice)
                           .set(u"num"_s, orderNum)
                           .set(u"fair_id"_s, fairId)
                           .set(u"order_price"_s, orderPrice)
                           .set(u"order_paid_in_price"_s, paidPrice),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemBrandsReqForInitials(const QString &initials, qint64 page, int rowCount,
                                                      ListFinish<HLRedeemBrandListItem> finishRequest) {
    // The initials go even when empty: the server then lists every brand.
    return requestList(OVReqParams::own(OVReqMethod::kRedeemBrandSearch)
                           .set(u"rowCount"_s, rowCount)
                           .set(u"jp"_s, initials.isNull() ? u""_s : initials)
                           .set(u"current"_s, page),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemBindBrand(const QString &ticketNum, const QString &orderNum,
                                           const QString &brandId, FinishBlock finishRequest) {
    return requestFlag(OVReqParams::own(OVReqMethod::kRedeemBindBrand)
                           .set(u"ticket_num"_s, ticketNum)
                           .set(u"order_num"_s, orderNum)
                           .set(u"brand_id"_s, brandId),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemSaveNote(const QString &fairIds, const QString &ticketNum,
                                          const QString &note, FinishBlock finishRequest) {
    return requestFlag(OVReqParams::own(OVReqMethod::kRedeemNote)
                           .set(u"fair_id"_s, fairIds)
                           .set(u"ticket_num"_s, ticketNum)
                           .set(u"note"_s, note),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::redeemCommit(const RedeemCommit &commit, CommitFinish finishRequest) {
    // The kind picks the method, and the caller's paramer go in first.
    const QString method = methodOf(commit.kind);
    return OVReqCall::postLogged(
        OVReqParams::callerThenMethod(commit.paramer, method),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // announce is true only when data.announce_state reads as the integer 1; any other
            // value, or no value, gives false.
            const bool announce = platform::intValue(OVReqCall::data(reply, "announce_state"_L1)) == 1;
            finishRequest(true, 0, announce, message);
        },
        [finishRequest](int code, const QJsonObject &, const QString &message) {
            // A failed commit never asks for an announcement and passes the server's code on.
            finishRequest(false, code, false, message);
        });
}
