// The demo server program answers a method from the reply file that the request's parameters choose.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/TrustStore.h"
#include "platform/ui/Image.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The demo server program on a data folder, the catalogue pointed at it.
class DemoServer : public ::testing::Test {
protected:
    // Starts the demo server on `data`, asking it to write its certificate authority into
    // `authority`, and waits up to 20000 ms until its output holds the ORVO_SITE_ROOT= line. It
    // then reads the ORVO_API_BASE line from everything printed so far and puts that value in the
    // environment. Next it re-initialises the shared interface and trusts each certificate in
    // ca.pem. Those last two steps come after the server has printed its lines, since both the
    // address and the certificate file come from the server.
    void startServer(const QString &data) {
        // Connected before start() so no early output is missed; every chunk is appended to
        // `output`, which is never cleared, so later checks search all the server has printed
        // since it started.
        QObject::connect(&server, &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromUtf8(server.readAllStandardOutput()); });
        server.start(QCoreApplication::applicationDirPath() + u"/../orvo-demo-server"_s,
                     {u"--ca-out"_s, authority.filePath(u"ca.pem"_s), u"--data"_s, data});
        ASSERT_TRUE(server.waitForStarted()) << server.errorString().toStdString();
        ASSERT_TRUE(orvotest::waitUntil([this] { return output.contains(u"ORVO_SITE_ROOT="_s); }, 20000))
            << output.toStdString();
        // MultilineOption lets ^ and $ match at each line, so the address line is found wherever
        // it sits in the output; `.` stops at the line's end, so the capture is the value alone.
        const QRegularExpression base(u"^ORVO_API_BASE=(.*)$"_s, QRegularExpression::MultilineOption);
        // Kept in a unique_ptr so the variable stays set for the whole test and is dropped at a
        // known point, the reset() at the start of TearDown.
        apiBase = std::make_unique<orvotest::ScopedEnvironment>("ORVO_API_BASE",
                                                                base.match(output).captured(1).toUtf8());
        // Called after the variable is set here and again in TearDown after it is dropped, so the
        // shared interface is re-initialised under each environment.
        OVInterface::sharedInterface().initDomain();
        for (const QSslCertificate &ca : QSslCertificate::fromPath(authority.filePath(u"ca.pem"_s)))
            platform::net::addTrustedCaForTests(ca);
    }

    // Undoes startServer in reverse: drops the address variable, then re-initialises the interface
    // without it, so a later test does not reach a stopped server. Then it kills the process and
    // waits for it, so it has ended before the QProcess member is destroyed.
    void TearDown() override {
        apiBase.reset();
        OVInterface::sharedInterface().initDomain();
        server.kill();
        server.waitForFinished();
    }

    // A temporary folder that holds only ca.pem; the server writes the file and startServer reads
    // it back.
    QTemporaryDir authority;
    QProcess server;
    QString output;
    std::unique_ptr<orvotest::ScopedEnvironment> apiBase;
};

