/*
 * Drives the whole application through start-up with the LaunchFixture helpers. server queues
 * replies by request name, push drives the push channel, ui types and taps, clock advances time,
 * and launch starts or restarts the delegate. The tests cover the first screen with a saved or
 * missing sign-in and the screen factories that start-up registers. They check how a sign-in ended
 * by the server or the push channel removes screens, alerts, pending calls and the channel. They
 * also cover payment returns, the badge, file rights of stored data, saved sign-ins unreadable at
 * one start, the uncaught-exception log, and the root switcher after its delegate is gone.
 */
#include "AppEntry/AppDelegate.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVC.h"
#include "account/OVLoginVerifyInputView.h"
#include "account/OVVerifyCodeVC.h"
#include "customers/OVCustomerEditTable.h"
#include "customers/OVCustomerEditVC.h"
#include "customers/OVNewCustomerVC.h"
#include "home/OVMainVC.h"
#include "platform/application/Application.h"
#include "platform/crash/CrashReporter.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/PushFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "push/HLMessageParserManager.h"
#include "support/LaunchFixture.h"
#include "support/WithoutFileRights.h"
#include "tickets/HLBarScanController.h"
#include "tickets/HLWelfareFormFactory.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVNewCustomerFormFactory.h"
#include "tickets/OVPayHelper.h"
#include "uikit/HLScannerFactory.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVRootSwitcher.h"
#include "welfare/HLWelfareCheckConfirmController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// These are the group and other permission bits. A file or folder passes the rights checks only
// when none of them is set, leaving rights for the owner alone.
constexpr QFileDevice::Permissions kAnyoneElse = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;

// Adds a sign-in helper to the launch fixture. Tests call launch() before they touch any screen,
// and may call it again to start the application anew.
class Launch : public orvotest::LaunchFixture {
protected:
    // Signs in through the two screens as a person does.
    void signIn() {
        // Both replies are queued before the taps, so the SMS-code request and the login request
        // find their answers when they are sent.
        server.reply(u"send_login_smscode"_s, ok(QJsonObject{{"life", 60}}));
        server.reply(u"login"_s, signInReply());
        auto *login = top<OVLoginVC>();
        ASSERT_NE(login, nullptr);
        ui.type(login->countInputView()->accountField, u"10001"_s);
        ui.type(login->countInputView()->passwordField, u"Secret#1"_s);
        ui.tap(login->loginBtn());
        // A failed ASSERT in this void helper returns only from signIn. Callers therefore wrap it
        // in ASSERT_NO_FATAL_FAILURE to stop the whole test.
        ASSERT_TRUE(waitFor([this] { return top<OVVerifyCodeVC>() != nullptr; }));
        settle(0.5);
        ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, u"123456"_s);
        ui.tap(u"确认登录"_s);
        ASSERT_TRUE(waitFor([this] { return top<OVMainVC>() != nullptr; }));
        settle(0.5);
    }
};

