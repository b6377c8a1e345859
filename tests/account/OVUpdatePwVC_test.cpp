/*
 * Tests the password-change screen, both when a sign-in demands a new password and when it is
 * opened from settings. openFromSignIn launches the app, stores a remembered account and pushes a
 * fresh OVUpdatePwVC over the login screen. fill types the three fields, taps the done button and
 * flushes. The tests check the drawn form, each local refusal, the hashed request and where the
 * app goes afterwards. They also check that the request ends when the screen is left while it is
 * out.
 */
#include "account/OVUpdatePwVC.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVC.h"
#include "account/OVTextInputCell.h"
#include "home/OVMainVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "support/LaunchFixture.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::ok;

namespace {

class PasswordScreen : public orvotest::LaunchFixture {
protected:
    // The change a sign-in demands: the login screen at the root, the password screen on top.
    OVUpdatePwVC *openFromSignIn() {
        launch();
        // The account is saved before the push, so after a successful change the login screen
        // refills its form with 10001.
        platform::UserDefaults::standard().setValue(u"OVUserDefaultsKeyOfUserAccount"_s, u"10001"_s);
        // The screen keeps its default fromType here. The settings test sets fromType to 1 for the
        // sign-out path.
        navigation().pushViewController(new OVUpdatePwVC, false);
        settle(0.5);
        return top<OVUpdatePwVC>();
    }

    void fill(const QString &old, const QString &password, const QString &confirmation) {
        OVUpdatePwVC *screen = top<OVUpdatePwVC>();
        ui.type(screen->oldPassCell->inputTextView, old);
        ui.type(screen->passCell->inputTextView, password);
        ui.type(screen->surePassCell->inputTextView, confirmation);
        ui.tap(u"完成"_s);
        // Flushing runs pending UI work, so a toast from the local checks can be read right after
        // fill returns.
        ui.flush();
    }
};

TEST_F(PasswordScreen, ShowsTheFormWithItsRuleAndTitle) {
    OVUpdatePwVC *screen = openFromSignIn();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ui.showsText(u"修改密码"_s));
    EXPECT_TRUE(ui.showsText(u"新密码长度至少8位，必须由大小写字母和数字组合"_s));
    for (const char16_t *text :
         {u"原始密码", u"新密码", u"确认密码", u"填写原密码", u"填写新密码", u"再次确认密码"}) {
        EXPECT_TRUE(ui.showsText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    }
    // Asserting all three cells first keeps the line checks below from dereferencing null.
    ASSERT_TRUE(screen->oldPassCell && screen->passCell && screen->surePassCell);
    EXPECT_FALSE(screen->oldPassCell->lineView->isHidden());
    EXPECT_TRUE(screen->passCell->lineView->isHidden());
    EXPECT_TRUE(screen->surePassCell->lineView->isHidden());
}

// The grey line (222, 223, 225) under the first row, read from the drawn window: present from 12 points in,
// absent under the rows below.
TEST_F(PasswordScreen, ALineIsDrawnUnderTheOldPasswordOnly) {
    OVUpdatePwVC *screen = openFromSignIn();
    ASSERT_NE(screen, nullptr);
    ui.snapshot(u"password_change"_s);
    QWidget *window = screen->view()->window();
    // grab renders the whole window. pixelColor works in device pixels, so each point is mapped to
    // the window and multiplied by devicePixelRatio: point (20, 43) at ratio 2 reads pixel (40,
    // 86).
    const QImage shot = window->grab().toImage();
    const auto lineAtBottomOf = [&](QWidget *cell, int x) {
        // Only the last two rows of points in the cell are scanned, which covers a line drawn on
        // either of them.
        for (int y = cell->height() - 2; y < cell->height(); ++y) {
            const QPoint at = cell->mapTo(window, QPoint(x, y)) * shot.devicePixelRatio();
            if (shot.pixelColor(at) == QColor(222, 223, 225)) return true;
        }
        return false;
    };
    EXPECT_TRUE(lineAtBottomOf(screen->oldPassCell, 20));
    // x = 20 and width minus 2 both fall inside the line. x = 6 lies before its start.
    EXPECT_TRUE(lineAtBottomOf(screen->oldPassCell, screen->oldPassCell->width() - 2));
    EXPECT_FALSE(lineAtBottomOf(screen->oldPassCell, 6)) << "the line starts 12 points in";
    EXPECT_FALSE(lineAtBottomOf(screen->passCell, 20));
    EXPECT_FALSE(lineAtBottomOf(screen->surePassCell, 20));
}

// One refused change: the three typed fields and the single toast expected.
struct RefusedChange {
    const char16_t *old;
    const char16_t *password;
    const char16_t *confirmation;
    const char16_t *toast;
};

class PasswordChecks : public PasswordScreen, public ::testing::WithParamInterface<RefusedChange> {};

TEST_P(PasswordChecks, AFailedCheckShowsOneToastAndSendsNothing) {
    ASSERT_NE(openFromSignIn(), nullptr);
    const RefusedChange &change = GetParam();
    fill(QString::fromUtf16(change.old), QString::fromUtf16(change.password),
         QString::fromUtf16(change.confirmation));
    EXPECT_EQ(ui.hudText(top<OVUpdatePwVC>()->view()), QString::fromUtf16(change.toast));
    EXPECT_TRUE(orvotest::nothingSent(server, u"harlo.erp.appticket.reset_pwd"_s));
    // The typed new password stays in its field after a refusal.
    EXPECT_EQ(top<OVUpdatePwVC>()->passCell->getInputText(), QString::fromUtf16(change.password));
}

// The cases show the order of the checks. An empty old password comes first, then the length of
// either new field: seven characters in either gives the length toast even when the two differ. A
// mismatch comes next, then the letter-and-digit rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChecks,
    ::testing::Values(RefusedChange{u"", u"", u"", u"原始密码不能为空"},
                      RefusedChange{u"Old12345", u"", u"", u"新密码至少为8位"},
                      RefusedChange{u"Old12345", u"Abcd123", u"Abcd1234", u"新密码至少为8位"},
                      RefusedChange{u"Old12345", u"Abcd1234", u"Abcd123", u"新密码至少为8位"},
                      RefusedChange{u"Old12345", u"Abcd1234", u"Abcd1235", u"两次输入新密码不同"},
                      RefusedChange{u"Old12345", u"abcd1234", u"abcd1234",
                                    u"新密码长度至少8位，必须由大小写字母和数字组合"}));

