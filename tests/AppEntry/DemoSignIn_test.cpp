// Starts the demo server program, signs in to it through the application's screens, and starts the
// application program against it as scripts/run does.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVLoginVC.h"
#include "account/OVLoginVerifyInputView.h"
#include "account/OVVerifyCodeVC.h"
#include "home/OVMainVC.h"
#include "platform/net/Session.h"
#include "platform/net/TrustStore.h"
#include "platform/ui/Button.h"
#include "support/LaunchFixture.h"
#include "support/ScopedEnvironment.h"
#include "tickets/HLBarScanController.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The programs are built next to the test binaries' folder.
QString program(const QString &name) {
    // Builds the path of a program that sits in the folder above the test binary's own.
    return QCoreApplication::applicationDirPath() + u"/../"_s + name;
}

class DemoSignIn : public orvotest::AppLaunchFixture {
protected:
    // Starts the demo server with no data folder and waits for ORVO_FILE_SERVERS=. Every
    // ORVO_NAME=value line printed by then goes into the environment. Then the interface is
    // re-initialised and the server's authority trusted, before any test signs in.
    void SetUp() override {
        AppLaunchFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        QObject::connect(&server, &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromUtf8(server.readAllStandardOutput()); });
        server.start(program(u"orvo-demo-server"_s), {u"--ca-out"_s, caFile()});
        ASSERT_TRUE(server.waitForStarted()) << server.errorString().toStdString();
        ASSERT_TRUE(waitFor([this] { return output.contains(u"ORVO_FILE_SERVERS="_s); }, 20000))
            << output.toStdString();
        // Multiline, so each printed line is matched on its own; the first group is the variable
        // name, the second its value.
        static const QRegularExpression address(u"^(ORVO_[A-Z_]+)=(.*)$"_s,
                                                QRegularExpression::MultilineOption);
        for (auto it = address.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Names go into a deque because push_back there never moves existing elements, so the
            // pointers earlier ScopedEnvironments hold stay valid; a vector could reallocate.
            names.push_back(match.captured(1).toLatin1());
            addresses.push_back(std::make_unique<orvotest::ScopedEnvironment>(names.back().constData(),
                                                                              match.captured(2).toUtf8()));
        }
        OVInterface::sharedInterface().initDomain();
        for (const QSslCertificate &authority : QSslCertificate::fromPath(caFile(), QSsl::Pem)) {
            platform::net::addTrustedCaForTests(authority);
        }
    }

    // Drops the variables before re-initialising the interface, so later tests do not see the
    // demo's addresses; then it kills the server and waits for it to end.
    void TearDown() override {
        AppLaunchFixture::TearDown();
        addresses.clear();
        OVInterface::sharedInterface().initDomain();
        server.kill();
        server.waitForFinished();
    }

    QString caFile() const { return folder.filePath(u"ca.pem"_s); }

    // The code the demo server printed for the account, once it has.
    QString smsCode(const QString &account) {
        // The account is put into the pattern as given, and exactly six digits after it are
        // captured.
        const QRegularExpression sent(u"SMS code for %1: (\\d{6})"_s.arg(account));
        EXPECT_TRUE(waitFor([&] { return sent.match(output).hasMatch(); }, 10000));
        // Gives an empty string if the code was never printed; the caller then checks its length.
        return sent.match(output).captured(1);
    }

    // A failed ASSERT here returns only from this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void typeAndTap(const QString &account, const QString &password) {
        auto *login = top<OVLoginVC>();
        ASSERT_NE(login, nullptr);
        ui.type(login->countInputView()->accountField, account);
        ui.type(login->countInputView()->passwordField, password);
        ui.tap(login->loginBtn());
    }

    QTemporaryDir folder;
    QProcess server;
    QString output;
    // Declared before `addresses`, so it is destroyed after them.
    std::deque<QByteArray> names;  // ScopedEnvironment keeps a pointer to each name
    std::vector<std::unique_ptr<orvotest::ScopedEnvironment>> addresses;
};

TEST_F(DemoSignIn, TheDemoAccountSignsInWithThePrintedCode) {
    launch();
    ASSERT_NO_FATAL_FAILURE(typeAndTap(u"10001"_s, u"demo1234"_s));
    ASSERT_TRUE(waitFor([this] { return top<OVVerifyCodeVC>() != nullptr; })) << output.toStdString();
    // Lets the verify screen finish appearing before the code is typed into it.
    settle(0.5);
    const QString code = smsCode(u"10001"_s);
    ASSERT_EQ(code.size(), 6) << output.toStdString();
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, code);
    ui.tap(u"确认登录"_s);
    EXPECT_TRUE(waitFor([this] { return top<OVMainVC>() != nullptr; })) << output.toStdString();
    EXPECT_TRUE(delegate->isLoginState);
}

