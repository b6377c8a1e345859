/*
 * Tests the sign-in code screen that the login screen opens, run against a fake server: the resend
 * button's countdown, the code field's length limit, and what the sign-in tap sends and where it
 * leads. The CodeScreen fixture answers the code and sign-in requests, launches the app, keeps the
 * login screen and sets the stored account and password. Each test then opens the code screen with
 * a countdown start, where zero means a fresh code. Time is driven with settle. The helpers read
 * the button of whichever code screen is on top, so they are only used after open has returned a
 * screen.
 */
#include "account/OVVerifyCodeVC.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVC.h"
#include "account/OVLoginVerifyInputView.h"
#include "account/OVUpdatePwVC.h"
#include "home/OVMainVC.h"
#include "platform/ui/Button.h"
#include "support/LaunchFixture.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using orvotest::ok;

namespace {

class CodeScreen : public orvotest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // Replies are registered before launch so the app's requests are answered from the start;
        // "life" 60 matches the sixty seconds a fresh count starts from, and a successful resend
        // restarts the count from it.
        server.reply(u"send_login_smscode"_s, ok(QJsonObject{{"life", 60}}));
        server.reply(u"login"_s, signInReply());
        launch();
        // Held as a QPointer, so it reads null if the login screen goes away; an assertion failing
        // in SetUp stops the test before its body runs.
        login = top<OVLoginVC>();
        ASSERT_NE(login, nullptr);
        // The tests below check that both the resend and the sign-in send this account and send
        // the password through hl_hash.
        orvoUser()->account = u"10001"_s;
        orvoUser()->password = u"Secret#1"_s;
    }

    // jumpVerifyCodeVC with 0 starts a fresh sixty-second count and records the account in
    // login->smsReqDate; a non-zero value counts down what is left and records nothing. The half
    // second lets the push finish; null comes back if no code screen ends on top.
    OVVerifyCodeVC *open(qint32 countTime) {
        login->jumpVerifyCodeVC(countTime);
        settle(0.5);
        return top<OVVerifyCodeVC>();
    }

    // Dereferences the topmost code screen without a check, so it needs a successful open first.
    QString countTitle() const {
        return top<OVVerifyCodeVC>()->verifyInputView()->timeCountBtn->currentTitle();
    }
    bool countEnabled() const { return top<OVVerifyCodeVC>()->verifyInputView()->timeCountBtn->isEnabled(); }

    QPointer<OVLoginVC> login;
};

// Trace: open(15) has already settled half a second and shows 15S; half a second more reaches the
// first tick, 14S; thirteen seconds give 1S; one more shows the resend title and enables the
// button.
TEST_F(CodeScreen, AnEarlierCodeCountsDownWhatIsLeftWithoutReportingANewOne) {
    ASSERT_NE(open(15), nullptr);
    EXPECT_EQ(countTitle(), u"15S"_s);  // already half a second in: the first tick comes at one second
    EXPECT_FALSE(countEnabled());
    settle(0.5);
    EXPECT_EQ(countTitle(), u"14S"_s);
    settle(13);
    EXPECT_EQ(countTitle(), u"1S"_s);
    settle(1);
    EXPECT_EQ(countTitle(), u"重新获取验证码"_s);
    EXPECT_TRUE(countEnabled());
    EXPECT_TRUE(login->smsReqDate.isEmpty());
}

// open(0) shows 60S and records the account at once; the first tick gives 59S, fifty-eight more
// give 1S, and the next second ends the count.
TEST_F(CodeScreen, AFreshCodeCountsFromSixtyAndIsReportedAtOnce) {
    ASSERT_NE(open(0), nullptr);
    EXPECT_EQ(countTitle(), u"60S"_s);
    EXPECT_TRUE(login->smsReqDate.contains(u"10001"_s));
    settle(0.5);
    EXPECT_EQ(countTitle(), u"59S"_s);
    settle(58);
    EXPECT_EQ(countTitle(), u"1S"_s);
    settle(1);
    EXPECT_EQ(countTitle(), u"重新获取验证码"_s);
}

