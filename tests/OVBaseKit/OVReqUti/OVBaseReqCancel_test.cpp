#include "FinishRecorder.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/net/Session.h"
#include "support/EventLoop.h"
#include "support/FakeMapService.h"
#include "support/FakeOrganiserServer.h"

#include <gtest/gtest.h>
#include <QGeoCoordinate>
#include <QJsonDocument>
#include <functional>

using namespace Qt::StringLiterals;
using orvotest::FakeMapService;
using orvotest::FakeReply;
using orvotest::FinishRecorder;

namespace {

// The calls that do not go through the common API call: the sign-in group, which posts to its own
// addresses, and the map service's plain GETs.
struct OwnPathCall {
    const char *name;
    std::function<void(FinishRecorder &)> call;
    QString method;  // the server method or sign-in path, or the map service's path
    bool mapService = false;
};

const OwnPathCall kCalls[] = {
    {"sms code",
     [](FinishRecorder &f) { OVBaseReq::loginReqForPhoneCodeWithAccount(u"10001"_s, u"x"_s, f.block()); },
     u"send_login_smscode"_s},
    {"sign-in",
     [](FinishRecorder &f) {
         OVBaseReq::loginReqForLoginWithParamer({{u"account"_s, u"10001"_s}}, f.block());
     },
     u"login"_s},
    {"password change",
     [](FinishRecorder &f) {
         OVBaseReq::loginReqForResetPasswordWithParamer({{u"oldpwd"_s, u"a"_s}}, f.block());
     },
     u"harlo.erp.appticket.reset_pwd"_s},
    {"sign-out", [](FinishRecorder &f) { OVBaseReq::loginReqForExistAcccountFinishRequest(f.block()); },
     u"login_out"_s},
    {"version check",
     [](FinishRecorder &f) { OVBaseReq::loginReqForCheckNewVersionFinishRequest(f.block()); },
     u"harlo.erp.appticket.lastest_version"_s},
    {"registration id", [](FinishRecorder &f) { OVBaseReq::loginReqForSetRegid(u"REG"_s, f.block()); },
     u"harlo.erp.appticket.setregid"_s},
    {"reverse geocoding",
     [](FinishRecorder &f) {
         OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4), f.block());
     },
     FakeMapService::reverseGeocodingPath(), true},
    {"place search",
     [](FinishRecorder &f) {
         OVBaseReq::other_requestforSearchWithCity(u"上海市"_s, u"河滨"_s, 15, f.block());
     },
     FakeMapService::placeSearchPath(), true},
};

// A call cancelled while the server holds its answer (the sign-in ending under it, say) says nothing,
// as every other catalogue call: neither a time-out nor a failed look-up around the place.
TEST(OwnPathCalls, ACancelledCallCallsNoFinishBlock) {
    orvotest::FakeOrganiserServer server;
    FakeMapService map;
    for (const OwnPathCall &c : kCalls) {
        SCOPED_TRACE(c.name);
        const FakeReply held = FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold);
        if (c.mapService)
            map.reply(c.method, held);
        else
            server.reply(c.method, held);
        const auto arrived = [&] {
            return (c.mapService ? map.count(c.method) : server.count(c.method)) > 0;
        };
        FinishRecorder finish;
        c.call(finish);
        ASSERT_TRUE(orvotest::waitUntil(arrived));

        PXNetWorking::cancelAllRequest();
        map.release();
        server.release();
        ASSERT_TRUE(orvotest::waitUntil([] { return platform::net::Session::runningCount() == 0; }));

        EXPECT_EQ(finish.calls, 0)
            << QJsonDocument(finish.values).toJson(QJsonDocument::Compact).toStdString();
    }
}

}  // namespace
