/*
 * Tests the settings screen opened from home: its five one-row sections, where each row leads,
 * sign-out through its confirmation with success, failure and expired-login answers, and the
 * version row. The fixture opens settings by calling jumpToSetting on home, which has no switches
 * on. The parameterised suite holds home's own version check until settings has acted, and then
 * counts the visible 新版本 notices to show that home's late answer adds none.
 */
#include "HomeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVC.h"
#include "account/OVUpdatePwVC.h"
#include "customers/OVMyCustomerVC.h"
#include "home/OVCommenTypeCell.h"
#include "home/OVSetMainVC.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;

namespace hometest {
namespace {

class SettingsScreen : public HomeFixture {
protected:
    // Calls jumpToSetting directly instead of tapping the bar button, then settles so that
    // settings is the top screen.
    OVSetMainVC &openSettings() {
        launchHome({});
        home().jumpToSetting();
        settle(1);
        EXPECT_NE(top<OVSetMainVC>(), nullptr);
        return *top<OVSetMainVC>();
    }

    // Each section holds a single row, so row 0 of `section` is that section's only cell.
    OVCommenTypeCell *row(int section) {
        return qobject_cast<OVCommenTypeCell *>(
            top<OVSetMainVC>()->mTableView->cellForRow(platform::IndexPath::forRow(0, section)));
    }