// With one second left, the first tick already ends the count, so one second after opening the
// button is enabled.
TEST_F(CodeScreen, OneSecondLeftAllowsTheResendASecondLater) {
    ASSERT_NE(open(1), nullptr);
    EXPECT_EQ(countTitle(), u"1S"_s);
    settle(0.5);
    EXPECT_TRUE(countEnabled());
    EXPECT_EQ(countTitle(), u"重新获取验证码"_s);
}

// The count has ended and smsReqDate is still empty. A tap sends exactly one code request with the
// hashed password. Its success is recorded, but the title changes only on the next tick: 59S, with
// the button disabled again.
TEST_F(CodeScreen, TheResendAsksAgainAndRestartsTheCountOnTheNextTick) {
    ASSERT_NE(open(1), nullptr);
    settle(0.5);
    ASSERT_TRUE(login->smsReqDate.isEmpty());
    ui.tap(top<OVVerifyCodeVC>()->verifyInputView()->timeCountBtn);
    ASSERT_TRUE(waitFor([this] { return ui.hudText(top<OVVerifyCodeVC>()->view()) == u"请求成功"_s; }));
    EXPECT_EQ(server.count(u"send_login_smscode"_s), 1);
    EXPECT_EQ(server.last(u"send_login_smscode"_s).params.value(u"password"_s), hl_hash(u"Secret#1"_s));
    EXPECT_TRUE(login->smsReqDate.contains(u"10001"_s)) << "a successful resend is reported";
    EXPECT_EQ(countTitle(), u"重新获取验证码"_s);
    EXPECT_TRUE(countEnabled());
    settle(1);
    EXPECT_EQ(countTitle(), u"59S"_s);
    EXPECT_FALSE(countEnabled());
}

// Pasting twelve digits keeps the first eight, a ninth typed character is dropped, and two
// backspaces leave six.
TEST_F(CodeScreen, TheCodeKeepsEightCharacters) {
    ASSERT_NE(open(0), nullptr);
    platform::TextField *code = top<OVVerifyCodeVC>()->verifyInputView()->codeTextField;
    ui.paste(u"123456789012"_s);
    EXPECT_EQ(code->text(), u"12345678"_s);
    ui.type(code, u"9"_s);
    EXPECT_EQ(code->text(), u"12345678"_s);
    ui.backspace(2);
    EXPECT_EQ(code->text(), u"123456"_s);
}

// With an empty field the tap only shows the prompt; no login request goes out.
TEST_F(CodeScreen, AnEmptyCodeIsRefused) {
    ASSERT_NE(open(0), nullptr);
    ui.tap(u"确认登录"_s);
    EXPECT_EQ(ui.hudText(top<OVVerifyCodeVC>()->view()), u"请输入验证码"_s);
    EXPECT_TRUE(orvotest::nothingSent(server, u"login"_s));
}

// What the refused tap above is held to: a tap that does send is seen the moment it starts the request,
// before the request can arrive, while it is held, and once it is answered; another method is told apart.
TEST_F(CodeScreen, ASignInTheTapSendsIsSeenAtOnce) {
    ASSERT_NE(open(0), nullptr);
    // Hold mode keeps the answer back until server.release, so the request can be watched while it
    // is out.
    server.reply(u"login"_s, orvotest::FakeReply::json(signInReply(), orvotest::FakeReply::Mode::Hold));
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"012345"_s);
    ui.tap(u"确认登录"_s);
    // Counted straight after the tap, before the server has recorded anything.
    EXPECT_EQ(orvotest::runningRequests(u"login"_s), 1);
    EXPECT_FALSE(orvotest::nothingSent(server, u"login"_s)) << "started by the tap";
    // login_out is a different method name and must not count as sent.
    EXPECT_TRUE(orvotest::nothingSent(server, u"login_out"_s));

    // Once the server has recorded the request but the answer is still held, nothingMoreSent with
    // a count of one is false.
    ASSERT_TRUE(waitFor([&] { return server.count(u"login"_s) == 1; }));
    EXPECT_FALSE(orvotest::nothingMoreSent(server, u"login"_s, 1)) << "held, so still on its way";
    // After release the app reaches the main screen; once no request is running, one login has
    // been sent and nothing more.
    server.release();
    ASSERT_TRUE(waitFor([this] { return top<OVMainVC>() != nullptr; }));
    ASSERT_TRUE(waitForRequestsToEnd());
    EXPECT_FALSE(orvotest::nothingSent(server, u"login"_s)) << "answered";
    EXPECT_TRUE(orvotest::nothingMoreSent(server, u"login"_s, 1));
}

