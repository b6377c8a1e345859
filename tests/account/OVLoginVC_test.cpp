/*
 * Drives the launched app's login screen against a fake server and checks what a tap on the login
 * button shows, stores and sends. The LoginScreen fixture answers send_login_smscode with a life
 * of 60 before launch, so a tap with a valid form reaches the code screen. typeAndTap and
 * openCodeScreen fill or submit the form and wait for the UI. Parameterised suites cover refused
 * and accepted forms. The timed tests add up the seconds passed to settle, so the order of taps
 * and waits decides how long a reused code has left.
 */
#include "account/OVLoginVC.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVerifyInputView.h"
#include "account/OVTextInputCell.h"
#include "account/OVUpdatePwVC.h"
#include "account/OVVerifyCodeVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "support/LaunchFixture.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::ok;

namespace {

// Each test starts on a freshly launched login screen. login is a QPointer, so it turns null if
// that screen is destroyed.
class LoginScreen : public orvotest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The reply is registered before launch(), so it is in place for every code request in the
        // test. The reuse tests count seconds down from this life of 60.
        server.reply(u"send_login_smscode"_s, ok(QJsonObject{{"life", 60}}));
        launch();
        login = top<OVLoginVC>();
        // An ASSERT in SetUp stops the test when the login screen is not on top after launch.
        ASSERT_NE(login, nullptr);
    }

    // Flushing after the tap runs pending UI work, so a toast from the form's own checks can be
    // read right after this returns.
    void typeAndTap(const QString &account, const QString &password) {
        ui.type(login->countInputView()->accountField, account);
        ui.type(login->countInputView()->passwordField, password);
        ui.tap(login->loginBtn());
        ui.flush();
    }

    // Taps "登录" with a valid form and waits for the SMS code screen to be on top.
    OVVerifyCodeVC *openCodeScreen() {
        ui.tap(login->loginBtn());
        EXPECT_TRUE(waitFor([this] { return top<OVVerifyCodeVC>() != nullptr; }));
        // This half second lets the push finish before the top screen is read. It also counts
        // toward the seconds that the reuse tests add up.
        settle(0.5);
        return top<OVVerifyCodeVC>();
    }

    QPointer<OVLoginVC> login;
};

// The first frame draws the pictures as they are: nothing is scaled down from a larger bitmap.
TEST_F(LoginScreen, ItsPicturesAreMadeForTheSizeTheyAreShownAt) {
    // Each picture must match the screen scale. Its point size equals the view's bounds and its
    // bitmap has bounds times scale pixels: a 100 by 50 view at scale 2 needs a 200 by 100 bitmap.
    const double scale = platform::Image::screenScale();
    for (platform::ImageView *picture : {login->bgImageView(), login->headView()}) {
        const platform::Image &image = picture->image();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.scale(), scale);
        EXPECT_EQ(image.size(), picture->bounds().size());
        EXPECT_EQ(image.bitmap().size(), (picture->bounds().size() * scale).toSize());
    }
}

// One refused submission: the typed account and password, the netType set before the tap, and the
// single toast expected.
struct RefusedTap {
    const char16_t *account;
    const char16_t *password;
    uint netType;
    const char16_t *toast;
};

class LoginChecks : public LoginScreen, public ::testing::WithParamInterface<RefusedTap> {};

TEST_P(LoginChecks, ARefusedTapShowsOneToastAndSendsNothing) {
    const RefusedTap &tap = GetParam();
    // netType is set on the shared user before typing. The last case's non-zero value of 5 is what
    // produces the network toast.
    orvoUser()->netType = tap.netType;
    typeAndTap(QString::fromUtf16(tap.account), QString::fromUtf16(tap.password));
    // The toast is read with no wait, because the refusal is decided before any request goes out.
    EXPECT_EQ(ui.hudText(login->view()), QString::fromUtf16(tap.toast));
    settle(0.5);
    // Comparing raw pointers: the same login screen still on top means no code screen was pushed.
    EXPECT_EQ(top<OVLoginVC>(), login.data()) << "no SMS code screen";
    EXPECT_TRUE(orvotest::nothingSent(server, u"send_login_smscode"_s));
    EXPECT_TRUE(orvoUser()->account.isEmpty()) << "a refused tap stores nothing on the user";
    // The user comes from orvoUser() and outlives the test, so netType is put back to keep it out
    // of later cases.
    orvoUser()->netType = 0;
}

// When both fields are empty the account toast wins, so the account is checked before the
// password. 9999 has four digits and is refused as no account, while the accepted accounts below
// have five or more.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginChecks,
    ::testing::Values(RefusedTap{u"", u"", 0, u"请输入ID号"}, RefusedTap{u"", u"secret", 0, u"请输入ID号"},
                      RefusedTap{u"10001", u"", 0, u"请输入密码"},
                      RefusedTap{u"9999", u"secret", 0, u"帐号不存在"},
                      // The number pad leaves the letter out: four digits are no account.
                      RefusedTap{u"a1000", u"secret", 0, u"帐号不存在"},
                      RefusedTap{u"10001", u"secret", 5, u"当前网络不可用，请检查网络"}));

