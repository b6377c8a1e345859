// Reply codes, broken replies and the central end of a sign-in.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"

#include <gtest/gtest.h>
#include <QJsonObject>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kRequestFailed = u"请求失败，请稍后重试"_s;
const QString kBadSignature = u"签名错误，请重新登录"_s;

// state is 0 for success, 1 for failure and 2 for an ended sign-in, judging by the cases. alert
// holds the title expected at the handler, and decoded says whether the reply value reaches the
// callback neither undefined nor null.
struct ReplyCase {
    const char *name;
    QByteArray reply;
    int state;
    int code;
    QString message;               // null: no message
    std::optional<QString> alert;  // the title of the sign-in-ended alert, when one is shown
    bool decoded = true;           // a decoded reply is handed on
};

class ReplyParser : public ::testing::TestWithParam<ReplyCase> {
protected:
    // Each test gets a handler that records alert titles; TearDown removes it so no later test
    // calls into a destroyed fixture.
    void SetUp() override {
        OVBaseParser::setSignInEndedHandler([this](const QString &title) { alerts.append(title); });
    }
    void TearDown() override { OVBaseParser::setSignInEndedHandler(nullptr); }

    QStringList alerts;
};

// message.isNull is checked on its own because QString equality treats null and empty as equal.
TEST_P(ReplyParser, GivesStateCodeAndMessage) {
    const ReplyCase c = GetParam();
    int calls = 0;
    OVBaseParser::parserUtilityWithData(
        c.reply, [&](int state, int code, const QJsonValue &reply, const QString &message) {
            ++calls;
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(message.isNull(), c.message.isNull());
            EXPECT_EQ(!reply.isUndefined() && !reply.isNull(), c.decoded);
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alerts, c.alert ? QStringList{*c.alert} : QStringList{});
}

// 1005 and 1007 end the sign-in with the server's message as title, while 1011 and 1012 use the
// fixed bad-signature title. "00" is not read as zero. A code of the wrong JSON type, or a
// non-text msg, gives the generic failure text. 1e300 is held at 2147483647. An empty reply gives
// code -1, while unparsable text gives 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyParser,
    ::testing::Values(
        ReplyCase{"NumberZero", R"({"code":0,"msg":"好","data":{"a":1}})", 0, 0, u"好"_s, {}},
        ReplyCase{"TextZero", R"({"code":"0","data":[]})", 0, 0, QString(), {}},
        ReplyCase{"FloatZero", R"({"code":0.0})", 0, 0, QString(), {}},
        ReplyCase{"TwoZerosFail", R"({"code":"00","msg":"m"})", 1, 0, u"m"_s, {}},
        ReplyCase{"OtherCode", R"({"code":2001,"msg":"没有此票"})", 1, 2001, u"没有此票"_s, {}},
        ReplyCase{"OtherCodeAsText", R"({"code":"-3","msg":"x"})", 1, -3, u"x"_s, {}},
        ReplyCase{"NoCode", R"({"msg":"缺少"})", 1, 0, u"缺少"_s, {}},
        ReplyCase{"NullCode", R"({"code":null,"msg":"m"})", 1, 0, u"m"_s, {}},
        ReplyCase{"Expired1005", R"({"code":1005,"msg":"登录已过期"})", 2, 1005, u"登录已过期"_s,
                  u"登录已过期"_s},
        ReplyCase{"Expired1007AsText", R"({"code":"1007","msg":"在别处登录"})", 2, 1007, u"在别处登录"_s,
                  u"在别处登录"_s},
        ReplyCase{"Expired1005NoMessage", R"({"code":1005})", 2, 1005, QString(), QString()},
        ReplyCase{"Signature1011", R"({"code":1011,"msg":"sign"})", 2, 1011, u"sign"_s, kBadSignature},
        ReplyCase{"Signature1012NoMessage", R"({"code":"1012"})", 2, 1012, QString(), kBadSignature},
        ReplyCase{"EmptyReply", "", 1, -1, kRequestFailed, {}, false},
        ReplyCase{"NotJson", "<html>502</html>", 1, 0, kRequestFailed, {}, false},
        ReplyCase{"TruncatedJson", R"({"code":0,"msg")", 1, 0, kRequestFailed, {}, false},
        ReplyCase{"NotAnObject", "[1,2,3]", 1, 0, kRequestFailed, {}},
        ReplyCase{"CodeIsBool", R"({"code":true,"msg":"m"})", 1, 0, kRequestFailed, {}},
        ReplyCase{"CodeIsObject", R"({"code":{"v":0}})", 1, 0, kRequestFailed, {}},
        ReplyCase{"CodeIsArray", R"({"code":[1005]})", 1, 0, kRequestFailed, {}},
        ReplyCase{"MessageIsNumber", R"({"code":2001,"msg":42})", 1, 2001, kRequestFailed, {}},
        ReplyCase{"HugeCode", R"({"code":1e300,"msg":"m"})", 1, 2147483647, u"m"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The handler only shows the alert; the state still reports 2 when none is set.
TEST(ReplyParserHandler, WithoutAHandlerAnEndedSignInStillReportsStateTwo) {
    OVBaseParser::setSignInEndedHandler(nullptr);
    int state = -1;
    OVBaseParser::parserUtilityWithData(R"({"code":1005,"msg":"m"})",
                                        [&](int s, int, const QJsonValue &, const QString &) { state = s; });
    EXPECT_EQ(state, OVBaseParser::StateSignInEnded);
}

}  // namespace
