/*
 * Checks the rules the request catalogue keeps beyond mapping parameters to results: which failure
 * codes still bring a ticket result, how ticket categories and order pay states are chosen, that
 * 64-bit ids stay exact, that a cancelled look-up stays silent, how reverse geocoding picks its
 * places, what map-service failures write to the log, and how oversized replies and lost
 * connections end. Each test runs on CatalogueRules, which owns a fake organiser server and a fake
 * map service that the calls reach. finishOf starts one call with a FinishRecorder and waits for
 * its finish block. CapturedLog adds an extra sink to the shared logger for the tests that read
 * the log.
 */
#include "FinishRecorder.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/foundation/Logger.h"
#include "support/ClockFixture.h"
#include "support/ClosingServer.h"
#include "support/EventLoop.h"
#include "support/FakeMapService.h"
#include "support/FakeOrganiserServer.h"
#include "support/HeapPeak.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <sstream>

using namespace Qt::StringLiterals;
using orvotest::FakeMapService;
using orvotest::FakeReply;
using orvotest::FinishRecorder;

namespace {

// A success with the code as the JSON number 0 and the message "ok"; the tests below expect that
// "ok" as the last finish value, for example [true, categories, "ok"].
QJsonObject success(const QJsonValue &data) {
    return {{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, data}};
}

// gtest builds a fresh fixture for each test, so the fake server and map service below, and what
// was scripted on them, never carry into the next test.
class CatalogueRules : public orvotest::ClockFixture {
protected:
    // Waits for the finish block of a call started by `call`.
    FinishRecorder finishOf(const std::function<void(FinishRecorder &)> &call) {
        // The recorder lives on this frame, and `call` is expected to hand f.block() to the
        // request, as every lambda passed here does.
        FinishRecorder finish;
        call(finish);
        // A finish block that came after the wait would write to a recorder that is gone: wait long enough
        // for a loaded machine, and fail loudly otherwise.
        EXPECT_TRUE(orvotest::waitUntil([&] { return finish.calls > 0; }, 30000));
        // Returned by value after the wait, so the caller reads calls and values of a request that
        // has ended.
        return finish;
    }

    // Scripted and queried by server method name, while the map service below is keyed by path;
    // both count the requests they get and keep the last one for checks.
    orvotest::FakeOrganiserServer server;
    FakeMapService map;
};

// The server's question whether to refund the deposit (97) still brings the result; other failures
// such as a suspect ticket (100) bring none.
TEST_F(CatalogueRules, TicketCheckHandsOverTheResultOnlyWithTheRefundQuestion) {
    // history goes out as the reply's history_list; historySize is the number of history rows the
    // result must carry, 0 where history_list is an object instead of an array.
    struct Case {
        int code;
        QJsonValue history;
        bool hasResult;
        int historySize;
    } cases[] = {
        {97, QJsonArray{QJsonObject{{u"id"_s, 7}}, QJsonObject{{u"id"_s, 8}}}, true, 2},
        {97, QJsonObject{{u"id"_s, 7}}, true, 0},
        {100, QJsonArray{QJsonObject{{u"id"_s, 7}}}, false, 0},
    };
    // SCOPED_TRACE tags any failure inside with the reply code of the case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The message and data are the same for every case, so only the code decides whether a
        // result comes: 97 brings one, 100 brings none.
        server.reply(OVReqMethod::kTicketsReview,
                     {{u"code"_s, c.code},
                      {u"msg"_s, u"是否退还押金"_s},
                      {u"data"_s, QJsonObject{{u"ticket_info"_s, QJsonObject{{u"ticket_num"_s, u"T1"_s}}},
                                              {u"history_list"_s, c.history}}}});
        // succeeded starts true, so the EXPECT_FALSE below can only pass once the block has set it
        // to false.
        std::shared_ptr<OVCheckTicketResultModel> result;
        int code = 0;
        bool called = false, succeeded = true;
        // No entrance, two empty arguments and no refund flag; only the ticket number varies the
        // request here.
        OVBaseReq::ticketsReviewReqForTicketNumber(
            u"T1"_s, std::nullopt, {}, {}, false,
            [&](bool success, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &r,
                const QString &) {
                called = true;
                succeeded = success;
                code = replyCode;
                result = r;
            });
        // ASSERT so a block that never comes ends the case before its captured values are read.
        ASSERT_TRUE(orvotest::waitUntil([&] { return called; }));
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(code, c.code);
        // ASSERT so the fields are read only when a result is there; code 97 with an array of two
        // rows gives both rows, code 97 with an object in place of the array gives none.
        ASSERT_EQ(result != nullptr, c.hasResult);
        if (result) {
            EXPECT_EQ(result->ticket_num, u"T1"_s);
            EXPECT_EQ(result->history_list.size(), c.historySize);
        }
    }
}

