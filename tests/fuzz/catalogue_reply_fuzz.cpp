// The catalogue's own readers of the organiser's replies. The first byte picks a call (the sign-in, the
// SMS code, the ticket check, a gift list, the pay state, the account check, the version check, the sale
// options, the sale records); the rest is
// the reply body, served by a small HTTP server in this process. Every call ends exactly once, through its
// block or (for a reply that ends the sign-in) through the sign-in handler instead; a failure hands over no
// record.
#include "FuzzApp.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "gifts/OVGiftItem.h"
#include "tickets/OVCheckTicketResultModel.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

int signInsEnded = 0;

// Answers every request, once its body has arrived, with the current reply and closes the connection.
class ReplyServer : public QTcpServer {
public:
    QByteArray reply;

    ReplyServer() {
        require(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answerWhenRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    void answerWhenRead(QTcpSocket *socket) {
        QByteArray &seen = received_[socket];
        seen += socket->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray &line : seen.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (seen.size() < end + 4 + length) return;
        received_.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> received_;
};

void setUp(ReplyServer &server) {
    static QTemporaryDir home;
    qputenv("ORVO_HOME", home.path().toUtf8());
    qputenv("ORVO_API_BASE", QStringLiteral("http://127.0.0.1:%1/ovapi/").arg(server.serverPort()).toUtf8());
    OVInterface::sharedInterface().initDomain();
    OVBaseParser::setSignInEndedHandler([](const QString &) { ++signInsEnded; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    static ReplyServer server;
    static const bool ready = (setUp(server), true);
    (void)ready;
    if (size == 0) return 0;
    server.reply = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    int calls = 0;
    signInsEnded = 0;
    const auto flag = [&](bool, const QString &) { ++calls; };
    switch (data[0] % 9) {
        case 0:
            OVBaseReq::loginReqForLoginWithParamer({{QStringLiteral("account"), QStringLiteral("10001")}},
                                                   [&](bool success, const QString &, const QString &mustChange) {
                                                       ++calls;
                                                       if (!success) require(mustChange.isEmpty());
                                                   });
            break;
        case 1:
            OVBaseReq::loginReqForPhoneCodeWithAccount(QStringLiteral("10001"), QStringLiteral("secret"),
                                                       [&](bool success, const QString &, const QString &life) {
                                                           ++calls;
                                                           if (!success) require(life.isEmpty());
                                                       });
            break;
        case 2:
            OVBaseReq::ticketsReviewReqForTicketNumber(
                QStringLiteral("100234567890"), std::nullopt, {}, {}, false,
                [&](bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &, const QString &) {
                    ++calls;
                    if (success) require(code == 0);
                });
            break;
        case 3:
            OVBaseReq::userGiftsReqForCode(QStringLiteral("G123"), {},
                                           [&](bool success, const QList<OVGiftItem> &gifts, const QString &) {
                                               ++calls;
                                               if (!success) require(gifts.isEmpty());
                                           });
            break;
        case 4:
            OVBaseReq::customerReqForOrderPayStateWithOrder_ids(
                {QStringLiteral("8801")},
                [&](bool success, const QString &orderId, const QString &payState, const QJsonValue &,
                    const QString &) {
                    ++calls;
                    if (!success) require(orderId.isEmpty() && payState.isEmpty());
                });
            break;
        case 5:
            OVBaseReq::loginReqForExistAcccountFinishRequest(flag);
            break;
        case 6:
            OVBaseReq::ticketSaleReqForOptionsWithFair_id(
                QStringLiteral("88"), [&](bool success, const OVTicketSaleOptions &options, const QString &) {
                    ++calls;
                    if (!success) require(options.price.isEmpty() && options.code.isNull());
                });
            break;
        case 7:
            OVBaseReq::ticketSaleReqForRecordsWithTime(
                QStringLiteral("0"), 1, 20,
                [&](bool success, const QList<OVTicketSaleRecordItem> &records, const QString &online,
                    const QString &cash, const QString &) {
                    ++calls;
                    if (!success) require(records.isEmpty() && online.isNull() && cash.isNull());
                });
            break;
        default:
            OVBaseReq::loginReqForCheckNewVersionFinishRequest(
                [&](bool, const QString &, const QString &, const QString &, const QString &) { ++calls; });
            break;
    }
    QElapsedTimer waited;
    waited.start();
    while (calls + signInsEnded == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        require(waited.elapsed() < 20000);  // a call that never ends
    }
    // Whatever else is still queued (a late second answer) lands now.
    QCoreApplication::processEvents();
    require(calls + signInsEnded == 1);
    return 0;
}
