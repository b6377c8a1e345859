/*
 * Implements the gate-check requests: ticket review, the ticket-category list, categorising a
 * ticket, the entrance list and the seller/exhibitor code check. Each call posts OVReqParams
 * through OVReqCall and hands its finish a success flag, a code, an optional shared ticket result
 * and the message. Only the review call treats code 97 as expected: it logs that code at info
 * level rather than through OVReqCall::logFailure, and it still parses the ticket result out of
 * the failing reply. An absent entrance is sent as an empty entrance_id rather than being left
 * out.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The server asks whether the ticket's deposit is to be refunded; the result still comes with it.
constexpr int kCodeRefundQuestion = 97;

std::shared_ptr<OVCheckTicketResultModel> ticketResult(const QJsonObject &reply) {
    // A ticket_info that is no object fills the record from an empty object. The history list is
    // then attached from its own data member.
    auto result = std::make_shared<OVCheckTicketResultModel>(
        OVReqRecords::filled<OVCheckTicketResultModel>(OVReqCall::data(reply, "ticket_info"_L1).toObject()));
    result->history_list =
        OVReqRecords::filledList<OVCheckTicketHistoryModel>(OVReqCall::data(reply, "history_list"_L1));
    return result;
}

// An absent entrance gives a null QString, which is still set as entrance_id.
QString entranceId(const std::optional<OVTicketEntrance> &entrance) {
    return entrance ? entrance->entranceId : QString();
}

// Categories sorted by their code's integer value; the ordinary ticket (code 0) is always "正常票".
QList<OVCheckTicketBlackListModel> ticketCategories(const QJsonValue &rows) {
    QList<OVCheckTicketBlackListModel> categories;
    const QJsonObject object = rows.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Code 0 always gets the fixed label, whatever text the server sends for it.
        const bool ordinary = platform::integerValue(it.key()) == 0;
        categories.append(OVCheckTicketBlackListModel::factoryBlackListModel(
            it.key(), ordinary ? u"正常票"_s : platform::textValue(it.value())));
    }
    // Rows that are empty or no object yield one category with code "0" and empty text, not the
    // ordinary label.
    if (categories.isEmpty()) return {OVCheckTicketBlackListModel::factoryBlackListModel(u"0"_s, u""_s)};
    // Iteration was in key string order, so the list is re-sorted by number. For example, keys
    // "0", "10", "2" end as 0, 2, 10. std::sort is not stable, so codes with an equal integer
    // value come out in unspecified order.
    std::sort(categories.begin(), categories.end(), [](const auto &a, const auto &b) {
        return platform::integerValue(a.mCode) < platform::integerValue(b.mCode);
    });
    return categories;
}

}  // namespace

OVBaseReq::Task OVBaseReq::ticketsReviewReqForTicketNumber(const QString &ticketNumber,
                                                           const std::optional<OVTicketEntrance> &entrance,
                                                           const QString &source, const QString &barCode,
                                                           bool refund, TicketCheckFinish finishRequest) {
    OVReqParams params = OVReqParams::own(OVReqMethod::kTicketsReview)
                             .set(u"ticket_num"_s, ticketNumber)
                             .set(u"source"_s, source)
                             .set(u"entrance_id"_s, entranceId(entrance));
    // barCode is sent as unique_code only when a refund is asked for.
    if (refund) params.set(u"refund_deposit"_s, u"1"_s).set(u"unique_code"_s, barCode);
    return OVReqCall::post(
        params,
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // A success always reports code 0 and a parsed result.
            finishRequest(true, 0, ticketResult(reply), message);
        },
        [finishRequest](int code, const QJsonObject &reply, const QString &message) {
            // The deposit question is an answer the gate expects: an information line, no error.
            if (code == kCodeRefundQuestion)
                platform::log::logger()->info("{} asks about the deposit: code {}",
                                              OVReqMethod::kTicketsReview, code);
            else
                OVReqCall::logFailure(OVReqMethod::kTicketsReview, code);
            // Only code 97 carries a result; every other failure passes nullptr.
            finishRequest(false, code, code == kCodeRefundQuestion ? ticketResult(reply) : nullptr, message);
        });
}

OVBaseReq::Task OVBaseReq::checkTicketReqForBlackListFinishRequest(
    ListFinish<OVCheckTicketBlackListModel> finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kBlacklistType),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The rows object becomes sorted categories via ticketCategories.
            finishRequest(true, ticketCategories(OVReqCall::data(reply, "rows"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::checkTicketReqForCategorizeWithTicket_num(const QString &ticket_num,
                                                                     const QString &ticket_count,
                                                                     const QString &state,
                                                                     const QString &note,
                                                                     FinishBlock finishRequest) {
    // The four strings are sent unchanged; only a flag comes back.
    return OVReqCall::postForFlag(OVReqParams::own(OVReqMethod::kTicketsReviewCategorize)
                                      .set(u"ticket_num"_s, ticket_num)
                                      .set(u"ticket_count"_s, ticket_count)
                                      .set(u"state"_s, state)
                                      .set(u"note"_s, note),
                                  std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::ticketEntranceListRequest(ListFinish<OVTicketEntrance> finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kTicketEntranceList),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The entrances are mapped from data.rows.
            finishRequest(true, platform::mapArray<OVTicketEntrance>(OVReqCall::data(reply, "rows"_L1)),
                          message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::checkSellerExhibitorCode(const QString &code,
                                                    const std::optional<OVTicketEntrance> &entrance,
                                                    TicketCheckFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kCheckSellerExhibitorCode)
            .set(u"unique_code"_s, code)
            .set(u"entrance_id"_s, entranceId(entrance)),
        [finishRequest](const QJsonObject &, const QString &message) {
            // The success reply's content is not read; the code is 0.
            finishRequest(true, 0, nullptr, message);
        },
        [finishRequest](int code, const QJsonObject &, const QString &message) {
            // Unlike the review call, every failure code here is logged through logFailure.
            OVReqCall::logFailure(OVReqMethod::kCheckSellerExhibitorCode, code);
            finishRequest(false, code, nullptr, message);
        });
}