// With nothing saved, the first launch shows the login screen in the signed-out state. The crash
// reporter has started, with version 1.0.0 and no user.
TEST_F(Launch, AnEmptyHomeShowsTheLoginScreen) {
    launch();
    EXPECT_NE(top<OVLoginVC>(), nullptr);
    EXPECT_FALSE(delegate->isLoginState);
    EXPECT_EQ(delegate->window->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(platform::crash::CrashReporter::isStarted());
    EXPECT_EQ(platform::crash::CrashReporter::appVersion(), u"1.0.0"_s);
    EXPECT_TRUE(platform::crash::CrashReporter::userIdentifier().isEmpty());
    const QList<int> badges = platform::Application::shared().iconBadgeNumberHistory();
    // Only the last two badge values are compared: 1 and then 0. Start-up may have set others
    // before them, but at least two must have been set.
    ASSERT_GE(badges.size(), 2);
    EXPECT_EQ(badges.mid(badges.size() - 2), QList<int>({1, 0}));
    EXPECT_TRUE(ui.showsText(u"哈洛欧沃 票票送达"_s));
}

// The folders below open the screens above them only through what the start-up registers.
TEST_F(Launch, TheStartUpRegistersTheOpenersOfTheScreensAbove) {
    // All three factories are cleared first. Any non-null scanner or form made below can then come
    // only from what launch() registers.
    HLScannerFactory::setFactory(nullptr);
    OVNewCustomerFormFactory::setFactory(nullptr);
    HLWelfareFormFactory::setFactory(nullptr);
    EXPECT_EQ(OVNewCustomerFormFactory::makeForm(u"10001"_s), nullptr);
    HLWelfareItem voucher;
    voucher.welfare_id = u"7003"_s;
    EXPECT_EQ(HLWelfareFormFactory::makeForm(voucher), nullptr);
    launch();

    std::unique_ptr<platform::ViewController> scanner(HLScannerFactory::makeScanner(u"扫一扫"_s, {}));
    ASSERT_NE(qobject_cast<HLBarScanController *>(scanner.get()), nullptr);
    std::unique_ptr<platform::ViewController> form(OVNewCustomerFormFactory::makeForm(u"10001"_s));
    auto *newCustomer = qobject_cast<OVNewCustomerVC *>(form.get());
    ASSERT_NE(newCustomer, nullptr);
    EXPECT_EQ(newCustomer->qrScanCodeS, u"10001"_s);
    // The id 7003 reaching the form shows that the registered maker passes on the voucher it is
    // given.
    std::unique_ptr<platform::ViewController> welfareForm(HLWelfareFormFactory::makeForm(voucher));
    auto *cashBack = qobject_cast<HLWelfareCheckConfirmController *>(welfareForm.get());
    ASSERT_NE(cashBack, nullptr);
    EXPECT_EQ(cashBack->welfareItem().welfare_id, u"7003"_s);
}

TEST_F(Launch, SigningInShowsTheHomeScreenAndARelaunchRestoresIt) {
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_TRUE(delegate->isLoginState);
    EXPECT_EQ(navigation().viewControllers().size(), 1);
    // The channel signs in with the user's uid and token; once it is up, pushed messages are handled.
    EXPECT_TRUE(waitFor([] { return HLMessageParserManager::shared().parserState() == u"1"_s; }));
    EXPECT_FALSE(push.lastLoginText().isEmpty());

    // The second launch finds the saved sign-in. It restores the home screen, the sid, and the
    // user name known to the crash reporter.
    launch();
    EXPECT_NE(top<OVMainVC>(), nullptr) << "the saved sign-in is restored without the login screen";
    EXPECT_EQ(orvoUser()->sid, u"SID-10001"_s);
    EXPECT_EQ(platform::crash::CrashReporter::userIdentifier(), u"10001"_s);
}

TEST_F(Launch, ASavedAccountWithoutLoginDataShowsTheLoginScreen) {
    // Only an account is saved, with no sign-in data. The launch must still name that account to
    // the crash reporter and fill it into the login field.
    platform::UserDefaults::standard().setValue(u"OVUserDefaultsKeyOfUserAccount"_s, u"10002"_s);
    platform::UserDefaults::standard().synchronize();
    launch();
    EXPECT_NE(top<OVLoginVC>(), nullptr);
    EXPECT_EQ(platform::crash::CrashReporter::userIdentifier(), u"10002"_s);
    EXPECT_EQ(top<OVLoginVC>()->countInputView()->getUsercount(), u"10002"_s);
}

// One case of a sign-in ended by the server: the error code, the message the server sends, and the
// alert text the app must show. Codes 1011 and 1012 show the same fixed text whatever the message,
// even an empty one.
struct EndedSignIn {
    int code;
    const char16_t *message;
    const char16_t *alert;
};

class SignInEnds : public Launch, public ::testing::WithParamInterface<EndedSignIn> {};

TEST_P(SignInEnds, AnyCallEndsTheSignInWithOneAlertAndANewLoginScreen) {
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    // The home screen checks the version from a pool thread: let that request meet the default reply
    // first, or it may end the sign-in and cancel this test's own check before the server answers it.
    ASSERT_TRUE(waitFor([this] { return server.count(u"harlo.erp.appticket.lastest_version"_s) >= 1; }));
    // A request still running when the sign-in ends is cancelled: its caller hears nothing of it.
    server.reply(u"harlo.erp.appticket.setregid"_s, FakeReply::json(ok(), FakeReply::Mode::Hold));
    // heard records whether the held setregid call ever reaches its caller. The test needs it to
    // stay false.
    bool heard = false;
    OVBaseReq::loginReqForSetRegid(u"REG"_s, [&](bool, const QString &) { heard = true; });
    ASSERT_TRUE(waitFor([this] { return server.count(u"harlo.erp.appticket.setregid"_s) == 1; }));

    // These views test what an ended sign-in takes away. The ticket alert and the view tagged
    // 201708031 must go. The view tagged 201708029 must stay.
    auto *ticketAlert =
        new OVCheckTicketAlertView(delegate->window->bounds(), OVCheckTicketAlertView::TitleAndText);
    ticketAlert->showAlertView();
    QPointer<platform::View> goes = ticketAlert;
    auto *higher = new platform::View(delegate->window.get());
    higher->setTag(201708031);
    QPointer<platform::View> alsoGoes = higher;
    auto *lower = new platform::View(delegate->window.get());
    lower->setTag(201708029);
    QPointer<platform::View> stays = lower;

    const EndedSignIn &ended = GetParam();
    // This failure answers the version check sent next, ending the sign-in with this case's code
    // and message.
    server.reply(u"harlo.erp.appticket.lastest_version"_s,
                 failure(ended.code, QString::fromUtf16(ended.message)));
    bool finished = false;
    OVBaseReq::loginReqForCheckNewVersionFinishRequest(
        [&](bool, const QString &, const QString &, const QString &, const QString &) { finished = true; });
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    // Waiting until no request is running lets the held setregid call be cancelled before the
    // checks below.
    ASSERT_TRUE(waitForRequestsToEnd());
    settle(0.5);

    EXPECT_FALSE(finished) << "an ended sign-in calls no finish block";
    EXPECT_FALSE(heard) << "a cancelled call says nothing";
    EXPECT_FALSE(delegate->isLoginState);
    EXPECT_TRUE(orvoUser()->sid.isEmpty());
    // Exactly one alert must stand over the new login screen, with a single 确定 button and this
    // case's text.
    ASSERT_TRUE(OVAlertView::currentAlertView());
    EXPECT_EQ(OVAlertView::currentAlertView()->title(), QString::fromUtf16(ended.alert));
    EXPECT_EQ(OVAlertView::currentAlertView()->numberOfButtons(), 1);
    EXPECT_EQ(OVAlertView::currentAlertView()->buttonTitleAtIndex(0), u"确定"_s);
    EXPECT_TRUE(OVAlertView::currentAlertView()->isVisible()) << "the alert stays over the new login screen";
    EXPECT_TRUE(ui.showsText(QString::fromUtf16(ended.alert)));
    // Runs pending UI work before the QPointers are read. goes and alsoGoes must then be null, and
    // stays must not.
    ui.flush();
    EXPECT_FALSE(goes);
    EXPECT_FALSE(alsoGoes);
    EXPECT_TRUE(stays);
    // Lets the held setregid reply go, so nothing is left waiting after the test.
    server.release();
}

INSTANTIATE_TEST_SUITE_P(Codes, SignInEnds,
                         ::testing::Values(EndedSignIn{1005, u"登录已过期，请重新登录",
                                                       u"登录已过期，请重新登录"},
                                           EndedSignIn{1007, u"帐号已在别处登录", u"帐号已在别处登录"},
                                           EndedSignIn{1011, u"sign error", u"签名错误，请重新登录"},
                                           EndedSignIn{1012, u"", u"签名错误，请重新登录"}));

// A finish block that ignores the version result, for tests that only look at the alert.
void ignoreVersion(bool, const QString &, const QString &, const QString &, const QString &) {}

TEST_F(Launch, ASecondEndedSignInReplacesTheFirstAlert) {
    launch();
    server.reply(u"harlo.erp.appticket.lastest_version"_s, failure(1011, u"x"_s));
    OVBaseReq::loginReqForCheckNewVersionFinishRequest(ignoreVersion);
    ASSERT_TRUE(waitFor([] { return OVAlertView::currentAlertView() != nullptr; }));
    QPointer<OVAlertView> first = OVAlertView::currentAlertView();
    // A second failing check must put up a different alert. The wait ends only when the current
    // alert is no longer the first.
    OVBaseReq::loginReqForCheckNewVersionFinishRequest(ignoreVersion);
    ASSERT_TRUE(waitFor([&] { return OVAlertView::currentAlertView() != first; }));
    settle(0.5);
    // !first covers the first alert having been destroyed, and isVisible covers it being hidden.
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_TRUE(OVAlertView::currentAlertView()->isVisible());
}

TEST_F(Launch, APaymentReturnReachesTheWaitingPaymentBlock) {
    launch();
    QVariantMap heard;
    OVPayHelper::sharedInstance().payHelperBlock = [&](const QVariantMap &result) { heard = result; };
    // The safepay host hands its query items to the waiting payment block as a map.
    EXPECT_TRUE(platform::Application::shared().openURL(
        QUrl(u"com.harlo.orvoApp://safepay/?resultStatus=9000&memo=ok&result=paid"_s)));
    EXPECT_EQ(heard.value(u"resultStatus"_s).toString(), u"9000"_s);
    EXPECT_EQ(heard.value(u"result"_s).toString(), u"paid"_s);

    heard.clear();
    // The platformapi host and any other host are still accepted, returning true, but they leave
    // the payment block unheard.
    EXPECT_TRUE(delegate->applicationOpenUrl(QUrl(u"com.harlo.orvoApp://platformapi/?resultStatus=9000"_s)));
    EXPECT_TRUE(delegate->applicationOpenUrl(QUrl(u"com.harlo.orvoApp://elsewhere/?resultStatus=9000"_s)));
    EXPECT_TRUE(heard.isEmpty());

    OVPayHelper::sharedInstance().payHelperBlock = nullptr;
    // With no block waiting, a safepay return is still accepted.
    EXPECT_TRUE(delegate->applicationOpenUrl(QUrl(u"com.harlo.orvoApp://safepay/?resultStatus=9000"_s)));
}

TEST_F(Launch, EnteringTheBackgroundLeavesTheBadgeAtZero) {
    launch();
    platform::Application &application = platform::Application::shared();
    application.setApplicationIconBadgeNumber(5);
    // The application goes active and then hidden. Entering the background must take the badge
    // from 5 to 0.
    application.moveToState(Qt::ApplicationActive);
    application.moveToState(Qt::ApplicationHidden);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    application.moveToState(Qt::ApplicationInactive);
}

// Calls the delegate's push callbacks directly. A working channel sets the parser state to "1",
// setting up the home screen resets it to "0", a timeout sets "1" again, and a log-out brings the
// login screen with "0".
TEST_F(Launch, ThePushChannelDrivesTheParserAndCanEndTheSignIn) {
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    delegate->imClientDidOk();
    EXPECT_EQ(HLMessageParserManager::shared().parserState(), u"1"_s);
    delegate->setupMainViewController();
    EXPECT_EQ(HLMessageParserManager::shared().parserState(), u"0"_s);
    delegate->imClientDidTimeout();
    EXPECT_EQ(HLMessageParserManager::shared().parserState(), u"1"_s);
    delegate->imClientDidLoginOut();
    settle(0.5);
    EXPECT_NE(top<OVLoginVC>(), nullptr);
    EXPECT_EQ(HLMessageParserManager::shared().parserState(), u"0"_s);
}

// A sign-in elsewhere, as the push channel reports it, puts up the login screen: the question still open over
// the homeowner editor (a refused residence, "重新提交") goes with the old screens.
TEST_F(Launch, ASignInElsewhereTakesTheOldScreensQuestionAway) {
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitFor([] { return HLMessageParserManager::shared().parserState() == u"1"_s; }));
    // The public data and owner replies let the editor load customerInfo. The set_owner_info
    // failure with code 1 is what brings up the 重新提交 question.
    server.reply(u"harlo.erp.xiaoqu.get_pub_data"_s, ok(QJsonObject{}));
    server.reply(u"harlo.erp.xiaoqu.get_owner_main_info"_s,
                 ok(QJsonObject{{"contacts_id", u"5521"_s}, {"residence", u"仁恒河滨花园"_s}}));
    server.reply(u"harlo.erp.xiaoqu.set_owner_info"_s, failure(1, u"地址无法识别"_s));
    auto *editor = new OVCustomerEditVC;
    editor->setCustomer_id(u"5521"_s);
    navigation().pushViewController(editor, false);
    ASSERT_TRUE(waitFor([&] { return editor->customerInfo.has_value(); }));
    settle(1);
    editor->reqForSetCustomerInfo(editor->row(OVCustomerEditTable::kResidence), u"residence"_s,
                                  u"长宁区天山路100号"_s, u"121.500000,31.200000"_s);
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"重新提交"_s); }));

    // Only the channel's log-out ends the sign-in here, with no request failing. It must still
    // bring the login screen and remove the question.
    push.logOutAccount();
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    settle(1);
    EXPECT_FALSE(ui.showsText(u"重新提交"_s));
    EXPECT_FALSE(OVAlertView::currentAlertView() && OVAlertView::currentAlertView()->isVisible());
}