// Fills its own reply folder, so each case depends only on the files written in SetUp and on the
// two copied from the source tree.
class DemoReplies : public DemoServer {
protected:
    // Reply files are named by the method, then by "@key=value" for each parameter they need, and
    // "@once" for a one-off answer. Every file is written before the server starts, because the
    // server is given this folder when it starts.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(u"replies"_s));
        const QString sms = u"harlo.erp.appvisit.get_msg_content"_s;
        writeText(sms + u".json"_s, u"any"_s);
        writeText(sms + u"@state=1.json"_s, u"refused"_s);
        writeText(sms + u"@state=2@way=6.json"_s, u"on own"_s);
        writeText(sms + u"@state=2@way=5.json"_s, u"bus"_s);
        writeText(sms + u"@state=2@way=5@pick_car_id=12.json"_s, u"line 12"_s);
        // "way=" names the parameter with an empty value. The cases below show that {state: 3}
        // picks this file, while {state: 3, way: 6} falls back to the method's own file.
        writeText(sms + u"@state=3@way=.json"_s, u"not sure"_s);
        writeText(sms + u"@state=4.json"_s, u"again"_s);
        // Wins over the plain state=4 file for the first matching request only; the second test
        // shows that later requests get "again".
        writeText(sms + u"@state=4@once.json"_s, u"first"_s);
        // Only chosen files: a request none of them fits is refused.
        writeText(u"harlo.erp.appvisit.get_locker@fair_id=88.json"_s, u"pool"_s);
        // Written raw, not through writeText, and named with a parameter that has no "=value". The
        // first test expects the server to print that it skipped this file.
        ASSERT_NO_FATAL_FAILURE(writeFile(u"harlo.erp.appvisit.add@state.json"_s, "{}"));
        // The gate's deposit question and its refund, as the demo keeps them.
        for (const QString &name :
             {u"harlo.erp.scene.tickets_review@ticket_num=10006.json"_s,
              u"harlo.erp.scene.tickets_review@refund_deposit=1@ticket_num=10006.json"_s}) {
            // The two gate-check replies are taken as the source tree's demo keeps them, so the
            // refund test checks the shipped data and not a copy written here.
            QFile demo(orvotest::sourceTree() + u"/demo/replies/"_s + name);
            ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
            // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside writeFile returns
            // only from writeFile; without it, SetUp would go on and start the server.
            ASSERT_NO_FATAL_FAILURE(writeFile(name, demo.readAll()));
        }

        ASSERT_NO_FATAL_FAILURE(startServer(folder.path()));
    }

    // Writes into the replies subfolder; the QFile closes, and so flushes, when it goes out of
    // scope.
    void writeFile(const QString &name, const QByteArray &content) {
        QFile file(folder.filePath(u"replies/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Wraps `text` as the reply body {"code": "0", "msg": "", "data": [text]}. smsText reads the
    // same text back, so each case compares only the text the chosen file carries.
    void writeText(const QString &name, const QString &text) {
        ASSERT_NO_FATAL_FAILURE(writeFile(
            name,
            QJsonDocument(QJsonObject{{"code", "0"}, {"msg", ""}, {"data", QJsonArray{text}}}).toJson()));
    }

    // The SMS text answered for the parameters; nothing for a refusal.
    std::optional<QString> smsText(const QVariantMap &params) {
        // Stays empty until the callback runs, which lets the wait below tell "no answer yet" from
        // an answer.
        std::optional<std::pair<bool, QString>> outcome;
        // The callback captures `outcome` by reference, so this method must not return before it
        // has run; the wait below covers that.
        OVBaseReq::getVisitSMSWithParamer(params, [&](bool success, const QString &text, const QString &) {
            outcome = std::make_pair(success, text);
        });
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.has_value(); }, 10000));
        // A timeout and a failed reply both give nullopt, which the tests compare as a refusal.
        if (!outcome || !outcome->first) return std::nullopt;
        return outcome->second;
    }

    QTemporaryDir folder;
};

