// The catalogue's own readers of the organiser's replies. The first byte picks a call (the sign-in, the
// SMS code, the ticket check, a gift list, the pay state, the account check, the version check, the
// redemption's fairs, ticket, owed gifts, order, gift, orders to announce, brands and commit, the welfare
// voucher, a page of welfare verifications, the sale options and the sale records); the rest is
// the reply body, served by a small HTTP server in this process. Every call ends exactly once, through its
// block or (for a reply that ends the sign-in) through the sign-in handler instead; a failure hands over no
// record.
#include "FuzzApp.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "ReplyServer.h"
#include "gifts/OVGiftItem.h"
#include "tickets/OVCheckTicketResultModel.h"

#include <QElapsedTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A failed check aborts, and the fuzzer reports that as a crash for this input.
void require(bool holds) {
    if (!holds) std::abort();
}

using orvofuzz::ReplyServer;

// Counts calls to the sign-in handler; it is reset for every input, because a reply that ends the
// sign-in ends a call in place of its block.
int signInsEnded = 0;

// A redemption look-up's block: a failure hands over no record, a success always one.
template <typename Record>
OVBaseReq::RedeemFinish<Record> lookUp(int &calls) {
    // Captures the counter by reference; the counter lives in LLVMFuzzerTestOneInput, which waits
    // below until the block has run.
    return [&calls](bool success, int code, const std::optional<Record> &record, const QString &) {
        ++calls;
        // Success hands over exactly one record and failure none, and a success must also carry
        // code 0.
        require(success == record.has_value());
        if (success) require(code == 0);
    };
}

// A list's block: a failure hands over no rows.
template <typename Record>
OVBaseReq::ListFinish<Record> rows(int &calls) {
    return [&calls](bool success, const QList<Record> &list, const QString &) {
        ++calls;
        if (!success) require(list.isEmpty());
    };
}