// The whole push road against a real channel: the sign-in opens it with the user's ids, a payment message
// reaches the screens, and a log-out sent by the server ends the sign-in.
TEST_F(Launch, SigningInOpensThePushChannelWhoseMessagesReachTheScreensUntilTheServerLogsOut) {
    QObject observer;
    QStringList sold;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, OVNotificationKeyForTicketSaleFreshNotification,
        [&](const QVariant &object) { sold << object.toJsonObject().value(u"marker"_s).toString(); });
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());

    ASSERT_TRUE(waitFor([] { return HLMessageParserManager::shared().parserState() == u"1"_s; }));
    // The channel's login frame carries the signed-in uid 10001, and its Cookie header carries the
    // session token.
    EXPECT_EQ(push.lastLoginFrame().value(u"uid"_s).toInteger(), 10001);
    EXPECT_EQ(push.lastHeader("Cookie"), "session_id=TOKEN-10001");

    const QJsonObject sale{{u"code"_s, 1},
                           {u"content"_s, QJsonObject{{u"push_type"_s, 5}, {u"marker"_s, u"T-1"_s}}}};
    push.push(QString::fromUtf8(QJsonDocument(sale).toJson(QJsonDocument::Compact)));
    // Each poll advances the clock by the parser's spacing, so the spaced-out handling reaches the
    // observer without real waiting.
    ASSERT_TRUE(waitFor([&] {
        clock.advance(HLMessageParserManager::kSpacing);
        return !sold.isEmpty();
    }));
    // Exactly one notification arrives, carrying the sale's marker.
    EXPECT_EQ(sold, QStringList({u"T-1"_s}));

    // A log-out sent over the channel ends the sign-in and leaves the parser state at "0".
    push.logOutAccount();
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    EXPECT_EQ(HLMessageParserManager::shared().parserState(), u"0"_s);
}