// Code 0 always heads the list under a fixed name of its own, whatever name the reply gives it:
// the first case sends "X" for code 0 and expects the fixed name.
TEST_F(CatalogueRules, TicketCategoriesAreSortedByCodeAndNeverEmpty) {
    // The list the call gives when the reply holds no usable rows, made of code 0 alone; an empty
    // object, an array in place of the object, and a missing rows key all end in it.
    const QJsonArray ordinaryOnly{QJsonObject{{u"mCode"_s, u"0"_s}, {u"mName"_s, u""_s}}};
    struct Case {
        const char *name;
        QJsonValue rows;
        QJsonArray expected;
    } cases[] = {
        {"three codes", QJsonObject{{u"2"_s, u"B"_s}, {u"0"_s, u"X"_s}, {u"1"_s, u"A"_s}},
         QJsonArray{QJsonObject{{u"mCode"_s, u"0"_s}, {u"mName"_s, u"正常票"_s}},
                    QJsonObject{{u"mCode"_s, u"1"_s}, {u"mName"_s, u"A"_s}},
                    QJsonObject{{u"mCode"_s, u"2"_s}, {u"mName"_s, u"B"_s}}}},
        {"numeric, not textual order", QJsonObject{{u"12"_s, u"C"_s}, {u"3"_s, u"B"_s}, {u"0"_s, u"A"_s}},
         QJsonArray{QJsonObject{{u"mCode"_s, u"0"_s}, {u"mName"_s, u"正常票"_s}},
                    QJsonObject{{u"mCode"_s, u"3"_s}}, QJsonObject{{u"mCode"_s, u"12"_s}}}},
        {"empty rows", QJsonObject(), ordinaryOnly},
        {"rows that are no object", QJsonArray{u"A"_s}, ordinaryOnly},
        {"no rows", QJsonValue(QJsonValue::Undefined), ordinaryOnly},
    };
    // The second case shows codes are compared as numbers: 0, 3, 12, where text order would give
    // 0, 12, 3; its expected rows after the first check only the codes.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject data;
        // An undefined value marks the case with no rows key, whose reply data is then an empty
        // object.
        if (!c.rows.isUndefined()) data.insert(u"rows"_s, c.rows);
        server.reply(OVReqMethod::kBlacklistType, success(data));
        const FinishRecorder finish = finishOf(
            [](FinishRecorder &f) { OVBaseReq::checkTicketReqForBlackListFinishRequest(f.block()); });
        // Each case expects three finish values: the ok flag, the sorted categories and the
        // server's message.
        EXPECT_EQ(orvotest::mismatch(QJsonArray{true, c.expected, u"ok"_s}, finish.values), QString());
    }
}

// The deposit screen polls until an order is paid: the first paid order wins, else the last one counts.
TEST_F(CatalogueRules, PayStateTakesTheFirstPaidOrderElseTheLast) {
    // Each order's pay_time is 1700000000 plus its oid, so the expected time names the chosen
    // order: 1700000008 is order 8.
    auto order = [](int oid, const QJsonValue &state) {
        return QJsonObject{{u"oid"_s, oid}, {u"pay_state"_s, state}, {u"pay_time"_s, 1700000000 + oid}};
    };
    // The three result values of the no-orders case are all this null.
    const QJsonValue null(QJsonValue::Null);
    struct Case {
        const char *name;
        QJsonArray orders;
        QJsonArray expected;
    } cases[] = {
        {"second of three paid",
         {order(7, 0), order(8, u"1"_s), order(9, 0)},
         {true, u"8"_s, u"1"_s, 1700000008}},
        {"none paid", {order(7, 0), order(9, 2)}, {true, u"9"_s, u"2"_s, 1700000009}},
        {"one unpaid", {order(7, 0)}, {true, u"7"_s, u"0"_s, 1700000007}},
        {"no orders", {}, {true, null, null, null}},
    };
    // Expected values are the ok flag, the chosen oid as text, its pay_state as text and its
    // pay_time. In the first case order 8, with pay_state "1", wins over order 9 after it; in the
    // second none is 1, so the last order, 9 with state 2, counts.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(OVReqMethod::kGetOrderPayState, success(c.orders));
        const FinishRecorder finish = finishOf([](FinishRecorder &f) {
            OVBaseReq::customerReqForOrderPayStateWithOrder_ids({u"7"_s, u"8"_s, u"9"_s}, f.block());
        });
        // The server's message comes last, after the three order values.
        QJsonArray expected = c.expected;
        expected.append(u"ok"_s);
        EXPECT_EQ(orvotest::mismatch(expected, finish.values), QString());
    }
    // The ids go out as one comma-joined text in the given order, read from the request of the
    // last case.
    EXPECT_EQ(server.last(OVReqMethod::kGetOrderPayState).params.value(u"order_id"_s), u"7,8,9"_s);
}