// Extra parameters that no file names do not count against a file. {state: 2, way: 6, fair_id: 88}
// still gets "on own". {state: 2, way: 5, pick_car_id: 13} misses the pick_car_id=12 file and gets
// "bus". {state: 2} alone gets "any", because every state=2 file also names way.
TEST_F(DemoReplies, TheFileNamingTheMostMatchingParametersAnswersElseTheMethodsOwn) {
    const struct {
        QVariantMap params;
        QString text;
    } cases[] = {
        {{{u"state"_s, u"1"_s}}, u"refused"_s},
        {{{u"state"_s, u"2"_s}, {u"way"_s, u"6"_s}, {u"fair_id"_s, u"88"_s}}, u"on own"_s},
        {{{u"state"_s, u"2"_s}, {u"way"_s, u"5"_s}, {u"pick_car_id"_s, u"12"_s}}, u"line 12"_s},
        {{{u"state"_s, u"2"_s}, {u"way"_s, u"5"_s}, {u"pick_car_id"_s, u"13"_s}}, u"bus"_s},
        {{{u"state"_s, u"3"_s}}, u"not sure"_s},
        {{{u"state"_s, u"3"_s}, {u"way"_s, u"6"_s}}, u"any"_s},
        {{{u"state"_s, u"2"_s}}, u"any"_s},
        {{}, u"any"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(smsText(c.params), std::optional(c.text))
            << QJsonDocument::fromVariant(c.params).toJson().toStdString();
    // Confirms that the badly named add file was reported as skipped rather than used.
    EXPECT_TRUE(output.contains(u"skipped harlo.erp.appvisit.add@state.json"_s)) << output.toStdString();
}

// A page that fails once in the demo shows the retry: its file answers the first matching request only.
TEST_F(DemoReplies, AFileMarkedOnceAnswersOnlyTheFirstMatchingRequest) {
    // Same parameters three times: the @once file answers the first, then the plain state=4 file
    // answers every later one.
    const QVariantMap params{{u"state"_s, u"4"_s}};
    EXPECT_EQ(smsText(params), std::optional(u"first"_s));
    EXPECT_EQ(smsText(params), std::optional(u"again"_s));
    EXPECT_EQ(smsText(params), std::optional(u"again"_s));
    // A request that does not match state=4 still gets its own file, so using the @once file up
    // changes nothing else.
    EXPECT_EQ(smsText({{u"state"_s, u"1"_s}}), std::optional(u"refused"_s));
}

TEST_F(DemoReplies, AMethodWithOnlyChosenFilesRefusesTheRest) {
    // get_locker has only a fair_id=88 file and no plain method file, so fair_id 89 finds nothing
    // to fall back on.
    const auto pool = [&](const QString &fairId) {
        std::optional<bool> success;
        OVBaseReq::getVisitInfoWithWithParamer(
            {{u"fair_id"_s, fairId}}, true,
            [&](bool ok, const QJsonObject &, const QString &) { success = ok; });
        EXPECT_TRUE(orvotest::waitUntil([&] { return success.has_value(); }, 10000));
        // A timeout counts as a refusal.
        return success.value_or(false);
    };
    EXPECT_TRUE(pool(u"88"_s));
    EXPECT_FALSE(pool(u"89"_s));
}

// The data folder holds no pay-state file, so these answers come from the server itself. 701 is
// polled in the first, second and third calls; only the third returns "1". 703 starts its own
// count at its first poll.
TEST_F(DemoReplies, ADepositOrderIsPaidFromItsThirdPoll) {
    const auto payState = [&](const QStringList &orderIds) {
        std::optional<QString> state;
        OVBaseReq::customerReqForOrderPayStateWithOrder_ids(
            orderIds, [&](bool, const QString &, const QString &payState, const QJsonValue &,
                          const QString &) { state = payState; });
        EXPECT_TRUE(orvotest::waitUntil([&] { return state.has_value(); }, 10000));
        // An empty string on timeout, which never equals "0" or "1".
        return state.value_or(QString());
    };
    EXPECT_EQ(payState({u"701"_s}), u"0"_s);
    EXPECT_EQ(payState({u"701"_s, u"702"_s}), u"0"_s);
    EXPECT_EQ(payState({u"701"_s, u"702"_s}), u"1"_s) << "the third poll of 701";
    EXPECT_EQ(payState({u"703"_s}), u"0"_s) << "each order counts its own polls";
}

TEST_F(DemoReplies, ADepositRefundedAtTheGateIsPushedAfterwards) {
    const auto check = [&](bool refund) {
        std::optional<int> code;
        // The same ticket number goes in both the first and fourth arguments, and only the refund
        // flag differs between the two calls.
        OVBaseReq::ticketsReviewReqForTicketNumber(
            u"10006"_s, std::nullopt, {}, u"10006"_s, refund,
            [&](bool, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &, const QString &) {
                code = replyCode;
            });
        EXPECT_TRUE(orvotest::waitUntil([&] { return code.has_value(); }, 10000));
        // -2 on timeout, so a lost reply cannot pass for either expected code.
        return code.value_or(-2);
    };
    // The plain check answers 97 and the refund check answers 0, from the two copied demo files.
    EXPECT_EQ(check(false), 97);
    EXPECT_EQ(check(true), 0);
    // The push is printed after the reply, so the test waits for it instead of reading the output
    // at once.
    EXPECT_TRUE(orvotest::waitUntil([&] { return output.contains(u"the refund is pushed"_s); }, 10000));
    // Exactly one line: the refund pushed once, and the plain check before it pushed nothing.
    EXPECT_EQ(output.count(u"the refund is pushed"_s), 1) << "only the refund pushes";
}

// The demo's own data, as a newcomer meets it: every built screen can be reached, known codes pass,
// unknown ones get the server's refusal, and a count agrees with the list it counts.
class TheDemo : public DemoServer {
protected:
    // Unlike DemoReplies, this fixture serves the demo folder that ships in the source tree.
    void SetUp() override { startServer(orvotest::sourceTree() + u"/demo"_s); }

    // The reply's data to a method with these parameters; nothing when it was refused.
    std::optional<QJsonValue> data(const QString &method, const QVariantMap &params) {
        // The outer optional means "answered". The inner one holds the reply's data, or nothing
        // when the request failed.
        std::optional<std::optional<QJsonValue>> outcome;
        OVReqParams sent = OVReqParams::own(method);
        // Copies each map entry into the request's own parameters.
        for (auto it = params.begin(); it != params.end(); ++it) sent.set(it.key(), it.value());
        OVReqCall::post(
            sent, [&](const QJsonObject &reply, const QString &) { outcome = OVReqCall::data(reply); },
            [&](int, const QJsonObject &, const QString &) { outcome = std::optional<QJsonValue>(); });
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.has_value(); }, 10000)) << method.toStdString();
        // Flattens the two levels: a timeout and a refusal both come out as nullopt.
        return outcome.value_or(std::nullopt);
    }
    // Gives -1 when the request failed, so a check for 0 rows cannot pass on a refusal. An empty
    // `list` counts the data itself as an array; otherwise it counts the array under that key.
    qsizetype count(const QString &method, const QVariantMap &params, QLatin1StringView list) {
        const std::optional<QJsonValue> found = data(method, params);
        if (!found) return -1;
        return (list.isEmpty() ? found->toArray() : found->toObject().value(list).toArray()).size();
    }
    struct Outcome {
        bool success = false;
        QString message;
        QJsonObject reply;
    };
    // `call` is handed a `done` callback that fills `outcome`. The wait holds this frame alive
    // until it runs; on timeout the default Outcome, with success false, is returned.
    Outcome await(const std::function<void(std::function<void(bool, const QString &, const QJsonObject &)>)> &call) {
        std::optional<Outcome> outcome;
        call([&](bool success, const QString &message, const QJsonObject &reply) {
            outcome = Outcome{success, message, reply};
        });
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.has_value(); }, 10000));
        return outcome.value_or(Outcome{});
    }
    Outcome ticketCheck(const QString &number, const QString &source) {
        // The outer lambda runs at once, but the request's callback runs later. So the inner
        // lambdas copy `done` by value instead of keeping a reference to a parameter that has gone
        // by then.
        return await([&](auto done) {
            OVBaseReq::ticketsReviewReqForTicketNumber(
                number, std::nullopt, source, {}, false,
                [done](bool success, int, const std::shared_ptr<OVCheckTicketResultModel> &,
                       const QString &message) { done(success, message, {}); });
        });
    }
    Outcome exhibitorCheck(const QString &code) {
        return await([&](auto done) {
            OVBaseReq::checkSellerExhibitorCode(
                code, std::nullopt,
                [done](bool success, int, const std::shared_ptr<OVCheckTicketResultModel> &,
                       const QString &message) { done(success, message, {}); });
        });
    }
    // "get" = "1" with the ticket number asks for the balance. The whole reply is passed on so the
    // test can read data.ticket_num.
    Outcome balance(const QString &ticket) {
        return await([&](auto done) {
            OVBaseReq::ticketRefundWithParamer({{u"get"_s, u"1"_s}, {u"ticket_num"_s, ticket}},
                                               [done](bool success, const QString &message,
                                                      const QJsonObject &reply) { done(success, message, reply); });
        });
    }
};

