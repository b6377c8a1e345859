#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "support/AppFixture.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "support/SourceTree.h"
#include "tickets/OVCheckTicketResultVC.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tickettest {

// A gate-check reply as the demo keeps it, by ticket number.
inline QJsonObject recordedCheck(const QString &ticketNumber) {
    QFile file(orvotest::sourceTree() +
               QStringLiteral("/demo/replies/harlo.erp.scene.tickets_review@ticket_num=") + ticketNumber +
               QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The result screen pushed over a plain opener, as the scan hub pushes it, in the app's window and
// against the fake organiser server.
class TicketCheckFixture : public orvotest::AppFixture {
protected:
    // The record the catalogue makes of the reply.
    std::shared_ptr<OVCheckTicketResultModel> checkTicket(const QJsonObject &reply) {
        server.reply(OVReqMethod::kTicketsReview, reply);
        std::shared_ptr<OVCheckTicketResultModel> result;
        bool called = false;
        OVBaseReq::ticketsReviewReqForTicketNumber(
            reply.value(QStringLiteral("data"))
                .toObject()
                .value(QStringLiteral("ticket_info"))
                .toObject()
                .value(QStringLiteral("ticket_num"))
                .toString(),
            std::nullopt, {}, {}, false,
            [&](bool, int, const std::shared_ptr<OVCheckTicketResultModel> &record, const QString &) {
                called = true;
                result = record;
            });
        EXPECT_TRUE(waitFor([&] { return called; }));
        return result;
    }

    OVCheckTicketResultVC *openResult(const std::shared_ptr<OVCheckTicketResultModel> &record) {
        opener = show(new platform::ViewController);
        auto *screen = new OVCheckTicketResultVC;
        screen->setResultModel(record);
        navigation().pushViewController(screen, true);
        settle(1);
        return screen;
    }

    orvotest::FakeOrganiserServer server;
    platform::ViewController *opener = nullptr;
};

}  // namespace tickettest