// The code goes out as typed, leading zero included, beside the account, the hashed password and
// an "ip" parameter; the stored password stays unhashed.
TEST_F(CodeScreen, TheSignInSendsTheHashedPasswordAndTheCodeAsTyped) {
    ASSERT_NE(open(0), nullptr);
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"012345"_s);
    ui.tap(u"确认登录"_s);
    ASSERT_TRUE(waitFor([this] { return top<OVMainVC>() != nullptr; }));
    const orvotest::RecordedRequest request = server.last(u"login"_s);
    EXPECT_EQ(request.params.value(u"account"_s), u"10001"_s);
    EXPECT_EQ(request.params.value(u"password"_s), hl_hash(u"Secret#1"_s));
    EXPECT_EQ(request.params.value(u"smscode"_s), u"012345"_s);
    EXPECT_TRUE(request.params.contains(u"ip"_s));
    EXPECT_EQ(orvoUser()->password, u"Secret#1"_s);
}

// value is put under must_chpwd in user_info, and nullopt leaves the key out; changesPassword is
// the expected outcome.
struct MustChange {
    std::optional<QString> value;
    bool changesPassword;
};

class SignInOutcome : public CodeScreen, public ::testing::WithParamInterface<MustChange> {};

// Only "1" opens OVUpdatePwVC with fromType 0 and leaves the app signed out; "0", an empty string
// or a missing key reach OVMainVC as the only controller, signed in.
TEST_P(SignInOutcome, OnlyAOneOpensThePasswordChange) {
    QJsonObject reply = signInReply();
    QJsonObject data = reply.value("data").toObject();
    QJsonObject userInfo = data.value("user_info").toObject();
    userInfo.remove("must_chpwd");
    // The default reply's key is removed first, so the nullopt case really has no key.
    if (GetParam().value) userInfo.insert("must_chpwd", *GetParam().value);
    data.insert("user_info", userInfo);
    reply.insert("data", data);
    server.reply(u"login"_s, reply);

    ASSERT_NE(open(0), nullptr);
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"123456"_s);
    ui.tap(u"确认登录"_s);
    // Waits for either screen, then settles half a second so the transition has ended before the
    // checks.
    ASSERT_TRUE(waitFor([this] { return top<OVUpdatePwVC>() || top<OVMainVC>(); }));
    settle(0.5);
    if (GetParam().changesPassword) {
        ASSERT_NE(top<OVUpdatePwVC>(), nullptr);
        EXPECT_EQ(top<OVUpdatePwVC>()->fromType, 0u);
        EXPECT_FALSE(delegate->isLoginState);
    } else {
        ASSERT_NE(top<OVMainVC>(), nullptr);
        EXPECT_EQ(navigation().viewControllers().size(), 1);
        EXPECT_TRUE(delegate->isLoginState);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SignInOutcome,
                         ::testing::Values(MustChange{u"1"_s, true}, MustChange{u"0"_s, false},
                                           MustChange{u""_s, false}, MustChange{std::nullopt, false}));

// The HUD shows the server's own message, and the countdown keeps running: 59S one second after
// opening.
TEST_F(CodeScreen, AFailedSignInShowsTheMessageAndTheCountGoesOn) {
    server.reply(u"login"_s, orvotest::failure(3, u"验证码错误"_s));
    ASSERT_NE(open(0), nullptr);
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"000000"_s);
    ui.tap(u"确认登录"_s);
    ASSERT_TRUE(waitFor([this] { return ui.hudText(top<OVVerifyCodeVC>()->view()) == u"验证码错误"_s; }));
    EXPECT_EQ(ui.hudText(top<OVVerifyCodeVC>()->view()), u"验证码错误"_s);
    settle(1);
    EXPECT_EQ(countTitle(), u"59S"_s);
}