TEST_F(TheDemo, ReachesTheScreensThatNeedANothingFoundOrAChoice) {
    // A compound keyword other than "花园" finds nothing, which offers "新增小区"; the new compound is made.
    const QString compounds = u"harlo.erp.xiaoqu.get_sel_list"_s;
    // 0 and not -1: the search is answered, with an empty "rows" list.
    EXPECT_EQ(count(compounds, {{u"jp"_s, u"xyz"_s}, {u"current"_s, 1}}, "rows"_L1), 0);
    EXPECT_GT(count(compounds, {{u"jp"_s, u"花园"_s}, {u"current"_s, 1}}, "rows"_L1), 0);
    EXPECT_TRUE(data(u"harlo.erp.xiaoqu.add"_s, {{u"name"_s, u"新小区"_s}}).has_value());

    // The home switches turn the traffic-source note card on, with notes to choose from.
    const std::optional<QJsonValue> switches = data(u"harlo.erp.scene.is_open"_s, {});
    ASSERT_TRUE(switches.has_value());
    EXPECT_EQ(switches->toObject().value("duijiang_note_state"_L1).toString(), u"1"_s);
    EXPECT_GT(switches->toObject().value("duijiang_sel_note"_L1).toArray().size(), 0);

    // The brand search of an unofficial order: initials that find brands and ones that find none.
    const QString brands = u"harlo.erp.apporderprize.jp_brandname"_s;
    // The empty list name counts the brand data itself as the array.
    EXPECT_GT(count(brands, {{u"jp"_s, u"o"_s}, {u"current"_s, 1}}, {}), 0);
    EXPECT_EQ(count(brands, {{u"jp"_s, u"zz"_s}, {u"current"_s, 1}}, {}), 0);

    // The cash-back voucher has no exhibitor of its own, so the form offers the chooser and its search.
    const std::optional<QJsonValue> voucher =
        data(u"harlo.erp.vrk.getUserWelfare"_s, {{u"code_info"_s, u"welfare:20261214002"_s}});
    ASSERT_TRUE(voucher.has_value());
    EXPECT_EQ(voucher->toObject().value("seller_id"_L1).toString(), u"0"_s);
    const QString sellers = u"harlo.erp.vrk.getSellerBrandlist"_s;
    // More than one exhibitor unfiltered; the brand filter narrows the list to exactly one, and
    // "zz" to none.
    EXPECT_GT(count(sellers, {{u"current"_s, 1}}, "list"_L1), 1);
    EXPECT_EQ(count(sellers, {{u"current"_s, 1}, {u"brand_name"_s, u"沙发"_s}}, "list"_L1), 1);
    EXPECT_EQ(count(sellers, {{u"current"_s, 1}, {u"brand_name"_s, u"zz"_s}}, "list"_L1), 0);
}