struct AcceptedAccount {
    const char16_t *account;
};

class LoginAccepts : public LoginScreen, public ::testing::WithParamInterface<AcceptedAccount> {};

// Each accepted account must reach the code screen with one request and be stored exactly as
// typed.
TEST_P(LoginAccepts, AValidTapStoresTheFormAndAsksForACode) {
    const QString account = QString::fromUtf16(GetParam().account);
    ui.type(login->countInputView()->accountField, account);
    ui.type(login->countInputView()->passwordField, u"secret"_s);
    // openCodeScreen taps and waits. A count of exactly one shows the tap sent no second request.
    ASSERT_NE(openCodeScreen(), nullptr);
    EXPECT_EQ(server.count(u"send_login_smscode"_s), 1);
    // Stored as typed, so 00010000 keeps its leading zeros.
    EXPECT_EQ(orvoUser()->account, account);
    EXPECT_EQ(orvoUser()->password, u"secret"_s)
        << "the user keeps the typed password; the request hashes it";
}

// The cases span five digits, leading zeros, and eleven characters, the most the field keeps.
INSTANTIATE_TEST_SUITE_P(Cases, LoginAccepts,
                         ::testing::Values(AcceptedAccount{u"10000"}, AcceptedAccount{u"00010000"},
                                           AcceptedAccount{u"13800138000"}));

TEST_F(LoginScreen, TheAccountKeepsElevenCharactersAndThePasswordHasNoLimit) {
    platform::TextField *account = login->countInputView()->accountField;
    // Typing 12 characters leaves 11 because the twelfth is dropped. Three backspaces then take 11
    // down to 8.
    ui.type(account, u"123456789012"_s);
    EXPECT_EQ(account->text(), u"12345678901"_s);
    ui.backspace(3);
    EXPECT_EQ(account->text(), u"12345678"_s);

    account->setText(QString());
    // Pasting is cut the same way: 15 pasted characters keep only the first 11.
    ui.paste(u"123456789012345"_s);
    EXPECT_EQ(account->text(), u"12345678901"_s);

    const QString longPassword(40, u'x');
    ui.type(login->countInputView()->passwordField, longPassword);
    EXPECT_EQ(login->countInputView()->passwordField->text(), longPassword);
}

TEST_F(LoginScreen, ACodeAskedForWithinSixtySecondsIsReused) {
    ui.type(login->countInputView()->accountField, u"10001"_s);
    ui.type(login->countInputView()->passwordField, u"secret"_s);
    ASSERT_NE(openCodeScreen(), nullptr);
    // smsReqDate is keyed by account. The entry for 10001 must exist as soon as the code screen is
    // up, before any wait.
    ASSERT_TRUE(login->smsReqDate.contains(u"10001"_s)) << "a fresh code is reported at once";

    ui.tap(u"返回"_s);
    settle(0.5);
    ASSERT_EQ(top<OVLoginVC>(), login.data());
    settle(44);  // 45 seconds after the code screen reported the code
    ui.tap(login->loginBtn());
    settle(0.5);
    OVVerifyCodeVC *reopened = top<OVVerifyCodeVC>();
    ASSERT_NE(reopened, nullptr);
    // The reopened screen counts down what is left of the life: 60 minus 45 gives 15, shown on the
    // button as 15S. No new request is sent.
    EXPECT_EQ(reopened->countTime, 15);
    EXPECT_EQ(reopened->verifyInputView()->timeCountBtn->currentTitle(), u"15S"_s);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, u"send_login_smscode"_s, 1));

    ui.tap(u"返回"_s);
    settle(15);  // 60 seconds: the code is too old
    ASSERT_NE(openCodeScreen(), nullptr);
    // Past 60 seconds the stored code no longer counts. countTime starts at 0 and a second request
    // goes out.
    EXPECT_EQ(top<OVVerifyCodeVC>()->countTime, 0);
    EXPECT_EQ(server.count(u"send_login_smscode"_s), 2);
}

TEST_F(LoginScreen, ACodeIsReusedOnlyForTheAccountItWentTo) {
    platform::TextField *account = login->countInputView()->accountField;
    ui.type(account, u"10001"_s);
    ui.type(login->countInputView()->passwordField, u"secret"_s);
    ASSERT_NE(openCodeScreen(), nullptr);  // 10001's code, reported at T

    ui.tap(u"返回"_s);
    settle(0.5);
    account->setText(QString());
    ui.type(account, u"10002"_s);
    // The second account gets its own request at once, although the code for 10001 is still within
    // its minute.
    OVVerifyCodeVC *other = openCodeScreen();  // at T + 1
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->countTime, 0) << "the corrected account waits for no earlier code";
    EXPECT_EQ(server.count(u"send_login_smscode"_s), 2);
    EXPECT_EQ(server.last(u"send_login_smscode"_s).params.value(u"account"_s), u"10002"_s);

    ui.tap(u"返回"_s);
    settle(44);  // T + 45.5
    account->setText(QString());
    ui.type(account, u"10001"_s);
    // Switching back to 10001 finds its own entry in smsReqDate, so no third request is sent.
    ui.tap(login->loginBtn());
    settle(0.5);
    OVVerifyCodeVC *again = top<OVVerifyCodeVC>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->countTime, 15) << "10001's own code has 15 seconds left";
    EXPECT_TRUE(orvotest::nothingMoreSent(server, u"send_login_smscode"_s, 2));
}