// A new user's first gate check in the demo: the fair has three gates, so the chooser comes first.
TEST_F(DemoSignIn, ThePhoneCheckOffersTheDemoGatesAndOpensTheScannerAtTheChosenOne) {
    launch();
    ASSERT_NO_FATAL_FAILURE(typeAndTap(u"10001"_s, u"demo1234"_s));
    ASSERT_TRUE(waitFor([this] { return top<OVVerifyCodeVC>() != nullptr; })) << output.toStdString();
    settle(0.5);
    ui.type(top<OVVerifyCodeVC>()->verifyInputView()->codeTextField, smsCode(u"10001"_s));
    ui.tap(u"确认登录"_s);
    // Waits for the button as well as the screen, since tapping a null button would fail.
    ASSERT_TRUE(waitFor([this] { return top<OVMainVC>() && top<OVMainVC>()->checkTicketBtn; }));
    settle(1);
    ui.tap(top<OVMainVC>()->checkTicketBtn);
    settle(1);
    ui.tap(u"手机检票"_s);
    // Allows time for the sheet to go before the test waits for its text.
    settle(1);  // the sheet goes before its action runs
    ASSERT_TRUE(waitFor([this] { return ui.showsText(u"选择检票口"_s); }));
    settle(1);
    for (const QString &gate : {u"南登录厅"_s, u"北登录厅"_s, u"西广场"_s}) {
        EXPECT_TRUE(ui.showsText(gate));
    }
    ui.tap(u"西广场"_s);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([this] { return top<HLBarScanController>() != nullptr; }));
    EXPECT_EQ(top<HLBarScanController>()->topBarTitle, u"业主-检票口 西广场"_s);
}

TEST_F(DemoSignIn, AWrongPasswordIsRefused) {
    launch();
    ASSERT_NO_FATAL_FAILURE(typeAndTap(u"10001"_s, u"wrong"_s));
    // The HUD text is read from the login screen's view.
    EXPECT_TRUE(waitFor([this] { return ui.hudText(top<OVLoginVC>()->view()) == u"帐号或密码错误"_s; }));
    EXPECT_EQ(top<OVVerifyCodeVC>(), nullptr);
}

TEST_F(DemoSignIn, BothOrderBookEntriesOpenTheDemoPage) {
    const OVInterface &interface = OVInterface::sharedInterface();
    // Needs no launch; the two addresses come from the interface set up in SetUp.
    for (const QString &address : {interface.orderBooksList(), interface.sendOrderBooks()}) {
        platform::net::Request request;
        request.method = platform::net::Request::Method::Get;
        request.url = QUrl(address);
        QByteArray page;
        bool failed = false;
        platform::net::Session().start(
            request, [&](const QByteArray &reply) { page = reply; },
            [&](const platform::net::Error &) { failed = true; });
        // Stops waiting on a failure or on a non-empty body; an empty successful reply would wait
        // until the timeout.
        ASSERT_TRUE(waitFor([&] { return failed || !page.isEmpty(); })) << address.toStdString();
        EXPECT_FALSE(failed) << address.toStdString();
        EXPECT_TRUE(page.contains("orvo.call(")) << address.toStdString();
    }
}

TEST_F(DemoSignIn, TheGiftLookUpByPhoneNeedsTheCodeThePrintedSmsCarries) {
    const QString phone = u"13800138000"_s;
    std::optional<bool> sent;
    OVBaseReq::appGiftSmsCodeReqFor(phone,
                                    [&](bool success, const QString &, const QString &) { sent = success; });
    ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    const QRegularExpression printed(u"Gift SMS code for %1: (\\d{6})"_s.arg(phone));
    ASSERT_TRUE(waitFor([&] { return printed.match(output).hasMatch(); }, 10000)) << output.toStdString();
    const QString code = printed.match(output).captured(1);

    auto lookUp = [&](const QString &smsCode) {
        std::optional<std::pair<bool, QList<OVGiftItem>>> answer;
        OVBaseReq::userGiftsReqForCode(phone, smsCode,
                                       [&](bool success, const QList<OVGiftItem> &gifts, const QString &) {
                                           answer = std::make_pair(success, gifts);
                                       });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(std::make_pair(false, QList<OVGiftItem>()));
    };
    // Picks a six-digit code that differs from the printed one, so this lookup cannot succeed by
    // chance.
    EXPECT_FALSE(lookUp(code == u"000000"_s ? u"111111"_s : u"000000"_s).first);
    const auto [success, gifts] = lookUp(code);
    ASSERT_TRUE(success);
    QList<qint64> states;
    for (const OVGiftItem &gift : gifts) states.append(gift.status);
    // The demo's gifts carry states 0 to 4, in this order.
    EXPECT_EQ(states, (QList<qint64>{0, 1, 2, 3, 4}));
}

TEST_F(DemoSignIn, TheApplicationProgramStartsOnTheLoginScreen) {
    const QString shots = folder.filePath(u"shots"_s);
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ORVO_EXTRA_CA"_s, caFile());
    environment.insert(u"ORVO_HOME"_s, folder.filePath(u"home"_s));
    environment.insert(u"ORVO_KEYCHAIN_DIR"_s, folder.filePath(u"keychain"_s));
    environment.insert(u"ORVO_SCREENSHOT_DIR"_s, shots);
    environment.insert(u"ORVO_QUIT_AFTER"_s, u"3"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    app.setProcessEnvironment(environment);
    // The application's output goes straight to the test's own output, so nothing is read from it
    // here.
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program(u"orvo"_s), {});
    ASSERT_TRUE(app.waitForStarted()) << app.errorString().toStdString();
    ASSERT_TRUE(app.waitForFinished(60000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    // Sorted by name; the last file is taken as the final screen.
    const QStringList saved = QDir(shots).entryList({u"*.png"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(saved.isEmpty());
    const QImage screen(QDir(shots).filePath(saved.last()));
    // Dividing by the pixel ratio gives the window's logical size.
    EXPECT_EQ(screen.size() / screen.devicePixelRatio(), QSize(375, 812)) << "a phone-sized window";
    // The login screen's red ground.
    const QColor corner = screen.pixelColor(5, 5);
    EXPECT_GT(corner.red(), 150);
    EXPECT_LT(corner.green(), 80);
}

}  // namespace