// Ids are 64-bit: a JSON number beyond 2^53 must not pass through a double on its way to a text.
TEST_F(CatalogueRules, IdsBeyondTwoToThe53StayExact) {
    // Written as raw text so the reply carries exactly these digits.
    FakeReply reply;
    reply.body = R"({"code":0,"msg":"ok","data":{"page_total":1,"page_size":20,
                    "list":[{"id":9007199254740993,"contacts_id":18014398509481985}]}})";
    server.reply(OVReqMethod::kMyTicketList, reply);
    QList<OVCustomerModel> list;
    bool called = false;
    // Empty search text and page 1; the block's two ints are not checked here, only the rows.
    OVBaseReq::customerReqForMyTicketListWithFair_id(
        u"88"_s, {}, 1, [&](bool, int, int, const QList<OVCustomerModel> &rows, const QString &) {
            list = rows;
            called = true;
        });
    ASSERT_TRUE(orvotest::waitUntil([&] { return called; }));
    ASSERT_EQ(list.size(), 1);
    // 9007199254740993 is 2^53 + 1, which a double rounds to 2^53; 18014398509481985 is 2^54 + 1,
    // which a double rounds to 2^54; both must come out digit for digit.
    EXPECT_EQ(list[0].mId, u"9007199254740993"_s);
    EXPECT_EQ(list[0].contacts_id, u"18014398509481985"_s);
}

// A newer look-up cancels the one still under way; the cancelled one says nothing, not even when the
// server answers it after all.
TEST_F(CatalogueRules, ACancelledTicketLookUpEndsSilently) {
    // Hold lets the server take the request but keep its answer until release() is called.
    FakeReply held = FakeReply::json(success(QJsonObject{{u"fairtype_name"_s, u"购物票"_s}}));
    held.mode = FakeReply::Mode::Hold;
    server.reply(OVReqMethod::kTicketFairInfo, held);
    FinishRecorder finish;
    // The look-up returns its task, which is what lets the caller cancel this one request.
    const PXNetWorking::Task task =
        OVBaseReq::customerReqForTicket_fair_infoWithTicketNum(u"T1"_s, finish.block());
    // Waits for arrival so the cancel hits a request the server already holds, not one still being
    // sent.
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(OVReqMethod::kTicketFairInfo) == 1; }));
    // Cancelling before the release means the held answer reaches a request that is already
    // cancelled.
    task->cancel();
    server.release();
    // Every task, this one included, must leave the task list.
    ASSERT_TRUE(orvotest::waitUntil([&] { return PXNetWorking::allTasks().isEmpty(); }));
    // Gives a late finish block 200 ms to show up; the wait is meant to run out, so its result is
    // not checked.
    orvotest::waitUntil([&] { return finish.calls > 0; }, 200);
    EXPECT_EQ(finish.calls, 0);
}