// A reply without a session would leave the app looking signed in while every later call goes out without
// "sid" and unsigned: it is a failed sign-in, and nothing of it is kept.
TEST_F(CodeScreen, ASignInWithoutASessionFailsAndKeepsNothing) {
    // Eight cases: each of sid and skey missing, null, empty or a number.
    const struct {
        const char *name;
        std::optional<QJsonValue> value;  // none: the key is missing
    } values[] = {{"missing", std::nullopt},
                  {"null", QJsonValue(QJsonValue::Null)},
                  {"empty", QJsonValue(u""_s)},
                  {"number", QJsonValue(12345)}};
    // One screen serves all cases; the code is typed once and stays in the field between taps.
    const QPointer<OVVerifyCodeVC> screen = open(0);
    ASSERT_FALSE(screen.isNull());
    ui.type(screen->verifyInputView()->codeTextField, u"123456"_s);
    for (const char *key : {"sid", "skey"}) {
        for (const auto &v : values) {
            SCOPED_TRACE(std::string(key) + " " + v.name);
            QJsonObject reply = signInReply();
            QJsonObject data = reply.value("data").toObject();
            QJsonObject userInfo = data.value("user_info").toObject();
            // sid sits in data and skey in user_info; the reference picks the object to change,
            // and both objects are written back into the reply afterwards.
            QJsonObject &holder = QLatin1StringView(key) == "sid"_L1 ? data : userInfo;
            holder.remove(QLatin1StringView(key));
            if (v.value) holder.insert(QLatin1StringView(key), *v.value);
            data.insert("user_info", userInfo);
            reply.insert("data", data);
            server.reply(u"login"_s, reply);

            ui.tap(u"确认登录"_s);
            // Stops as soon as either the screen has changed or the failure message shows, and the
            // assertion after the settle then requires the screen to have stayed.
            ASSERT_TRUE(waitFor([&] {
                return top<OVVerifyCodeVC>() != screen.data() ||
                       ui.hudText(screen->view()) == u"请求失败，请稍后重试"_s;
            }));
            settle(0.5);
            ASSERT_EQ(top<OVVerifyCodeVC>(), screen.data()) << "the code screen stays";
            EXPECT_EQ(ui.hudText(screen->view()), u"请求失败，请稍后重试"_s);
            EXPECT_FALSE(delegate->isLoginState);
            EXPECT_TRUE(orvoUser()->sid.isEmpty());
            EXPECT_TRUE(orvoUser()->skey.isEmpty());
            // A fresh OVUser read from the account's saved data shows that nothing of the session
            // was stored.
            OVUser saved;
            saved.account = u"10001"_s;
            saved.orvoAccountRead();
            EXPECT_TRUE(saved.sid.isEmpty());
            EXPECT_TRUE(saved.skey.isEmpty());
            settle(2);  // the message goes
        }
    }
}

// "确认登录" after a refused code, tapped in a hurry: one more sign-in, and none while it is out.
TEST_F(CodeScreen, OneSignInPerAnswer) {
    // SubmitAction bundles the label, the method name, the set-up, the tap, where to read the HUD
    // and the success reply; check is given the refusal message and uses settle as its clock.
    server.reply(u"login"_s, signInReply());
    const orvotest::SubmitAction signIn{
        "确认登录",
        u"login"_s,
        [&] {
            ASSERT_NE(open(0), nullptr);
            ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"123456"_s);
        },
        [&] { ui.tap(u"确认登录"_s); },
        [&] { return top<OVVerifyCodeVC>() ? top<OVVerifyCodeVC>()->view() : nullptr; },
        signInReply()};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    taps.check(signIn, u"验证码错误"_s);
}

// "重新获取验证码" after a refusal, tapped in a hurry: one more code is sent, and none while it is out.
TEST_F(CodeScreen, OneNewCodePerAnswer) {
    const orvotest::SubmitAction resend{
        "重新获取验证码",
        u"send_login_smscode"_s,
        [&] {
            ASSERT_NE(open(0), nullptr);
            // Sixty-one seconds end the fresh sixty-second count, so the resend button is enabled
            // before any tap.
            settle(61);
        },
        [&] { ui.tap(top<OVVerifyCodeVC>()->verifyInputView()->timeCountBtn); },
        [&] { return top<OVVerifyCodeVC>()->view(); },
        ok(QJsonObject{{"life", 60}})};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    taps.check(resend, u"发送过于频繁"_s);
}

}  // namespace