// Runs only once, through the static at the start of each input: a temporary home, the API pointed
// at the server, and the sign-in handler installed.
void setUp(ReplyServer &server) {
    orvofuzz::useTemporaryHome();
    orvofuzz::pointApiAt(server);
    OVBaseParser::setSignInEndedHandler([](const QString &) { ++signInsEnded; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    // Static, so every input talks to the same server on the same port.
    static ReplyServer server;
    static const bool ready = (setUp(server), true);
    (void)ready;
    // An empty input has no selector byte and is skipped.
    if (size == 0) return 0;
    // The body is everything after the selector byte; a one-byte input makes an empty reply.
    server.reply = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    int calls = 0;
    signInsEnded = 0;
    const auto flag = [&](bool, const QString &) { ++calls; };
    // Cases 0 to 17 each pick one call and 18 falls to the default. For example, a first byte of
    // 37 gives 37 % 19 = 18, the sale records.
    switch (data[0] % 19) {
        case 0:
            OVBaseReq::loginReqForLoginWithParamer(
                {{QStringLiteral("account"), QStringLiteral("10001")}},
                [&](bool success, const QString &, const QString &mustChange) {
                    ++calls;
                    // A failed sign-in must not report a password that must change.
                    if (!success) require(mustChange.isEmpty());
                });
            break;
        case 1:
            OVBaseReq::loginReqForPhoneCodeWithAccount(
                QStringLiteral("10001"), QStringLiteral("secret"),
                [&](bool success, const QString &, const QString &life) {
                    ++calls;
                    // A failed SMS request hands over no life value.
                    if (!success) require(life.isEmpty());
                });
            break;
        case 2:
            OVBaseReq::ticketsReviewReqForTicketNumber(
                QStringLiteral("100234567890"), std::nullopt, {}, {}, false,
                [&](bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &,
                    const QString &) {
                    ++calls;
                    // Only a success is tied to code 0; a failure may carry any code.
                    if (success) require(code == 0);
                });
            break;
        case 3:
            OVBaseReq::userGiftsReqForCode(
                QStringLiteral("G123"), {},
                [&](bool success, const QList<OVGiftItem> &gifts, const QString &) {
                    ++calls;
                    if (!success) require(gifts.isEmpty());
                });
            break;
        case 4:
            OVBaseReq::customerReqForOrderPayStateWithOrder_ids(
                {QStringLiteral("8801")}, [&](bool success, const QString &orderId, const QString &payState,
                                              const QJsonValue &, const QString &) {
                    ++calls;
                    // A failed pay-state request hands over neither an order id nor a state.
                    if (!success) require(orderId.isEmpty() && payState.isEmpty());
                });
            break;
        case 5:
            OVBaseReq::loginReqForExistAcccountFinishRequest(flag);
            break;
        case 6:
            OVBaseReq::loginReqForCheckNewVersionFinishRequest(
                [&](bool, const QString &, const QString &, const QString &, const QString &) { ++calls; });
            break;
        case 7:
            OVBaseReq::redeemFairListReq(rows<HLRedeemActivityItem>(calls));
            break;
        case 8:
            OVBaseReq::redeemTicketReqForNum(QStringLiteral("12"), QStringLiteral("202410120001"), false,
                                             lookUp<HLRedeemTicketItem>(calls));
            break;
        case 9:
            OVBaseReq::redeemIOUGiftsReqForTicket(
                QStringLiteral("12"), QStringLiteral("T1"),
                [&](bool success, const QList<HLRedeemGiftItem> &gifts, const QString &) {
                    ++calls;
                    if (!success) require(gifts.isEmpty());
                    // Only rows with a count owed, counted at it.
                    for (const HLRedeemGiftItem &gift : gifts)
                        require(gift.owedCount() && gift.currentCount == *gift.owedCount());
                });
            break;
        case 10:
            OVBaseReq::redeemOrderReqForNum(QStringLiteral("10241012001"), QStringLiteral("12"),
                                            lookUp<HLRedeemOrderItem>(calls));
            break;
        case 11:
            OVBaseReq::redeemGiftReqForBarCode(QStringLiteral("6901234501"), lookUp<HLRedeemGiftItem>(calls));
            break;
        case 12:
            OVBaseReq::redeemAnnounceListReqWithParamer({{QStringLiteral("num"), QStringLiteral("T1")}},
                                                        rows<HLRedeemOrderItem>(calls));
            break;
        case 13:
            OVBaseReq::redeemBrandsReqForInitials(QStringLiteral("o"), 1, 20,
                                                  rows<HLRedeemBrandListItem>(calls));
            break;
        case 14:
            OVBaseReq::redeemCommit(
                {OVBaseReq::RedeemCommit::Kind::Exchange, {{QStringLiteral("num"), QStringLiteral("T1")}}},
                [&](bool success, int, bool announce, const QString &) {
                    ++calls;
                    // A failed commit never asks for an announcement.
                    if (!success) require(!announce);
                });
            break;
        case 15:
            OVBaseReq::getUserWelfareReqForCode(
                QStringLiteral("welfare:20261214001"),
                [&](bool success, const std::optional<HLWelfareItem> &voucher, const QString &) {
                    ++calls;
                    // The voucher is present exactly when the call succeeds.
                    require(success == voucher.has_value());
                });
            break;
        case 16:
            OVBaseReq::welfareVerificationListWithParamer(
                {{QStringLiteral("current"), 1}},
                [&](bool success, const QList<HLWelfareCheckRecordItem> &rows, const QString &) {
                    ++calls;
                    if (!success) require(rows.isEmpty());
                });
            break;
        case 17:
            OVBaseReq::ticketSaleReqForOptionsWithFair_id(
                QStringLiteral("88"), [&](bool success, const OVTicketSaleOptions &options, const QString &) {
                    ++calls;
                    // A failure leaves the options at their empty defaults: no price and a null
                    // code.
                    if (!success) require(options.price.isEmpty() && options.code.isNull());
                });
            break;
        default:
            OVBaseReq::ticketSaleReqForRecordsWithTime(
                QStringLiteral("0"), 1, 20,
                [&](bool success, const QList<OVTicketSaleRecordItem> &records, const QString &online,
                    const QString &cash, const QString &) {
                    ++calls;
                    // A failed page gives no rows and null totals for both the online and cash
                    // sums.
                    if (!success) require(records.isEmpty() && online.isNull() && cash.isNull());
                });
            break;
    }
    QElapsedTimer waited;
    waited.start();
    // Spins the event loop until the block or the sign-in handler has run, while the server
    // answers inside the same loop.
    while (calls + signInsEnded == 0) {
        // Waits at most 50 ms for an event each round, so the elapsed-time check below keeps
        // running.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        require(waited.elapsed() < 20000);  // a call that never ends
    }
    // Whatever else is still queued (a late second answer) lands now.
    QCoreApplication::processEvents();
    // Exactly one ending is allowed: a block run twice, or a block together with the sign-in
    // handler, aborts.
    require(calls + signInsEnded == 1);
    return 0;
}