// The two ways to the login screen while signed in: the staff member signs out, or the server ends the
// sign-in.
class ChannelEnds : public Launch, public ::testing::WithParamInterface<bool> {};

// Whichever way the sign-in ends, the channel must close, send exactly one Logout frame, and leave
// ConfigApi without cookie, uid or token. It must also stay closed until the next sign-in.
TEST_P(ChannelEnds, TheLoginScreenClosesThePushChannelForGoodAndForgetsItsIdentity) {
    QObject observer;
    QStringList sold;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, OVNotificationKeyForTicketSaleFreshNotification,
        [&](const QVariant &object) { sold << object.toJsonObject().value(u"marker"_s).toString(); });
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitFor([] { return HLMessageParserManager::shared().parserState() == u"1"_s; }));
    // Exactly one connection is open once the channel is up, so a count of 0 later means the
    // server saw it close.
    ASSERT_EQ(push.openConnectionCount(), 1);

    if (GetParam()) {
        // A call the home screen never makes itself, so the next sign-in does not meet the same reply.
        server.reply(u"harlo.erp.appticket.setregid"_s, failure(1005, u"登录已过期，请重新登录"_s));
        OVBaseReq::loginReqForSetRegid(u"REG"_s, [](bool, const QString &) {});
    } else {
        delegate->setupLoginViewController();  // what the settings screen's sign-out does
    }
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    OVLoginVC *login = top<OVLoginVC>();
    ASSERT_TRUE(waitFor([this] { return push.openConnectionCount() == 0; }))
        << "the server sees the session close";
    EXPECT_TRUE(waitFor([this] { return push.frames(PushFrame::Logout).size() == 1; }));
    EXPECT_TRUE(ConfigApi::cookie().isEmpty());
    EXPECT_EQ(ConfigApi::uid(), 0u);
    EXPECT_FALSE(ConfigApi::userAgent().contains(u"TOKEN-10001"_s));

    const QJsonObject sale{{u"code"_s, 1},
                           {u"content"_s, QJsonObject{{u"push_type"_s, 5}, {u"marker"_s, u"late"_s}}}};
    push.push(QString::fromUtf8(QJsonDocument(sale).toJson(QJsonDocument::Compact)));
    // Twenty settles of 10 leave room for any scheduled reconnection. A late sale message must
    // still reach no observer, and no second login screen may appear.
    for (int i = 0; i < 20; ++i) settle(10);  // well past every reconnection back-off
    EXPECT_TRUE(sold.isEmpty());
    EXPECT_EQ(top<OVLoginVC>(), login) << "the channel's end does not bring a second login screen";

    // The next sign-in opens the channel afresh; by the time it is up, a reconnection would have arrived too.
    if (GetParam()) ui.tap(u"确定"_s);
    settle(0.5);
    // A connection count of 2 means the first sign-in's connection plus this one. A reconnection
    // after the end would make it 3.
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitFor([] { return HLMessageParserManager::shared().parserState() == u"1"_s; }));
    EXPECT_EQ(push.connectionCount(), 2) << "no reconnection after the sign-in ended";
    // The new connection sends the session token again, since signing in sets it afresh.
    EXPECT_EQ(push.lastHeader("Cookie"), "session_id=TOKEN-10001");
}