TEST_F(TheDemo, KnownCodesPassAndTheRestAreRefused) {
    // The card gate's tip is green for exactly this message.
    EXPECT_EQ(ticketCheck(u"10001"_s, u"10"_s).message, u"扫描成功"_s);
    // An empty source still passes the same code.
    EXPECT_TRUE(ticketCheck(u"10001"_s, {}).success);
    EXPECT_EQ(ticketCheck(u"SH20241012001"_s, u"10"_s).message, u"扫描成功"_s);
    // Codes that are valid for other checks are listed too. EX0001 passes the exhibitor check and
    // 10001 passes the ticket check, so each check accepts only its own kind.
    for (const QString &unknown : {u"EX0001"_s, u"GC20241012001"_s, u"welfare:20261214001"_s, u"12345"_s}) {
        const Outcome check = ticketCheck(unknown, u"10"_s);
        EXPECT_FALSE(check.success) << unknown.toStdString();
        EXPECT_EQ(check.message, u"没有该门票"_s);
    }

    const Outcome exhibitor = exhibitorCheck(u"EX0001"_s);
    EXPECT_TRUE(exhibitor.success);
    EXPECT_EQ(exhibitor.message, u"商家入场成功"_s);
    for (const QString &unknown : {u"EX1000"_s, u"10001"_s, u"GC20241012001"_s, u"welfare:20261214001"_s}) {
        const Outcome check = exhibitorCheck(unknown);
        EXPECT_FALSE(check.success) << unknown.toStdString();
        EXPECT_EQ(check.message, u"商家码无效"_s);
    }

    // SH20241012001 passes both the ticket check and the balance, which also returns it as
    // data.ticket_num.
    const Outcome known = balance(u"SH20241012001"_s);
    EXPECT_TRUE(known.success);
    EXPECT_EQ(known.reply[u"data"_s].toObject()[u"ticket_num"_s].toString(), u"SH20241012001"_s);
    for (const QString &unknown : {u"10001"_s, u"SH20241012009"_s, u"EX0001"_s}) {
        const Outcome check = balance(unknown);
        EXPECT_FALSE(check.success) << unknown.toStdString();
        EXPECT_EQ(check.message, u"没有该门票"_s);
    }
}

