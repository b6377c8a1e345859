/*
 * Tests how the shared OVUser is filled from a sign-in reply, saved, restored and cleared. Sign-in
 * data goes through applySignInData, and orvoAccountSave stores the object it returns outside the
 * preferences file, per account; the account alone stays a plain preference. relaunch imitates a
 * fresh process: it rereads preferences, drops the instance and restores the new one from the
 * saved account. TearDown removes the instance and both preference keys, so every test starts
 * empty.
 */
#include "account/OVUser.h"
#include "account/GeneralProperty.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <thread>

using platform::UserDefaults;

namespace {

const QString kAccountKey = QStringLiteral("OVUserDefaultsKeyOfUserAccount");
const QString kPasswordKey = QStringLiteral("OVUserDefaultsKeyOfUserPassword");

// Builds a sign-in reply that mixes numbers and strings. mustChangePassword is spliced in as the
// string value of must_chpwd, and unknown_data and extra_key show which entries survive.
QJsonObject signInData(const char *mustChangePassword) {
    return QJsonDocument::fromJson(QByteArray(R"({
        "sid": "SID-abc", "device": 7, "client_version": 1.2, "client_download": "https://d.example/x",
        "client_upremark": "修复", "unknown_data": 1,
        "user_info": {"guid": 77, "session_token": "TOKEN-xyz", "skey": "SKEY-123", "employee_name": "王五",
                      "city_name": "上海", "adcodes": "310000", "company_id": 3, "company_name": "C",
                      "department_id": "4", "department_name": "D", "last_login_time": "2026-12-01",
                      "job": "promoter", "start_order": 0, "chkey": 5, "must_chpwd": ")") +
                                   mustChangePassword + R"(", "extra_key": "kept"}})")
        .object();
}

// Every byte written under the app home, so a test can prove what never reached the disk.
QByteArray everythingOnDisk() {
    QByteArray all;
    // Hidden files and subdirectories are included so nothing under the app home escapes the
    // search. Files that cannot be opened are skipped.
    QDirIterator it(platform::AppHome::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
}

}  // namespace

class OVUserTest : public ::testing::Test {
protected:
    void SetUp() override { relaunch(); }
    void TearDown() override {
        // Removing the instance here means no user state carries into the next test.
        orvoUser()->orvoAccountRemove();
        UserDefaults::standard().remove(kAccountKey);
        UserDefaults::standard().remove(kPasswordKey);
    }

    // What a fresh process sees: the preferences file re-read and a new user with only the saved account.
    static void relaunch() {
        UserDefaults::resetStandard();
        auto previous = orvoUser();
        previous->account.clear();  // so that dropping the instance removes no saved data
        previous->orvoAccountRemove();
        // orvoUser() now hands out a new instance. Only the account saved in preferences is put
        // back, and orvoAccountRead restores the rest from it.
        auto user = orvoUser();
        user->netType = 0;
        const QString saved = UserDefaults::standard().string(kAccountKey);
        // With no saved account the new user stays empty and nothing is read.
        if (!saved.isEmpty()) {
            user->account = saved;
            user->orvoAccountRead();
        }
    }

    // Follows the app's order: account and password first, then the reply, then a save flagged for
    // a password change only when must_chpwd is exactly "1".
    static void signIn(const QString &account, const char *mustChangePassword) {
        auto user = orvoUser();
        user->account = account;
        user->password = QStringLiteral("Secret#Pass1");
        const QJsonObject loginInfo = user->applySignInData(signInData(mustChangePassword));
        user->orvoAccountSave(loginInfo, user->must_chpwd == QLatin1String("1"));
    }
};