TEST_F(LoginScreen, ACodeThatSignedInIsNotOfferedAgain) {
    server.reply(u"login"_s, signInReply(u"1"_s));  // the server demands a new password
    server.reply(u"harlo.erp.appticket.reset_pwd"_s, ok());
    ui.type(login->countInputView()->accountField, u"10002"_s);
    ui.type(login->countInputView()->passwordField, u"Secret#1"_s);
    // The code screen signs in. The login reply flagged with 1 leads to the password screen
    // instead of the home screen.
    OVVerifyCodeVC *code = openCodeScreen();
    ASSERT_NE(code, nullptr);
    ui.type(code->verifyInputView()->codeTextField, u"123456"_s);
    ui.tap(u"确认登录"_s);
    ASSERT_TRUE(waitFor([this] { return top<OVUpdatePwVC>() != nullptr; }));
    settle(0.5);

    OVUpdatePwVC *change = top<OVUpdatePwVC>();
    ui.type(change->oldPassCell->inputTextView, u"Secret#1"_s);
    ui.type(change->passCell->inputTextView, u"Abcd1234"_s);
    ui.type(change->surePassCell->inputTextView, u"Abcd1234"_s);
    ui.tap(u"完成"_s);
    // Finishing the change must bring back the very same login screen object.
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() == login.data(); }));
    settle(1);

    // The password field is cleared and given the new password. The spent code must not be reused,
    // though far less than 60 seconds have passed.
    login->countInputView()->passwordField->setText(QString());
    ui.type(login->countInputView()->passwordField, u"Abcd1234"_s);
    OVVerifyCodeVC *fresh = openCodeScreen();  // well within the minute of the spent code
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->countTime, 0);
    EXPECT_EQ(server.count(u"send_login_smscode"_s), 2) << "a new code is asked for at once";
}

TEST_F(LoginScreen, AFailedCodeRequestShowsTheServersMessageAndStays) {
    // failure(3, ...) makes the code request fail with the server's own message.
    server.reply(u"send_login_smscode"_s, orvotest::failure(3, u"帐号或密码错误"_s));
    typeAndTap(u"10001"_s, u"secret"_s);
    // waitFor is needed because the message arrives with the reply, after the tap has returned.
    ASSERT_TRUE(waitFor([this] { return ui.hudText(login->view()) == u"帐号或密码错误"_s; }));
    EXPECT_EQ(ui.hudText(login->view()), u"帐号或密码错误"_s);
    settle(0.5);
    EXPECT_EQ(top<OVLoginVC>(), login.data());
    // An empty smsReqDate means a failed request leaves nothing to reuse on the next tap.
    EXPECT_TRUE(login->smsReqDate.isEmpty());
}

// "登录" sends an SMS code: after a refusal, taps in a hurry send one more and nothing while it is out.
TEST_F(LoginScreen, OneCodeRequestPerAnswer) {
    // SubmitAction gathers what SubmitTaps needs: the button label, the request name, a reset that
    // returns to the login screen and refills the form, the tap itself, the view that shows
    // toasts, and the reply to answer with.
    const orvotest::SubmitAction codeRequest{"登录",
                                             u"send_login_smscode"_s,
                                             [&] {
                                                 // Popping without animation brings the login screen
                                                 // back from any pushed code screen before the form
                                                 // is refilled.
                                                 navigation().popToViewController(login, false);
                                                 settle(1);
                                                 ui.type(login->countInputView()->accountField, u"10001"_s);
                                                 ui.type(login->countInputView()->passwordField, u"secret"_s);
                                             },
                                             [&] { ui.tap(login->loginBtn()); },
                                             [&] { return login->view(); },
                                             ok(QJsonObject{{"life", 60}})};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    // Two checks with two different failure messages, so each refusal text is exercised against
    // hurried taps.
    taps.check(codeRequest, u"帐号或密码错误"_s);
    taps.check(codeRequest, u"请求失败，请稍后重试"_s);
}

TEST_F(LoginScreen, TheFormShowsTheRememberedAccount) {
    // The remembered account lives under this preference key. freshInputViews rereads it into the
    // form and leaves the password empty.
    platform::UserDefaults::standard().setValue(u"OVUserDefaultsKeyOfUserAccount"_s, u"10001"_s);
    login->freshInputViews();
    EXPECT_EQ(login->countInputView()->getUsercount(), u"10001"_s);
    EXPECT_TRUE(login->countInputView()->getPassword().isEmpty());
}

}  // namespace