TEST_F(TheDemo, TheNotAttendingCountOfASheetIsTheLengthOfItsList) {
    // Both values of the flag must give the same agreement between the count and the list.
    for (const bool own : {true, false}) {
        std::optional<QJsonObject> pool;
        OVBaseReq::getVisitInfoWithWithParamer({{u"fair_id"_s, u"89"_s}}, own,
                                               [&](bool, const QJsonObject &data, const QString &) { pool = data; });
        ASSERT_TRUE(orvotest::waitUntil([&] { return pool.has_value(); }, 10000));
        std::optional<QJsonArray> rows;
        OVBaseReq::getUnAttendCustomersWithParamer(
            {{u"fair_id"_s, u"89"_s}, {u"current"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}},
            [&](bool, const QJsonArray &data, const QString &) { rows = data; });
        ASSERT_TRUE(orvotest::waitUntil([&] { return rows.has_value(); }, 10000));
        // The fourth entry of the "count" array is compared with the number of rows.
        EXPECT_EQ(pool->value(u"count"_s).toArray().at(3).toInteger(), rows->size()) << own;
    }
}

TEST_F(TheDemo, EveryGiftComesWithItsPicture) {
    // The same code is looked up as a user's gifts and as an exhibitor's sale gifts.
    for (const bool exhibitor : {false, true}) {
        std::optional<QList<OVGiftItem>> gifts;
        const auto done = [&](bool, const QList<OVGiftItem> &list, const QString &) { gifts = list; };
        if (exhibitor)
            OVBaseReq::userSaleGiftsReqForCode(u"GC20241012001"_s, {}, done);
        else
            OVBaseReq::userGiftsReqForCode(u"GC20241012001"_s, {}, done);
        ASSERT_TRUE(orvotest::waitUntil([&] { return gifts.has_value(); }, 10000));
        // Without this, an empty list would pass the picture loop below without checking anything.
        ASSERT_FALSE(gifts->isEmpty());
        for (const OVGiftItem &gift : std::as_const(*gifts)) {
            SCOPED_TRACE(gift.giftName.toStdString());
            std::optional<platform::Image> picture;
            platform::net::ImageLoader::shared().load(gift.giftImg,
                                                      [&](const platform::Image &image) { picture = image; });
            ASSERT_TRUE(orvotest::waitUntil([&] { return picture.has_value(); }, 10000));
            // A loaded but null image fails here, so a gift pointing at a missing picture is
            // caught.
            EXPECT_FALSE(picture->isNull());
        }
    }
}

}  // namespace
