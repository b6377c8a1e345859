/*
 * Drives OVBaseReq's sign-in requests against the fake organiser server and checks both what was
 * sent (path, parameters, signature) and what the finish blocks and stored account received. Each
 * test queues a reply for a method with server.reply, makes the call, then runs the event loop
 * until the finish block sets called; server.last then returns the recorded request. SetUp and
 * TearDown remove the stored data of account 10001 and the saved account name, so tests do not see
 * each other's sign-ins.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/GeneralProperty.h"
#include "platform/foundation/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// What a finish block was called with; `called` stays false when the block never ran.
struct Finish {
    bool called = false;
    bool success = false;
    QString message, text;
};

class SignInRequests : public ::testing::Test {
protected:
    void SetUp() override {
        orvoUser()->account = u"10001"_s;
        orvoUser()->orvoAccountRemove();
    }
    void TearDown() override {
        orvoUser()->orvoAccountRemove();
        platform::UserDefaults::standard().remove(u"OVUserDefaultsKeyOfUserAccount"_s);
    }

    // Gives up after 5000 ms; a block that never ran leaves called false, and the checks that
    // follow then fail.
    static void waitFor(const Finish &finish) {
        orvotest::waitUntil([&] { return finish.called; }, 5000);
    }

    orvotest::FakeOrganiserServer server;
};

// The number 60 in the reply must arrive as the text "60", the password must go out hashed, and no
// method parameter is sent on this path.
TEST_F(SignInRequests, TheSmsCodeGoesToItsOwnPathWithTheHashedPassword) {
    server.reply(u"send_login_smscode"_s, ok(QJsonObject{{"life", 60}}));
    Finish finish;
    OVBaseReq::loginReqForPhoneCodeWithAccount(
        u"10001"_s, u"Secret#1"_s, [&](bool success, const QString &message, const QString &life) {
            finish = {true, success, message, life};
        });
    waitFor(finish);
    EXPECT_TRUE(finish.success);
    EXPECT_TRUE(finish.message.isNull());
    EXPECT_EQ(finish.text, u"60"_s);
    const orvotest::RecordedRequest request = server.last(u"send_login_smscode"_s);
    EXPECT_EQ(request.path, u"/ovapi/send_login_smscode"_s);
    EXPECT_EQ(request.params.value(u"account"_s), u"10001"_s);
    EXPECT_EQ(request.params.value(u"password"_s), hl_hash(u"Secret#1"_s));
    EXPECT_FALSE(request.params.contains(u"method"_s));
}

// must_chpwd "1" still counts as success and sets uid in memory from guid 77, but a fresh user
// read from storage has no sid; only the account name is saved.
TEST_F(SignInRequests, ASignInThatDemandsANewPasswordSavesOnlyTheAccount) {
    server.reply(
        u"login"_s,
        ok(QJsonObject{{"sid", "SID-1"},
                       {"user_info", QJsonObject{{"guid", 77}, {"skey", "K1"}, {"must_chpwd", "1"}}}}));
    Finish finish;
    OVBaseReq::loginReqForLoginWithParamer(
        {{u"account"_s, u"10001"_s}, {u"smscode"_s, u"123456"_s}},
        [&](bool success, const QString &message, const QString &mustChange) {
            finish = {true, success, message, mustChange};
        });
    waitFor(finish);
    EXPECT_TRUE(finish.success);
    EXPECT_EQ(finish.text, u"1"_s);
    EXPECT_EQ(orvoUser()->uid, u"77"_s);
    EXPECT_EQ(server.last(u"login"_s).params.value(u"smscode"_s), u"123456"_s);

    OVUser restored;
    restored.account = u"10001"_s;
    restored.orvoAccountRead();
    EXPECT_TRUE(restored.sid.isEmpty()) << "no login data is kept while the password must change";
    EXPECT_EQ(platform::UserDefaults::standard().string(u"OVUserDefaultsKeyOfUserAccount"_s), u"10001"_s);
}

// client_version 2, a JSON number, is stored as the text "2".
TEST_F(SignInRequests, ASignInSavesTheLoginDataWithTheGuid) {
    server.reply(
        u"login"_s,
        ok(QJsonObject{{"sid", "SID-2"},
                       {"client_version", 2},
                       {"user_info", QJsonObject{{"guid", 77}, {"skey", "K2"}, {"must_chpwd", "0"}}}}));
    Finish finish;
    OVBaseReq::loginReqForLoginWithParamer(
        {{u"account"_s, u"10001"_s}}, [&](bool success, const QString &message, const QString &mustChange) {
            finish = {true, success, message, mustChange};
        });
    waitFor(finish);
    EXPECT_EQ(finish.text, u"0"_s);
    OVUser restored;
    restored.account = u"10001"_s;
    restored.orvoAccountRead();
    EXPECT_EQ(restored.sid, u"SID-2"_s);
    EXPECT_EQ(restored.uid, u"77"_s);
    EXPECT_EQ(restored.client_version, u"2"_s);
}

// Without "user_info" there is no signing key: every later call would go out unsigned.
TEST_F(SignInRequests, ASignInReplyWithoutUserInfoGivesNoSessionAndKeepsNothing) {
    server.reply(u"login"_s, ok(QJsonObject{{"sid", "SID-3"}}));
    Finish finish;
    OVBaseReq::loginReqForLoginWithParamer(
        {{u"account"_s, u"10001"_s}}, [&](bool success, const QString &message, const QString &mustChange) {
            finish = {true, success, message, mustChange};
        });
    waitFor(finish);
    EXPECT_TRUE(finish.called);
    EXPECT_FALSE(finish.success);
    EXPECT_EQ(finish.message, u"请求失败，请稍后重试"_s);
    EXPECT_TRUE(orvoUser()->sid.isEmpty());
    OVUser restored;
    restored.account = u"10001"_s;
    restored.orvoAccountRead();
    // Neither the user in memory nor the stored account holds "SID-3".
    EXPECT_TRUE(restored.sid.isEmpty());
}

// With no parameters, the signature is expected to hash just "&" followed by the skey.
TEST_F(SignInRequests, SignOutSendsNoParametersButTheSignature) {
    orvoUser()->skey = u"SKEY"_s;
    server.reply(u"login_out"_s, ok());
    Finish finish;
    OVBaseReq::loginReqForExistAcccountFinishRequest([&](bool success, const QString &message) {
        finish = {true, success, message, {}};
    });
    waitFor(finish);
    EXPECT_TRUE(finish.success);
    const orvotest::RecordedRequest request = server.last(u"login_out"_s);
    EXPECT_EQ(request.path, u"/ovapi/login_out"_s);
    EXPECT_TRUE(request.parameterString.isEmpty());
    EXPECT_EQ(request.sign, hl_hash(u"&SKEY"_s));
}

// reset_pwd goes to the API root "/ovapi/" and is recorded under its method name; the caller's
// keys pass through unchanged, and the server's failure message reaches the block.
TEST_F(SignInRequests, APasswordChangePostsTheCallersDictionaryToTheApi) {
    server.reply(u"harlo.erp.appticket.reset_pwd"_s, failure(3, u"原密码错误"_s));
    Finish finish;
    OVBaseReq::loginReqForResetPasswordWithParamer({{u"oldpwd"_s, u"a"_s}, {u"newpwd"_s, u"b"_s}},
                                                   [&](bool success, const QString &message) {
                                                       finish = {true, success, message, {}};
                                                   });
    waitFor(finish);
    EXPECT_FALSE(finish.success);
    EXPECT_EQ(finish.message, u"原密码错误"_s);
    const orvotest::RecordedRequest request = server.last(u"harlo.erp.appticket.reset_pwd"_s);
    EXPECT_EQ(request.path, u"/ovapi/"_s);
    EXPECT_EQ(request.params.value(u"oldpwd"_s), u"a"_s);
    EXPECT_EQ(request.params.value(u"newpwd"_s), u"b"_s);
}

// 1.5 arrives as "1.5". On failure, all three texts must be null, not just empty.
TEST_F(SignInRequests, TheVersionCheckGivesTheThreeTextsOnlyOnSuccess) {
    server.reply(u"harlo.erp.appticket.lastest_version"_s,
                 ok(QJsonObject{{"client_version", 1.5},
                                {"client_download", "https://d.example/a"},
                                {"client_upremark", "修复"}}));
    QStringList heard;
    bool called = false;
    const auto record = [&](bool success, const QString &version, const QString &download,
                            const QString &note, const QString &) {
        called = true;
        heard = {success ? u"yes"_s : u"no"_s, version, download, note};
    };
    OVBaseReq::loginReqForCheckNewVersionFinishRequest(record);
    orvotest::waitUntil([&] { return called; });
    EXPECT_EQ(heard, QStringList({u"yes"_s, u"1.5"_s, u"https://d.example/a"_s, u"修复"_s}));

    server.reply(u"harlo.erp.appticket.lastest_version"_s, failure(7, u"维护中"_s));
    called = false;
    OVBaseReq::loginReqForCheckNewVersionFinishRequest(record);
    orvotest::waitUntil([&] { return called; });
    EXPECT_EQ(heard, QStringList({u"no"_s, QString(), QString(), QString()}));
    EXPECT_TRUE(heard[1].isNull());
}

// A dropped reply gives the timeout message and a null text, not the generic failure text.
TEST_F(SignInRequests, ATransportFailureReadsAsATimeOut) {
    server.reply(u"send_login_smscode"_s, FakeReply::dropped());
    Finish finish;
    OVBaseReq::loginReqForPhoneCodeWithAccount(
        u"10001"_s, u"x"_s, [&](bool success, const QString &message, const QString &life) {
            finish = {true, success, message, life};
        });
    waitFor(finish);
    EXPECT_FALSE(finish.success);
    EXPECT_EQ(finish.message, u"请求超时，请稍后重试"_s);
    EXPECT_TRUE(finish.text.isNull());
}

// Code 1005 on the SMS request reaches only the handler, never its block. The registration
// request's 1012 reaches the handler too, yet its block still runs with success false and an
// empty, non-null message. The test waits for both alerts and removes the handler before checking,
// since the handler captures endedWith, which lives on this stack.
TEST_F(SignInRequests, AnEndedSignInCallsNoFinishBlockButTheRegistrationIdStillHears) {
    QStringList endedWith;
    OVBaseParser::setSignInEndedHandler([&](const QString &title) { endedWith.append(title); });
    server.reply(u"send_login_smscode"_s, failure(1005, u"登录已过期"_s));
    server.reply(u"harlo.erp.appticket.setregid"_s, failure(1012, u"x"_s));
    Finish code, regid;
    OVBaseReq::loginReqForPhoneCodeWithAccount(
        u"10001"_s, u"x"_s, [&](bool, const QString &, const QString &) { code.called = true; });
    OVBaseReq::loginReqForSetRegid(u"REG"_s, [&](bool success, const QString &message) {
        regid = {true, success, message, {}};
    });
    orvotest::waitUntil([&] { return endedWith.size() == 2; });
    OVBaseParser::setSignInEndedHandler(nullptr);
    EXPECT_FALSE(code.called);
    EXPECT_TRUE(regid.called);
    EXPECT_FALSE(regid.success);
    EXPECT_TRUE(regid.message.isEmpty());
    EXPECT_FALSE(regid.message.isNull());
    EXPECT_EQ(server.last(u"harlo.erp.appticket.setregid"_s).params.value(u"regid"_s), u"REG"_s);
}

}  // namespace