TEST_F(PasswordScreen, AChangeAtSignInSendsHashesAndReturnsToTheRefilledLoginScreen) {
    server.reply(u"harlo.erp.appticket.reset_pwd"_s, ok());
    ASSERT_NE(openFromSignIn(), nullptr);
    fill(u"Old12345"_s, u"New12345"_s, u"New12345"_s);
    ASSERT_TRUE(waitFor(
        [this] { return server.count(u"harlo.erp.appticket.reset_pwd"_s) == 1 && top<OVLoginVC>(); }));
    settle(0.5);
    const orvotest::RecordedRequest request = server.last(u"harlo.erp.appticket.reset_pwd"_s);
    // Both passwords go out as hl_hash of the typed text, not as typed.
    EXPECT_EQ(request.params.value(u"oldpwd"_s), hl_hash(u"Old12345"_s));
    EXPECT_EQ(request.params.value(u"newpwd"_s), hl_hash(u"New12345"_s));
    ASSERT_NE(top<OVLoginVC>(), nullptr);
    // A single controller means the stack was reset to the login screen alone, which then shows
    // the remembered 10001.
    EXPECT_EQ(navigation().viewControllers().size(), 1);
    EXPECT_EQ(top<OVLoginVC>()->countInputView()->getUsercount(), u"10001"_s);
}