    // Taps the row and settles one second so that any push or alert has finished.
    void tapRow(int section) {
        ui.tap(row(section));
        settle(1);
    }
};

TEST_F(SettingsScreen, ListsTheFiveRowsWithIndicatorsOnlyWhereTheyLeadSomewhere) {
    OVSetMainVC &settings = openSettings();
    EXPECT_EQ(settings.title(), u"设置"_s);
    // The version row shows the app's version next to the server's, 1.0.0 and 1.0.0 here.
    const QStringList texts = {u"当前登录人：演示推广员"_s, u"我的业主"_s, u"修改密码"_s,
                               u"检查更新(1.0.0/1.0.0)"_s, u"退出"_s};
    ASSERT_EQ(settings.mTableView->numberOfSections(), 5);
    for (int section = 0; section < 5; ++section) {
        OVCommenTypeCell *cell = row(section);
        ASSERT_NE(cell, nullptr) << section;
        EXPECT_EQ(cell->titleLabel->text(), texts[section]);
        // Only 我的业主 and 修改密码 show an indicator, because only those rows push a screen.
        EXPECT_EQ(cell->cellIndicatorView->isVisible(), section == 1 || section == 2) << section;
        EXPECT_FALSE(cell->lineView->isVisible()) << section;
        EXPECT_FALSE(cell->redLabel->isVisible()) << section;
        EXPECT_DOUBLE_EQ(cell->frame().height(), 40);
    }
    ui.snapshot(u"settings"_s);
}

TEST_F(SettingsScreen, TheFirstRowKeepsTheNameOfWhenItOpened) {
    OVSetMainVC &settings = openSettings();
    // Changes the name after opening; the reload below must still show the name captured when
    // settings opened.
    orvoUser()->employee_name = u"别人"_s;
    settings.mTableView->reloadData();
    settle(0);
    EXPECT_EQ(row(0)->titleLabel->text(), u"当前登录人：演示推广员"_s);
}

TEST_F(SettingsScreen, RowsOpenTheHomeownerListAndThePasswordChange) {
    openSettings();
    tapRow(1);
    EXPECT_NE(top<OVMyCustomerVC>(), nullptr);
    navigation().popViewController(false);
    settle(1);
    tapRow(2);
    ASSERT_NE(top<OVUpdatePwVC>(), nullptr);
    // The password screen is opened with fromType 1.
    EXPECT_EQ(top<OVUpdatePwVC>()->fromType, 1u);
    navigation().popViewController(false);
    settle(1);
    tapRow(0);
    EXPECT_NE(top<OVSetMainVC>(), nullptr) << "the name row does nothing";
}

TEST_F(SettingsScreen, SignOutAsksFirstAndCancelSendsNothing) {
    openSettings();
    server.reply(u"login_out"_s, ok());
    tapRow(4);
    ASSERT_TRUE(ui.showsText(u"确认要退出登录吗？"_s));
    ui.tap(u"取消"_s);
    settle(1);
    ASSERT_TRUE(waitForRequestsToEnd());
    // Cancelling the confirmation sends no sign-out request and leaves settings on top.
    EXPECT_TRUE(orvotest::nothingSent(server, u"login_out"_s));
    EXPECT_NE(top<OVSetMainVC>(), nullptr);
    EXPECT_FALSE(ui.showsText(u"确认要退出登录吗？"_s));
}

TEST_F(SettingsScreen, ConfirmedSignOutReturnsToTheLoginScreen) {
    openSettings();
    server.reply(u"login_out"_s, ok());
    tapRow(4);
    ui.tap(u"退出"_s);
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    EXPECT_EQ(server.count(u"login_out"_s), 1);
    // A successful sign-out clears the login state and the session id.
    EXPECT_FALSE(delegate->isLoginState);
    EXPECT_TRUE(orvoUser()->sid.isEmpty());
}

// "退出" after a refused sign-out, tapped in a hurry: one more request, and none while it is out.
TEST_F(SettingsScreen, OneSignOutPerAnswer) {
    // Describes the sign-out for SubmitTaps: its button text, the request it sends, how to open
    // the screen, and how to reach 退出. The tap step reopens the confirmation whenever settings is
    // on top, because each attempt needs the row tapped again. The last step gives the window
    // where the message is read.
    const orvotest::SubmitAction signOut{
        "退出", u"login_out"_s, [&] { openSettings(); },
        [&] {
            if (top<OVSetMainVC>()) tapRow(4);
            if (ui.showsText(u"确认要退出登录吗？"_s)) ui.tap(u"退出"_s);
        },
        [&] { return static_cast<platform::View *>(delegate->window.get()); }};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    // The refused answer's message, 注销失败, is what each failed attempt shows.
    taps.check(signOut, u"注销失败"_s);
}

TEST_F(SettingsScreen, AFailedSignOutShowsTheMessageAndStaysSignedIn) {
    openSettings();
    server.reply(u"login_out"_s, failure(3003, u"注销失败"_s));
    tapRow(4);
    ui.tap(u"退出"_s);
    // The failure message appears on the window, and the user stays signed in on settings.
    ASSERT_TRUE(waitFor([this] { return ui.hudText(delegate->window.get()) == u"注销失败"_s; }));
    EXPECT_NE(top<OVSetMainVC>(), nullptr);
    EXPECT_TRUE(delegate->isLoginState);
}

// The sign-out's waiting message covers the whole window; whatever ends the sign-out, the login screen
// that follows takes taps.
TEST_F(SettingsScreen, AnEndedSignInAnsweringTheSignOutLeavesAUsableLoginScreen) {
    openSettings();
    // Code 1007 ends the login, so this failure still leads to the login screen with its message
    // shown.
    server.reply(u"login_out"_s, failure(1007, u"登录已失效"_s));
    tapRow(4);
    ui.tap(u"退出"_s);
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    settle(1);
    EXPECT_EQ(ui.hudText(delegate->window.get()), QString()) << "no waiting message over the login screen";
    ASSERT_TRUE(ui.showsText(u"登录已失效"_s));
    ui.tap(u"确定"_s);
    settle(1);
    ui.snapshot(u"settings-sign-out-ended"_s);
    platform::TextField *account = top<OVLoginVC>()->countInputView()->accountField;
    ui.tap(account);
    // A tap that reaches the field shows that no waiting message is left covering the login
    // screen.
    EXPECT_TRUE(account->isEditing()) << "the tap reached the account field";
}

TEST_F(SettingsScreen, ASignOutStillWaitingWhenTheScreenGoesLeavesAUsableLoginScreen) {
    openSettings();
    server.reply(u"login_out"_s, orvotest::FakeReply::json(ok(), orvotest::FakeReply::Mode::Hold));
    tapRow(4);
    ui.tap(u"退出"_s);
    ASSERT_TRUE(waitFor([this] { return server.count(u"login_out"_s) == 1; }));
    // While the request is pending, the window shows the sign-out waiting message.
    EXPECT_EQ(ui.hudText(delegate->window.get()), u"注销中，请稍后"_s);
    // The account is signed out by another path before the held reply is released.
    delegate->imClientDidLoginOut();  // the push channel signs the account out meanwhile
    server.release();
    settle(1);
    ASSERT_NE(top<OVLoginVC>(), nullptr);
    EXPECT_EQ(ui.hudText(delegate->window.get()), QString());
    platform::TextField *account = top<OVLoginVC>()->countInputView()->accountField;
    ui.tap(account);
    EXPECT_TRUE(account->isEditing());
}

TEST_F(SettingsScreen, TheVersionCheckSaysLatestOrForcesTheUpdate) {
    OVSetMainVC &settings = openSettings();
    tapRow(3);
    // The stored server version matches, so only 已是最新版本 is shown.
    ASSERT_TRUE(waitFor([&] { return ui.hudText(settings.view()) == u"已是最新版本"_s; }));
    settle(2);

    const QString download = u"https://download.example.com/orvo.ipa"_s;
    server.reply(
        QString::fromLatin1(OVReqMethod::kLastestVersion),
        ok(QJsonObject{
            {"client_version", "1.0.10"}, {"client_download", download}, {"client_upremark", "新功能"}}));
    tapRow(3);
    ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
    settle(1);
    // The waiting message has cleared by the time the notice is up.
    EXPECT_EQ(ui.hudText(settings.view()), QString());
    EXPECT_TRUE(ui.showsText(u"新功能"_s));
    ui.tap(u"升级"_s);
    settle(1);
    EXPECT_EQ(platform::system::openedURLs(), QStringList{download});

    server.reply(QString::fromLatin1(OVReqMethod::kLastestVersion), failure(500, u"服务器忙"_s));
    tapRow(3);
    // A failed check shows the server's message on settings.
    EXPECT_TRUE(waitFor([&] { return ui.hudText(settings.view()) == u"服务器忙"_s; }));
}

// Home's version check is still out when the person opens 设置 and taps "检查更新"; both answer newer. What
// the person does before home's answer comes, and what that answer may add.
enum class Before { SettingsNoticeUp, Upgraded, UpgradedAndBackHome, SignedOut };

// One way the person acts before home's late answer arrives; `name` becomes the test id.
struct LateCase {
    const char *name;
    Before before;
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const LateCase &late, std::ostream *out) {
    *out << late.name;
}

class HomesLateAnswer : public SettingsScreen, public ::testing::WithParamInterface<LateCase> {
protected:
    // Counts 新版本 notices that are actually visible anywhere in the window. Checking isViewLoaded
    // first avoids loading the view of a notice that was never shown.
    int notices() const {
        int shown = 0;
        for (CKAlertViewController *alert : ui.window()->findChildren<CKAlertViewController *>())
            if (alert->title() == u"新版本"_s && alert->isViewLoaded() && alert->view()->isVisible()) ++shown;
        return shown;
    }
};

TEST_P(HomesLateAnswer, AddsNoSecondNoticeSoOneUpgradeEndsIt) {
    const Before before = GetParam().before;
    const QString version = QString::fromLatin1(OVReqMethod::kLastestVersion);
    // Home's version check is held, and it will answer with a newer version once answerVersion()
    // is called.
    holdNewerVersion();
    openSettings();
    if (before == Before::SignedOut) {
        server.reply(u"login_out"_s, ok());
        tapRow(4);
        ui.tap(u"退出"_s);
        ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    } else {
        // Settings' own check gets a newer answer and shows its notice.
        tapRow(3);
        ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
        settle(1);
    }
    if (before == Before::Upgraded || before == Before::UpgradedAndBackHome) {
        ui.tap(u"升级"_s);
        settle(1);
        ASSERT_EQ(versionNotice(), nullptr);
    }
    if (before == Before::UpgradedAndBackHome) {
        navigation().popViewController(true);
        settle(1);
    }

    answerVersion();
    ASSERT_TRUE(waitForRequestsToEnd());
    settle(1);
    // Home's answer adds no notice. The only one visible is settings' own notice, and only when it
    // is still up.
    EXPECT_EQ(notices(), before == Before::SettingsNoticeUp ? 1 : 0);
    if (before == Before::SettingsNoticeUp) {
        ui.tap(u"升级"_s);
        settle(1);
    }
    settle(2);
    EXPECT_EQ(notices(), 0) << "nothing comes after the one \"升级\"";
    EXPECT_EQ(platform::system::openedURLs(),
              before == Before::SignedOut ? QStringList() : QStringList{u"https://d.example.com"_s});
    // Settings asks once more unless the person signed out first, so two requests are expected, or
    // one when signed out.
    EXPECT_EQ(server.count(version), before == Before::SignedOut ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomesLateAnswer,
                         ::testing::Values(LateCase{"SettingsNoticeUp", Before::SettingsNoticeUp},
                                           LateCase{"Upgraded", Before::Upgraded},
                                           LateCase{"UpgradedAndBackHome", Before::UpgradedAndBackHome},
                                           LateCase{"SignedOut", Before::SignedOut}),
                         [](const ::testing::TestParamInfo<LateCase> &info) {
                             return std::string(info.param.name);
                         });

// The notice answered on one home screen does not silence the next one's check (a new sign-in): its own
// check shows the notice again.
TEST_F(SettingsScreen, TheNextHomeScreensCheckShowsTheNoticeAgain) {
    // Each launch answers with 1.0.1, which is newer than the app's 1.0.0.
    server.reply(QString::fromLatin1(OVReqMethod::kLastestVersion),
                 ok(QJsonObject{{"client_version", "1.0.1"},
                                {"client_download", "https://d.example.com"},
                                {"client_upremark", u"修复问题"_s}}));
    launchHome({});
    ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
    settle(1);
    ui.tap(u"升级"_s);
    settle(1);
    ASSERT_EQ(versionNotice(), nullptr);

    // A second launch makes a new home screen; its own check must show the notice again even
    // though 升级 was already tapped.
    launchHome({});
    EXPECT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
}

}  // namespace
}  // namespace hometest