TEST_F(OVUserTest, SignInFillsTheUserFromTheReply) {
    auto user = orvoUser();
    const QJsonObject loginInfo = user->applySignInData(signInData("0"));
    EXPECT_EQ(user->sid, QStringLiteral("SID-abc"));
    // Numbers in the reply become strings: device 7 becomes "7", client_version 1.2 becomes "1.2",
    // and guid 77 becomes uid "77".
    EXPECT_EQ(user->device, QStringLiteral("7"));
    EXPECT_EQ(user->client_version, QStringLiteral("1.2"));
    EXPECT_EQ(user->uid, QStringLiteral("77"));
    EXPECT_EQ(user->session_token, QStringLiteral("TOKEN-xyz"));
    EXPECT_EQ(user->skey, QStringLiteral("SKEY-123"));
    EXPECT_EQ(user->employee_name, QStringLiteral("王五"));
    EXPECT_EQ(user->company_id, QStringLiteral("3"));
    EXPECT_EQ(user->chkey, QStringLiteral("5"));
    EXPECT_EQ(user->must_chpwd, QStringLiteral("0"));
    // The returned object holds user_info entries, unknown ones like extra_key included, beside
    // top-level entries such as sid. The unknown top-level unknown_data is left out.
    EXPECT_EQ(loginInfo.value("guid").toInteger(), 77);
    EXPECT_EQ(loginInfo.value("extra_key").toString(), QStringLiteral("kept"));
    EXPECT_EQ(loginInfo.value("sid").toString(), QStringLiteral("SID-abc"));
    EXPECT_FALSE(loginInfo.contains("unknown_data"));
}

TEST_F(OVUserTest, AReplyWithoutUserInfoStillSetsAndSavesTheDataEntries) {
    auto user = orvoUser();
    // A user_info that is a string rather than an object is ignored. sid is still applied and is
    // the only entry returned.
    const QJsonObject loginInfo = user->applySignInData(QJsonObject{{"sid", "S"}, {"user_info", "nope"}});
    EXPECT_EQ(user->sid, QStringLiteral("S"));
    EXPECT_TRUE(user->uid.isEmpty());
    EXPECT_EQ(loginInfo, (QJsonObject{{"sid", "S"}}));
}

TEST_F(OVUserTest, ANormalSignInIsRestoredAfterARelaunch) {
    signIn(QStringLiteral("10001"), "0");
    relaunch();
    auto user = orvoUser();
    EXPECT_EQ(user->account, QStringLiteral("10001"));
    EXPECT_EQ(user->sid, QStringLiteral("SID-abc"));
    EXPECT_EQ(user->skey, QStringLiteral("SKEY-123"));
    EXPECT_EQ(user->session_token, QStringLiteral("TOKEN-xyz"));
    EXPECT_EQ(user->uid, QStringLiteral("77"));
    EXPECT_EQ(user->employee_name, QStringLiteral("王五"));
    EXPECT_TRUE(user->password.isEmpty());
}

TEST_F(OVUserTest, ASignInThatMustChangeThePasswordSavesOnlyTheAccount) {
    signIn(QStringLiteral("10002"), "1");
    relaunch();
    auto user = orvoUser();
    EXPECT_EQ(user->account, QStringLiteral("10002"));
    // A save flagged for a password change keeps no session data, so after the relaunch the
    // account is back but sid and skey are not.
    EXPECT_TRUE(user->sid.isEmpty());
    EXPECT_TRUE(user->skey.isEmpty());
}