INSTANTIATE_TEST_SUITE_P(SignOutOrEndedSignIn, ChannelEnds, ::testing::Bool());

// After sign-in, the preferences text must hold none of the session's sid, skey or token. The
// preferences file and every app folder must give no rights to group or others.
TEST_F(Launch, TheAppHomeIsTheOwnersAloneAndTheSettingsHoldNoSession) {
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    platform::UserDefaults::standard().synchronize();
    QFile settings(platform::UserDefaults::standard().fileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    for (const char *secret : {"SID-10001", "SKEY-10001", "TOKEN-10001"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    EXPECT_EQ(settings.permissions() & kAnyoneElse, QFileDevice::Permissions())
        << "the settings file is 0600";
    for (const QString &folder :
         {platform::AppHome::root(), platform::AppHome::library(), platform::AppHome::preferences(),
          platform::AppHome::caches(), platform::AppHome::documents(), platform::AppHome::tmp()}) {
        EXPECT_EQ(QFileInfo(folder).permissions() & kAnyoneElse, QFileDevice::Permissions())
            << folder.toStdString();
    }
}

// A saved sign-in that cannot be read at one start (the item at mode 000, past its bound or a link, or the
// preferences that name its account at mode 000 or a link) shows the login screen for that start only:
// nothing of it is removed, and the next start that can read it is signed in again. Preferences past their
// bound are set aside instead (UserDefaultsTest).
TEST_F(Launch, ASignInThatCannotBeReadAtOneStartComesBackAtTheNext) {
    // Keychain files present before the sign-in are removed from the list, so exactly one new item
    // is left: the one the sign-in saved.
    const QDir keychain(platform::SecureStore::folder(platform::SecureStore::Scope::App));
    const QStringList before = keychain.entryList(QDir::Files);
    launch();
    ASSERT_NO_FATAL_FAILURE(signIn());
    QStringList made = keychain.entryList(QDir::Files);
    for (const QString &item : before) made.removeOne(item);
    ASSERT_EQ(made.size(), 1);
    const QString item = keychain.filePath(made.first());
    const QString preferences = platform::UserDefaults::standard().fileName();
    const QString aside = QDir(platform::AppHome::root()).filePath(u"aside"_s);
    qint64 size = 0;
    // Each way makes a file unreadable, and the matching mend puts it back. Both return false on
    // failure, so the ASSERTs stop the test.
    const struct {
        const char *name;
        std::function<bool(const QString &at)> make;
        std::function<bool(const QString &at)> mend;
    } ways[] = {
        {"at mode 000", [](const QString &at) { return ::chmod(QFile::encodeName(at).constData(), 0) == 0; },
         [](const QString &at) { return ::chmod(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"past its bound",
         [&](const QString &at) {
             // The old size is kept so mend can shrink the file back. 2 << 20 is 2097152 bytes,
             // used here to push the file past its bound.
             size = QFileInfo(at).size();
             return QFile(at).resize(2 << 20);
         },
         [&](const QString &at) { return QFile(at).resize(size); }},
        {"a link", [&](const QString &at) { return QFile::rename(at, aside) && QFile::link(aside, at); },
         [&](const QString &at) { return QFile::remove(at) && QFile::rename(aside, at); }},
    };
    for (const QString &path : {item, preferences}) {
        for (const auto &way : ways) {
            // Skipped for preferences, because the app moves oversized preferences aside instead
            // of leaving them. The unchanged-file check would then fail.
            if (path == preferences && std::string_view(way.name) == "past its bound") continue;
            SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + ", " + way.name);
            ASSERT_TRUE(way.make(path));
            // lstat describes a link itself, not its target. Matching inode, mode and size before
            // and after the launch show that the file was not removed, replaced or rewritten.
            const auto standing = [&] {
                struct stat facts {};
                EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &facts), 0);
                return std::tuple(facts.st_ino, facts.st_mode, facts.st_size);
            };
            const auto unread = standing();
            {
                // Only the first launch runs while the guard is in scope. The mend and the second
                // launch run after the block closes.
                const orvotest::WithoutFileRights asThePerson;
                launch();
            }
            EXPECT_NE(top<OVLoginVC>(), nullptr);
            EXPECT_EQ(standing(), unread) << "left as it is";
            ASSERT_TRUE(way.mend(path));
            // With the file readable again, the same saved sign-in must restore the home screen
            // and the sid SID-10001.
            launch();
            EXPECT_NE(top<OVMainVC>(), nullptr) << "signed in again";
            EXPECT_EQ(orvoUser()->sid, u"SID-10001"_s);
        }
    }
}

// The handler must write the type, the reason and every stack frame to stderr in exactly this
// layout.
TEST(UncaughtExceptionLog, NamesTheTypeTheReasonAndTheStack) {
    platform::UncaughtException exception;
    exception.name = u"std::runtime_error"_s;
    exception.reason = u"stock ran out"_s;
    exception.callStackSymbols = {u"frame one"_s, u"frame two"_s};
    testing::internal::CaptureStderr();
    UncaughtExceptionHandler(exception);
    const std::string logged = testing::internal::GetCapturedStderr();
    // The frames appear one per line, each indented four spaces, between parentheses, with a comma
    // after each frame except the last.
    EXPECT_NE(logged.find(
                  "exception type : std::runtime_error \n crash reason : stock ran out \n call stack info : "
                  "(\n    frame one,\n    frame two\n)"),
              std::string::npos)
        << logged;
}

// The delegate is built and destroyed in its own scope. Both switches must then run without
// reaching it, and orvoDelegate must be null.
TEST(RootSwitch, ADelegateThatIsGoneLeavesNoHandlerBehind) {
    { AppDelegate gone; }
    // Either switch would reach the destroyed delegate if it had not taken its handlers back.
    OVRootSwitcher::showLoginRoot();
    OVRootSwitcher::showHomeRoot();
    EXPECT_EQ(orvoDelegate(), nullptr);
}

}  // namespace