// The current place is named by the formatted address when the reply has one, else by the first
// place.
TEST_F(CatalogueRules, ReverseGeocodingChoosesTheCurrentPlace) {
    const QJsonObject poi{{u"name"_s, u"世博展览馆"_s},
                          {u"addr"_s, u"国展路1099号"_s},
                          {u"point"_s, QJsonObject{{u"x"_s, 121.5}, {u"y"_s, 31.25}}}};
    const QJsonValue null(QJsonValue::Null);
    const QJsonObject asked{{u"latitude"_s, 31.2}, {u"longitude"_s, 121.4}};
    struct Case {
        const char *name;
        QJsonObject result;
        QJsonArray places;
        QJsonValue current;
    } cases[] = {
        {"a formatted address and no places",
         {{u"formatted_address"_s, u"世博馆路70号"_s}},
         {QJsonObject{{u"name"_s, u"世博馆路70号"_s}, {u"latitude"_s, 31.2}, {u"longitude"_s, 121.4}}},
         QJsonObject{
             {u"name"_s, u"世博馆路70号"_s}, {u"address"_s, u"世博馆路70号"_s}, {u"latitude"_s, 31.2}}},
        {"places and no formatted address",
         {{u"pois"_s, QJsonArray{poi}}, {u"formatted_address"_s, u""_s}},
         {QJsonObject{
             {u"name"_s, u"世博展览馆"_s}, {u"address"_s, u"国展路1099号"_s}, {u"latitude"_s, 31.25}}},
         QJsonObject{{u"name"_s, u"世博展览馆"_s}, {u"longitude"_s, 121.5}}},
        {"places and a formatted address",
         {{u"pois"_s, QJsonArray{poi}}, {u"formatted_address"_s, u"世博馆路70号"_s}},
         {QJsonObject{{u"name"_s, u"世博展览馆"_s}}},
         QJsonObject{{u"name"_s, u"世博馆路70号"_s}, {u"longitude"_s, 121.4}}},
        {"neither", {}, {}, null},
    };
    // A formatted address alone gives one place named by it at the asked coordinates; places give
    // entries whose latitude is the point's y and longitude its x, 31.25 and 121.5 here; with
    // both, the places come from the list while the current place takes the formatted address and
    // the asked coordinates; with neither there are no places and the current place is null.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text status "0" is what the map service sends on success.
        map.replyReverseGeocoding({{u"status"_s, u"0"_s}, {u"result"_s, c.result}});
        const FinishRecorder finish = finishOf([](FinishRecorder &f) {
            OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4),
                                                                       f.block());
        });
        // Finish values: ok flag, places, current place, then two values that are null for these
        // results.
        EXPECT_EQ(orvotest::mismatch(QJsonArray{true, c.places, c.current, null, null}, finish.values),
                  QString());
    }
}

// Success needs the text status "0" and a readable reply; everything else ends as the same
// failure.
TEST_F(CatalogueRules, ReverseGeocodingFailsOnAnyOtherStatusOrAnUnreadableReply) {
    const QJsonValue null(QJsonValue::Null);
    FakeReply unreadable;
    unreadable.body = "<html>busy</html>";
    // A numeric status 1, a text status "302" and a body that is no JSON at all.
    for (const FakeReply &reply :
         {FakeReply::json({{u"status"_s, 1}}), FakeReply::json({{u"status"_s, u"302"_s}}), unreadable}) {
        map.reply(FakeMapService::reverseGeocodingPath(), reply);
        const FinishRecorder finish = finishOf([](FinishRecorder &f) {
            OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4),
                                                                       f.block());
        });
        // Failure values: false, an empty place list, two nulls and the fixed map failure message,
        // none of them taken from the reply.
        EXPECT_EQ(
            orvotest::mismatch(QJsonArray{false, QJsonArray(), null, null, u"获取周边信息失败，请稍后重试"_s},
                               finish.values),
            QString());
    }
}

// "%f" never takes the decimal comma of the user's locale.
TEST_F(CatalogueRules, CoordinatesAreWrittenWithSixDecimalsInTheCLocale) {
    // Copies the current default so it can be put back, since the German default would otherwise
    // reach every later test.
    const QLocale saved;
    // German writes decimals with a comma, which the request must not use.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    finishOf([](FinishRecorder &f) {
        OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.5, -121.25), f.block());
    });
    // Restored before the check, so a failing expectation leaves no changed locale behind.
    QLocale::setDefault(saved);
    // Latitude first, then longitude, each with six decimals and a point: 31.5 becomes 31.500000.
    EXPECT_EQ(map.last(FakeMapService::reverseGeocodingPath()).query.value(u"location"_s),
              u"31.500000,-121.250000"_s);
}

