/*
 * Setup for the home screen tests, on top of the launch fixture. Each test starts with a stored
 * city, a plain version reply and a position replayed from an NMEA file; TearDown removes the city
 * and releases any held version look-up. launchHome signs a user in, holds the switches reply
 * until the first grid exists, then releases it and waits for a new grid. holdNewerVersion and
 * answerVersion work as a pair: the first makes the first version look-up wait, and the second
 * lets it go at most once.
 */
#include "HomeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "home/OVMainBottomMenuView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <atomic>

using namespace Qt::StringLiterals;

namespace hometest {

namespace {

// NMEA sentences with their checksums.
QByteArray sentences(const QList<QByteArray> &bodies) {
    // Each sentence is written as $body*XX followed by CR LF. XX is the XOR of the body's bytes in
    // two uppercase hex digits, so a sum of 0x0A is written "0A".
    QByteArray text;
    for (const QByteArray &body : bodies) {
        quint8 sum = 0;
        for (char c : body) sum ^= quint8(c);
        text += '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
    }
    return text;
}

}  // namespace

QString HomeFixture::cityKey() {
    // The key carries the account, so the stored city belongs to that account.
    return u"OVUserDefaultsKeyOfLocationCityS_%1"_s.arg(QLatin1String(kAccount));
}

void HomeFixture::SetUp() {
    LaunchFixture::SetUp();
    // Clears the record of opened URLs, so each test starts with none.
    platform::system::clearOpenedURLs();
    platform::UserDefaults::standard().setValue(cityKey(), u"上海市"_s);
    platform::UserDefaults::standard().synchronize();
    // A plain version reply; holdNewerVersion replaces it with a handler.
    server.reply(QString::fromLatin1(OVReqMethod::kLastestVersion),
                 orvotest::ok(QJsonObject{
                     {"client_version", "1.0.0"}, {"client_download", ""}, {"client_upremark", ""}}));
    // Every test starts with a position fix unless it replays without one.
    replayPosition(true);
}

void HomeFixture::TearDown() {
    // Runs before the base TearDown, so a version look-up still blocked in holdNewerVersion's
    // handler is let go and does not hold up teardown.
    answerVersion();
    platform::UserDefaults::standard().remove(cityKey());
    platform::UserDefaults::standard().synchronize();
    LaunchFixture::TearDown();
}

void HomeFixture::replySwitches(const QJsonObject &data) {
    server.reply(QString::fromLatin1(OVReqMethod::kSceneIsOpen), orvotest::ok(data));
}

CKAlertViewController *HomeFixture::versionNotice() const {
    // Null when there is no window; otherwise only a loaded, visible alert with the new-version
    // title.
    if (!ui.window()) return nullptr;
    for (CKAlertViewController *alert : ui.window()->findChildren<CKAlertViewController *>())
        if (alert->title() == u"新版本"_s && alert->isViewLoaded() && alert->view()->isVisible())
            return alert;
    return nullptr;
}

void HomeFixture::holdNewerVersion() {
    // A fresh promise on each call, because a promise can be fulfilled only once; the flag is
    // reset so answerVersion fulfils this one.
    versionAnswer_ = std::promise<void>();
    versionAnswered_ = false;
    // exchange(false) returns true only on the first call, so only the first look-up blocks on the
    // future; later ones get the newer-version reply at once.
    auto first = std::make_shared<std::atomic_bool>(true);
    server.handle(QString::fromLatin1(OVReqMethod::kLastestVersion),
                  [first, answer = versionAnswer_.get_future().share()](const orvotest::RecordedRequest &) {
                      if (first->exchange(false)) answer.wait();
                      return orvotest::FakeReply::json(
                          orvotest::ok(QJsonObject{{"client_version", "1.0.1"},
                                                   {"client_download", "https://d.example.com"},
                                                   {"client_upremark", u"修复问题"_s}}));
                  });
}

void HomeFixture::answerVersion() {
    // std::exchange returns the old flag and sets it, so a second call returns early instead of
    // fulfilling the promise twice, which would throw std::future_error.
    if (std::exchange(versionAnswered_, true)) return;
    versionAnswer_.set_value();
}

void HomeFixture::forgetCity() {
    platform::UserDefaults::standard().remove(cityKey());
    platform::UserDefaults::standard().synchronize();
}

void HomeFixture::replayPosition(bool withFix) {
    // Each call writes a new temporary file with its two sentences.
    nmea_ = std::make_unique<QTemporaryFile>();
    EXPECT_TRUE(nmea_->open());
    if (withFix) {
        // Status A and fix quality 1 make a valid position fix.
        nmea_->write(sentences({"GPRMC,020000.00,A,3113.8240,N,12128.4220,E,0.0,0.0,131226,,,A",
                                "GPGGA,020000.00,3113.8240,N,12128.4220,E,1,08,0.9,12.0,M,0.0,M,,"}));
    } else {
        // Status V, fix quality 0 and empty fields mean no fix.
        nmea_->write(sentences({"GPRMC,020000.00,V,,,,,,,131226,,,N", "GPGGA,020000.00,,,,,0,00,,,M,,M,,"}));
    }
    nmea_->flush();
    // The old ScopedEnvironment is reset before the new one exists, so its restore runs before
    // ORVO_NMEA_FILE is set to the new file.
    nmeaVariable_.reset();
    nmeaVariable_ =
        std::make_unique<orvotest::ScopedEnvironment>("ORVO_NMEA_FILE", nmea_->fileName().toLocal8Bit());
}

OVMainVC &HomeFixture::launchHome(const QJsonObject &switches) {
    const std::shared_ptr<OVUser> user = orvoUser();
    user->account = QString::fromLatin1(kAccount);
    // The sign-in data is applied and saved before launch, so the app starts signed in.
    user->orvoAccountSave(user->applySignInData(signInReply()[u"data"_s].toObject()), false);
    // The switches' answer waits until the first grid is known, so a quick answer cannot rebuild the grid
    // before the test looks.
    const QString isOpen = QString::fromLatin1(OVReqMethod::kSceneIsOpen);
    // Held, so the switches reply cannot arrive before the first grid has been taken below.
    server.reply(isOpen, orvotest::FakeReply::json(orvotest::ok(switches), orvotest::FakeReply::Mode::Hold));
    launch();
    OVMainVC *screen = top<OVMainVC>();
    EXPECT_NE(screen, nullptr);
    // A QPointer becomes null if the first grid is destroyed, so the comparison below still sees a
    // change.
    const QPointer<OVMainBottomMenuView> firstGrid = screen->menuView;
    // Waits for the switches look-up to reach the server before replacing the reply and releasing
    // it.
    EXPECT_TRUE(waitFor([&] { return server.count(isOpen) > 0; }));
    // Registers an unheld reply for later look-ups, then release() lets the held one go.
    replySwitches(switches);
    server.release();
    EXPECT_TRUE(waitFor([&] { return screen->menuView != firstGrid; }))
        << "the switches' answer rebuilds the grid";
    settle(1);
    return *screen;
}

QStringList HomeFixture::gridTitles() const {
    QStringList titles;
    // Titles in subview order, counting only buttons.
    for (QWidget *child : home().menuView->subviews())
        if (auto *button = qobject_cast<platform::Button *>(child)) titles.append(button->title());
    return titles;
}

platform::Button *HomeFixture::gridButton(const QString &title) const {
    for (QWidget *child : home().menuView->subviews()) {
        auto *button = qobject_cast<platform::Button *>(child);
        if (button && button->title() == title) return button;
    }
    return nullptr;
}

void HomeFixture::tapGrid(const QString &title) {
    platform::Button *button = gridButton(title);
    // If no button has that title, this fails with the title in the message and skips the tap and
    // the settle.
    ASSERT_NE(button, nullptr) << title.toStdString();
    ui.tap(button);
    settle(1);
}

OVMainVC &HomeFixture::home() const {
    // Home is the root of the navigation stack.
    return *qobject_cast<OVMainVC *>(navigation().viewControllers().first());
}

}  // namespace hometest