TEST_F(PasswordScreen, AChangeFromSettingsSignsOutWithANotice) {
    server.reply(u"harlo.erp.appticket.reset_pwd"_s, ok());
    server.reply(u"login"_s, signInReply());
    launch();
    orvoUser()->account = u"10001"_s;
    // setupMainViewController puts the home screen in place, so the change starts from a signed-in
    // state. fromType 1 selects the path that signs out.
    delegate->setupMainViewController();
    settle(0.5);
    auto *screen = new OVUpdatePwVC;
    screen->fromType = 1;
    navigation().pushViewController(screen, false);
    settle(0.5);
    fill(u"Old12345"_s, u"New12345"_s, u"New12345"_s);
    ASSERT_TRUE(waitFor([this] { return top<OVLoginVC>() != nullptr; }));
    // After the change the app is signed out: isLoginState is false and sid is cleared. The notice
    // shows on the key window because the password screen is gone.
    EXPECT_FALSE(delegate->isLoginState);
    EXPECT_EQ(ui.hudText(platform::Window::keyWindow()), u"密码已修改，请重新登录"_s);
    EXPECT_TRUE(orvoUser()->sid.isEmpty());
}

TEST_F(PasswordScreen, AFailedChangeKeepsTheForm) {
    server.reply(u"harlo.erp.appticket.reset_pwd"_s, orvotest::failure(3, u"原始密码错误"_s));
    ASSERT_NE(openFromSignIn(), nullptr);
    fill(u"Old12345"_s, u"New12345"_s, u"New12345"_s);
    ASSERT_TRUE(waitFor([this] { return ui.hudText(top<OVUpdatePwVC>()->view()) == u"原始密码错误"_s; }));
    EXPECT_EQ(ui.hudText(top<OVUpdatePwVC>()->view()), u"原始密码错误"_s);
    // A server refusal leaves the typed old password in place.
    EXPECT_EQ(top<OVUpdatePwVC>()->oldPassCell->getInputText(), u"Old12345"_s);
}

// "完成" after a refused change, tapped in a hurry: one more change, and none while it is out.
TEST_F(PasswordScreen, OneChangePerAnswer) {
    // The reset reopens the screen from sign-in and refills all three fields, so each round starts
    // from a valid form.
    const orvotest::SubmitAction change{
        "修改密码 完成", u"harlo.erp.appticket.reset_pwd"_s,
        [&] {
            OVUpdatePwVC *screen = openFromSignIn();
            ASSERT_NE(screen, nullptr);
            ui.type(screen->oldPassCell->inputTextView, u"Old12345"_s);
            ui.type(screen->passCell->inputTextView, u"New12345"_s);
            ui.type(screen->surePassCell->inputTextView, u"New12345"_s);
        },
        [&] { ui.tap(u"完成"_s); },
        [&] { return top<OVUpdatePwVC>() ? top<OVUpdatePwVC>()->view() : nullptr; }};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    taps.check(change, u"原始密码错误"_s);
}

// "完成", then the back arrow while the change is out: the change is cancelled with the screen, and its
// answer, landing in the slide-away, moves nothing.
TEST_F(PasswordScreen, BackWhileTheChangeIsOutEndsTheCallWithTheScreen) {
    const QString change = u"harlo.erp.appticket.reset_pwd"_s;
    // Hold keeps the reply back until release(), so the request is still out when the back arrow
    // is tapped.
    server.reply(change, orvotest::FakeReply::json(ok(), orvotest::FakeReply::Mode::Hold));
    OVUpdatePwVC *screen = openFromSignIn();
    ASSERT_NE(screen, nullptr);
    fill(u"Old12345"_s, u"New12345"_s, u"New12345"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(change) == 1; }));

    // The QPointer turns null when the screen is destroyed, which shows whether it outlived the
    // answer.
    QPointer<OVUpdatePwVC> left = screen;
    ui.tap(screen->navigationItem()->leftBarButtonItem()->customView());
    // closedWhileHeld counts held requests whose connection was closed. Waiting for it, with a
    // longer timeout of 3000, shows the call ended as the screen left.
    const bool cancelled = waitFor([&] { return server.closedWhileHeld(change) == 1; }, 3000);
    server.release();
    // An empty task list means the network layer is done with the request before the screen's fate
    // is checked.
    ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(left) << "the answer must land while the screen still lives";
    EXPECT_TRUE(cancelled) << "the change outlived its screen";

    // One more second lets the slide-away finish and the screen be destroyed, leaving only the
    // login screen.
    settle(1);
    EXPECT_FALSE(left);
    ASSERT_NE(top<OVLoginVC>(), nullptr);
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

}  // namespace