TEST_F(OVUserTest, NoSecretOrPasswordIsEverWrittenInTheClear) {
    // A stale password is planted in preferences first, to check that signing in removes it as
    // well.
    UserDefaults::standard().setValue(kPasswordKey, QStringLiteral("stale-password"));
    signIn(QStringLiteral("10003"), "0");
    // synchronize writes preferences to the file before the file is read raw.
    UserDefaults::standard().synchronize();
    const QByteArray preferences = [] {
        QFile file(UserDefaults::standard().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_TRUE(preferences.contains("10003"));  // the account stays a plain preference
    for (const char *secret : {"Secret#Pass1", "stale-password", "SID-abc", "SKEY-123", "TOKEN-xyz"}) {
        EXPECT_FALSE(preferences.contains(secret)) << secret;
    }
    // The typed password is searched for across every file under the app home, not only the
    // preferences.
    EXPECT_FALSE(everythingOnDisk().contains("Secret#Pass1"));
    EXPECT_FALSE(UserDefaults::standard().contains(kPasswordKey));
}

TEST_F(OVUserTest, RemoveKeepsAccountAndNetTypeAndEmptiesTheRest) {
    signIn(QStringLiteral("10004"), "0");
    auto old = orvoUser();
    old->netType = 2;
    // These calls fill cached fields such as currentAgent, so the test can check that they are
    // emptied too.
    old->getUserAgent();
    old->setPoiSearchCity(QStringLiteral("上海"));
    old->orvoAccountRemove();

    auto fresh = orvoUser();
    // Removal replaces the instance rather than clearing it. The new one carries over only account
    // and netType.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old->sid, QStringLiteral("SID-abc"));  // holders of the old instance keep a valid object
    EXPECT_EQ(fresh->account, QStringLiteral("10004"));
    EXPECT_EQ(fresh->netType, 2u);
    for (const QString &field : {fresh->sid, fresh->skey, fresh->uid, fresh->session_token,
                                 fresh->currentAgent, fresh->password, fresh->employee_name}) {
        EXPECT_TRUE(field.isEmpty());
    }
    // After a relaunch the account returns but no login data, so removal also dropped the saved
    // session.
    relaunch();
    EXPECT_EQ(orvoUser()->account, QStringLiteral("10004"));
    EXPECT_TRUE(orvoUser()->sid.isEmpty());
}

TEST_F(OVUserTest, PerAccountKeysKeepEachAccountsDataApart) {
    auto user = orvoUser();
    user->account = QStringLiteral("A");
    // ov_userDefaluts appends the current account to a key: K with account A gives K_A.
    EXPECT_EQ(ov_userDefaluts(QStringLiteral("K")), QStringLiteral("K_A"));
    signIn(QStringLiteral("A"), "0");
    user->account = QStringLiteral("B");
    EXPECT_EQ(ov_userDefaluts(QStringLiteral("K")), QStringLiteral("K_B"));

    // orvoUser() returns the same instance here. Reading with account B finds nothing saved, and
    // switching back to A restores A's sid.
    auto other = orvoUser();
    other->sid.clear();
    other->orvoAccountRead();
    EXPECT_TRUE(other->sid.isEmpty());  // B has no saved login data of its own
    other->account = QStringLiteral("A");
    other->orvoAccountRead();
    EXPECT_EQ(other->sid, QStringLiteral("SID-abc"));
}

TEST_F(OVUserTest, PlaceSearchCityLoadsLazilyFromTheAccountsKey) {
    auto user = orvoUser();
    user->account = QStringLiteral("C1");
    // The city key ends in the account, C1 here. poiSearchCity reads it on first use, and
    // setPoiSearchCity then replaces the value.
    UserDefaults::standard().setValue(QStringLiteral("OVUserDefaultsKeyOfLocationCityS_C1"),
                                      QStringLiteral("杭州"));
    EXPECT_EQ(user->poiSearchCity(), QStringLiteral("杭州"));
    user->setPoiSearchCity(QStringLiteral("苏州"));
    EXPECT_EQ(user->poiSearchCity(), QStringLiteral("苏州"));
    UserDefaults::standard().remove(QStringLiteral("OVUserDefaultsKeyOfLocationCityS_C1"));
}

TEST_F(OVUserTest, SavedLoginDataThatIsNotAnObjectRestoresNothing) {
    using platform::SecureStore;
    auto user = orvoUser();
    user->account = QStringLiteral("10005");
    // A JSON array, a JSON string, text that is not JSON, and empty data each leave sid empty
    // after a read.
    for (const QByteArray &saved :
         {QByteArray("[1,2]"), QByteArray("\"sid\""), QByteArray("garbage"), QByteArray()}) {
        SecureStore::write(SecureStore::Scope::App, platform::DeviceInfo::bundleIdentifier(),
                           QStringLiteral("OVUserDefaultsKeyOfUserInfo_10005"), saved);
        user->orvoAccountRead();
        EXPECT_TRUE(user->sid.isEmpty()) << saved.constData();
    }
}

TEST_F(OVUserTest, EveryThreadGetsTheSameOneInstance) {
    orvoUser()->account = QStringLiteral("shared");
    std::vector<std::shared_ptr<OVUser>> seen(8);
    std::vector<std::thread> threads;
    // Eight threads call orvoUser() at the same time. After join, each pointer they got must equal
    // the main thread's.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = orvoUser(); });
    for (std::thread &t : threads) t.join();
    for (const auto &user : seen) {
        EXPECT_EQ(user, orvoUser());
    }
}