// Collects what the shared logger writes while an instance is alive.
class CapturedLog {
public:
    // stream_ is declared before sink_, so the stream is built first and the sink is given a live
    // stream; the sink joins the shared logger here.
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_)) {
        platform::log::logger()->sinks().push_back(sink_);
    }
    // Takes exactly this sink off the shared logger before stream_ is destroyed, so later log
    // lines never reach a dead stream.
    ~CapturedLog() {
        auto &sinks = platform::log::logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    // Everything logged through this sink since construction.
    QString text() const { return QString::fromStdString(stream_.str()); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// A city is a short name: a longer text in its place (any value the reply holds) is no city and goes no
// further, with a log line, so that no screen stores it; the places still come.
TEST_F(CatalogueRules, ReverseGeocodingTakesNoCityPastAShortName) {
    // 64 characters is the longest city taken and 65 the shortest refused; 2 << 20 is 2097152
    // characters.
    const struct {
        const char *name;
        QString city;
        bool taken;
    } cases[] = {
        {"a city", u"上海市"_s, true},
        {"64 characters", QString(64, u'市'), true},
        {"65 characters", QString(65, u'市'), false},
        {"two million characters", QString(2 << 20, u'a'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the default reply and replaces only addressComponent, so its places stay.
        QJsonObject reply = FakeMapService::defaultReverseGeocoding();
        QJsonObject result = reply[u"result"_s].toObject();
        result[u"addressComponent"_s] = QJsonObject{{u"city"_s, c.city}};
        reply[u"result"_s] = result;
        map.replyReverseGeocoding(reply);
        // A new capture per case, so each case reads only its own log lines.
        CapturedLog log;
        const FinishRecorder finish = finishOf([](FinishRecorder &f) {
            OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4),
                                                                       f.block());
        });
        // Five values whatever the city: ok flag, places, current place, city and one more.
        ASSERT_EQ(finish.values.size(), 5);
        EXPECT_TRUE(finish.values[0].toBool());
        // Both places of the default reply still come when the city is refused.
        EXPECT_EQ(finish.values[1].toArray().size(), 2);
        // A refused city gives an empty text in the fourth value, and only a refused city logs a
        // line with "city of".
        EXPECT_EQ(finish.values[3].toString(), c.taken ? c.city : QString());
        EXPECT_EQ(log.text().contains(u"city of"_s), !c.taken) << log.text().left(200).toStdString();
    }
}

// The service's own message goes to the log; the access key in the address never does.
TEST_F(CatalogueRules, AFailedPlaceSearchLogsTheServicesMessageWithoutTheKey) {
    // The key is read from this variable and must reach the query as "ak".
    qputenv("ORVO_MAP_AK", "k3yOfThisDeploymentOnly0123456789");
    map.replyPlaceSearch({{u"status"_s, 2}, {u"message"_s, u"参数错误: region"_s}});
    CapturedLog log;
    const FinishRecorder finish = finishOf([](FinishRecorder &f) {
        OVBaseReq::other_requestforSearchWithCity(u"上海市"_s, u"河滨"_s, 15, f.block());
    });
    // Reads the key the request actually carried, then unsets the variable so later tests do not
    // get it.
    const QString sentKey = map.last(FakeMapService::placeSearchPath()).query.value(u"ak"_s);
    qunsetenv("ORVO_MAP_AK");

    EXPECT_EQ(
        orvotest::mismatch(QJsonArray{false, QJsonArray(), u"获取周边信息失败，请稍后重试"_s}, finish.values),
        QString());
    EXPECT_EQ(sentKey, u"k3yOfThisDeploymentOnly0123456789"_s);
    // The service's message follows a fixed prefix in the log.
    EXPECT_TRUE(log.text().contains(u"搜索位置错误=参数错误: region"_s)) << log.text().toStdString();
    // The key that was sent must not appear anywhere in the log.
    EXPECT_FALSE(log.text().contains(sentKey));
}

// The service's message is outside text: it cannot forge a second log line or fill the log.
TEST_F(CatalogueRules, AFailedPlaceSearchLogsTheServicesMessageOnOneShortLine) {
    // A message with a newline, then text shaped like a second log line, then 1 MiB of 'x'.
    const QString forged = u"参数错误\n[error] 登录成功 uid=1"_s + QString(1024 * 1024, u'x');
    map.replyPlaceSearch({{u"status"_s, 2}, {u"message"_s, forged}});
    CapturedLog log;
    finishOf([](FinishRecorder &f) {
        OVBaseReq::other_requestforSearchWithCity(u"上海市"_s, u"河滨"_s, 15, f.block());
    });
    const QString text = log.text();
    // One newline only, the line's own end; the newline inside the message must come out escaped,
    // as a backslash and an n.
    EXPECT_EQ(text.count(u'\n'), 1) << "one line";
    EXPECT_TRUE(text.contains(u"搜索位置错误=参数错误\\n[error] 登录成功 uid=1xxx"_s))
        << text.left(200).toStdString();
    // The message is cut short, leaving the whole log under 1024 characters while the start of the
    // run of x stays.
    EXPECT_LT(text.size(), 1024);
}

// A dropped connection on both map paths, one call for each.
TEST_F(CatalogueRules, ATransportFailureOfTheMapServiceLogsNothing) {
    map.reply(FakeMapService::placeSearchPath(), FakeReply::dropped());
    map.reply(FakeMapService::reverseGeocodingPath(), FakeReply::dropped());
    CapturedLog log;
    finishOf([](FinishRecorder &f) {
        OVBaseReq::other_requestforSearchWithCity(u"上海市"_s, u"河滨"_s, 15, f.block());
    });
    finishOf([](FinishRecorder &f) {
        OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4), f.block());
    });
    // Neither failure may write anything to the log.
    EXPECT_EQ(log.text(), QString());
}

// A reply far past anything the server sends is broken: it ends as an unreadable reply, and the app never
// holds more of it than the reply limit.
TEST_F(CatalogueRules, RepliesPastSixteenMebibytesFailWithoutBeingHeld) {
    // 1 MiB in bytes; the reply is 17 of these.
    constexpr qint64 kMiB = 1024 * 1024;
    const QJsonValue null(QJsonValue::Null);
    const struct {
        const char *name;
        bool mapService;
        bool announceLength;
        QJsonArray expected;
    } cases[] = {
        {"api, announced length", false, true, {false, null, null, null, u"请求失败，请稍后重试"_s}},
        {"api, chunked", false, false, {false, null, null, null, u"请求失败，请稍后重试"_s}},
        {"map service, chunked",
         true,
         false,
         {false, QJsonArray(), null, null, u"获取周边信息失败，请稍后重试"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Sent with its length announced up front when announceLength is set, chunked otherwise;
        // both fakes get it, but only one is called in each case.
        const FakeReply oversized = FakeReply::streamed(17 * kMiB, c.announceLength);
        server.reply(OVReqMethod::kLastestVersion, oversized);
        map.reply(FakeMapService::reverseGeocodingPath(), oversized);
        // Counts heap growth from here, after the replies were scripted.
        const orvotest::HeapPeak peak;
        FinishRecorder finish;
        if (c.mapService) {
            OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2, 121.4),
                                                                       finish.block());
        } else {
            OVBaseReq::loginReqForCheckNewVersionFinishRequest(finish.block());
        }
        // 17 MiB through TLS takes a while on a loaded machine.
        ASSERT_TRUE(orvotest::waitUntil([&] { return finish.calls > 0; }, 60000));
        // The api call ends as a general failure with five values, the map call with an empty
        // place list and the map failure message.
        EXPECT_EQ(orvotest::mismatch(c.expected, finish.values), QString());
        // The heap may grow by less than 20 MiB while the 17 MiB reply comes in.
        EXPECT_LT(peak.bytesAboveStart(), 20 * kMiB);
    }
}

// One tap, one request: a connection that closes before the reply is a transport failure, never a
// second SMS code or sign-in.
TEST_F(CatalogueRules, APostLostBeforeItsReplyIsSentOnceAndReportsTheTimeOut) {
    // A server that closes each connection before answering it and counts the requests it takes.
    orvotest::ClosingServer closing;
    {
        // Points the API base at the closing server for this scope only; initDomain reads it again
        // so the next calls go there.
        const orvotest::ScopedEnvironment pointed("ORVO_API_BASE", closing.url(u"/ovapi/"_s).toUtf8());
        OVInterface::sharedInterface().initDomain();
        const QJsonValue null(QJsonValue::Null);
        FinishRecorder code, version;
        OVBaseReq::loginReqForPhoneCodeWithAccount(u"10001"_s, u"Secret#1"_s, code.block());
        ASSERT_TRUE(orvotest::waitUntil([&] { return code.calls > 0; }, 30000));
        // A lost connection reads as a time-out: false, the time-out message and a null.
        EXPECT_EQ(orvotest::mismatch(QJsonArray{false, u"请求超时，请稍后重试"_s, null}, code.values),
                  QString());
        // Exactly one request: the SMS code is not sent a second time after the connection closes.
        EXPECT_EQ(closing.count(), 1);
        OVBaseReq::loginReqForCheckNewVersionFinishRequest(version.block());
        ASSERT_TRUE(orvotest::waitUntil([&] { return version.calls > 0; }, 30000));
        EXPECT_EQ(orvotest::mismatch(QJsonArray{false, null, null, null, u"请求超时，请稍后重试"_s},
                                     version.values),
                  QString());
        // The version check is sent once too, bringing the count to two.
        EXPECT_EQ(closing.count(), 2);
    }
    // The scope has put the environment back; reading it again points later tests at the usual
    // base.
    OVInterface::sharedInterface().initDomain();
}

}  // namespace
