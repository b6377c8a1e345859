/*
 * Checks the device id and the user-agent strings built from it. HLKeyChain::gen_uuid gives the
 * vendor identifier in lower case and keeps it in the device scope of SecureStore, so the same id
 * comes back after the app home is wiped. When the stored item or the vendor identifier cannot be
 * read, it returns an empty id, logs a line and writes nothing. HLLoginHelper builds the push
 * agent from the app type, device name, token, version, that id and the uid, and caches the web
 * agent in UserDefaults. The fixture fixes the app type and resets the device profile around each
 * test.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "account/GeneralProperty.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"
#include "push/HLLoginHelper.h"
#include "push/HLUdpConfig.h"
#include "support/ClockFixture.h"
#include "support/ConsoleLog.h"
#include "support/WithoutFileRights.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <tuple>

using platform::DeviceInfo;
using platform::UserDefaults;

namespace {

// Removes everything under the app home, as deleting the app does on a phone.
void wipeAppHome() {
    // UserDefaults is reset after the files go, so no in-memory defaults outlive the deleted app
    // home.
    QDir home(platform::AppHome::root());
    ASSERT_TRUE(home.removeRecursively());
    UserDefaults::resetStandard();
}

}  // namespace

// ClockFixture supplies the clock that the web user-agent test advances to deliver asynchronous
// answers.
class DeviceIdentityTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // App type 6 selects the "orvo/28" prefix that the expected agents below contain.
        HLUdpConfig::shared().appType = 6;
        DeviceInfo::resetProfile();
    }
    void TearDown() override {
        DeviceInfo::resetProfile();
        UserDefaults::resetStandard();
        ClockFixture::TearDown();
    }
};

// The first id must be a lower-case UUID and equal the vendor id, which is upper case, in lower
// case.
TEST_F(DeviceIdentityTest, TheDeviceIdIsTheVendorIdInLowerCaseAndSurvivesAWipedAppHome) {
    const QString first = HLKeyChain::gen_uuid();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
            .match(first)
            .hasMatch())
        << first.toStdString();
    const QString vendor = DeviceInfo::vendorIdentifier().value_or(QString());
    EXPECT_EQ(vendor, vendor.toUpper());
    EXPECT_EQ(first, vendor.toLower());

    ASSERT_NO_FATAL_FAILURE(wipeAppHome());
    // value_or(vendor) makes a missing vendor id compare equal and fail. The check thus needs a
    // new value after the wipe, while gen_uuid still returns the first id.
    EXPECT_NE(DeviceInfo::vendorIdentifier().value_or(vendor),
              vendor);                         // a reinstall gets a new vendor id...
    EXPECT_EQ(HLKeyChain::gen_uuid(), first);  // ...but the keychain item keeps the device id
}

// An empty item stored under the same account is treated as no item, so gen_uuid answers with the
// vendor id.
TEST_F(DeviceIdentityTest, AnEmptyKeychainItemIsReplacedByTheVendorId) {
    using platform::SecureStore;
    SecureStore::write(SecureStore::Scope::Device, DeviceInfo::bundleIdentifier(), QStringLiteral("user"),
                       QByteArray());
    EXPECT_EQ(HLKeyChain::gen_uuid(), DeviceInfo::vendorIdentifier().value_or(QString()).toLower());
}

// The device id is written once. An item that stands but cannot be read this time (at mode 000, past its
// bound, a link), or with no item yet the vendor identifier it is made from, is a failure of this run: a
// log line, no id in what is sent, nothing written; once it can be read again the same id comes back.
TEST_F(DeviceIdentityTest, AnIdThatCannotBeReadIsNoneForThisRunAndNeverReplaced) {
    using platform::SecureStore;
    // The item is removed and the files are listed before and after gen_uuid, so the one new file
    // is taken to be the device item whatever its name.
    const QDir items(SecureStore::folder(SecureStore::Scope::Device));
    SecureStore::remove(SecureStore::Scope::Device, DeviceInfo::bundleIdentifier(), QStringLiteral("user"));
    const QStringList others = items.entryList(QDir::Files);
    const QString first = HLKeyChain::gen_uuid();
    QStringList made = items.entryList(QDir::Files);
    for (const QString &other : others) made.removeOne(other);
    ASSERT_EQ(made.size(), 1);
    const QString item = items.filePath(made.first());
    const QString vendor = platform::AppHome::library() + QStringLiteral("/vendor-identifier");
    const QString aside = QDir(platform::AppHome::root()).filePath(QStringLiteral("aside"));
    // Each way pairs a change that makes a path unreadable with the change that undoes it. 2 << 20
    // is 2 MiB, far above the item's bound. 36 is the length of a UUID string: 32 hex digits and 4
    // hyphens. The link way moves the real file to "aside" and puts a link at its name.
    const struct {
        const char *name;
        std::function<bool(const QString &at)> make;
        std::function<bool(const QString &at)> mend;
    } ways[] = {
        {"at mode 000", [](const QString &at) { return ::chmod(QFile::encodeName(at).constData(), 0) == 0; },
         [](const QString &at) { return ::chmod(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"past its bound", [](const QString &at) { return QFile(at).resize(2 << 20); },
         [](const QString &at) { return QFile(at).resize(36); }},
        {"a link", [&](const QString &at) { return QFile::rename(at, aside) && QFile::link(aside, at); },
         [&](const QString &at) { return QFile::remove(at) && QFile::rename(aside, at); }},
    };
    // Each path is made unreadable in every way and paired with the log text expected for it.
    const struct {
        const char *name;
        QString path;
        const char *logged;
    } unreadable[] = {
        {"the device item", item, "the device id cannot be read"},
        {"the vendor identifier, with no item yet", vendor, "the vendor identifier cannot be read"},
    };
    for (const auto &what : unreadable) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(what.name) + ", " + way.name);
            // With no device item, gen_uuid has to read the vendor identifier, so the vendor
            // identifier's failure is the one tested.
            if (what.path == vendor)
                SecureStore::remove(SecureStore::Scope::Device, DeviceInfo::bundleIdentifier(),
                                    QStringLiteral("user"));
            ASSERT_TRUE(way.make(what.path));
            // lstat reads the path itself, not what a link points to. Equal inode, mode and size
            // before and after show that the unreadable file was neither replaced nor repaired.
            const auto standing = [&] {
                struct stat facts {};
                EXPECT_EQ(::lstat(QFile::encodeName(what.path).constData(), &facts), 0);
                return std::tuple(facts.st_ino, facts.st_mode, facts.st_size);
            };
            const auto before = standing();
            const QStringList itemsBefore = items.entryList(QDir::Files);
            {
                const orvotest::ConsoleLog log;
                const orvotest::WithoutFileRights asThePerson;
                EXPECT_EQ(HLKeyChain::gen_uuid(), QString());
                // With no id the push agent keeps an empty slot between "1.0.0/" and the final
                // "/".
                EXPECT_EQ(HLLoginHelper::resetReqUseragentWithUid(0, QString()),
                          QStringLiteral("VorlenReqUAID/orvo/28/iPhone X//IOS/1.0.0//"));
                EXPECT_TRUE(QString::fromStdString(log.text()).contains(QLatin1String(what.logged)))
                    << log.text();
            }
            EXPECT_EQ(standing(), before) << "left as it is";
            EXPECT_EQ(items.entryList(QDir::Files), itemsBefore) << "no item written";
            // Once the path can be read again, the first id returns, so the failed run wrote
            // nothing that changed it.
            ASSERT_TRUE(way.mend(what.path));
            EXPECT_EQ(HLKeyChain::gen_uuid(), first);
        }
    }
}

// uid 0 leaves the last slot empty; the token goes between the device name and "IOS".
TEST_F(DeviceIdentityTest, PushUserAgentBeforeAndAfterSignIn) {
    const QString id = HLKeyChain::gen_uuid();
    EXPECT_EQ(HLLoginHelper::resetReqUseragentWithUid(0, QString()),
              QStringLiteral("VorlenReqUAID/orvo/28/iPhone X//IOS/1.0.0/") + id + QStringLiteral("/"));
    EXPECT_EQ(HLLoginHelper::resetReqUseragentWithUid(77, QStringLiteral("TOKEN")),
              QStringLiteral("VorlenReqUAID/orvo/28/iPhone X/TOKEN/IOS/1.0.0/") + id + QStringLiteral("/77"));
}

// Types 3 to 7 each map to a short name and project number. Types 1 and 0 have neither and leave
// two empty slots.
TEST_F(DeviceIdentityTest, EachAppTypeHasItsShortNameAndProjectNumber) {
    const struct {
        quint64 type;
        const char *prefix;
    } cases[] = {
        {3, "VorlenReqUAID/vrk/18/"},  {4, "VorlenReqUAID/tql/19/"}, {5, "VorlenReqUAID/mzh/30/"},
        {6, "VorlenReqUAID/orvo/28/"}, {7, "VorlenReqUAID/mzh/23/"}, {1, "VorlenReqUAID///"},
        {0, "VorlenReqUAID///"},
    };
    for (const auto &c : cases) {
        HLUdpConfig::shared().appType = c.type;
        EXPECT_TRUE(HLLoginHelper::resetReqUseragentWithUid(1, {}).startsWith(QLatin1String(c.prefix)))
            << c.type;
    }
}

// Machine codes map to marketing names. A code not in the table, such as "iPhone12,1", and the
// empty string come back unchanged.
TEST_F(DeviceIdentityTest, MachineIdentifiersMapToNamesAndUnknownOnesStayAsTheyAre) {
    const struct {
        const char *machine;
        const char *name;
    } cases[] = {
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPad Simulator"},
        {"iPhone2,1", "iPhone"},
        {"iPhone3,3", "iPhone 4"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone8,4", "iPhone SE"},
        {"iPhone10,6", "iPhone X"},
        {"iPod5,1", "iPod Touch"},
        {"iPad2,5", "iPad Mini"},
        {"iPad4,6", "iPad Mini"},
        {"iPad4,1", "iPad Air"},
        {"iPhone12,1", "iPhone12,1"},
        {"", ""},
    };
    for (const auto &c : cases) {
        platform::DeviceProfile profile;
        profile.machine = QString::fromLatin1(c.machine);
        DeviceInfo::setProfile(profile);
        EXPECT_EQ(HLLoginHelper::currentDeviceName(), QLatin1String(c.name)) << c.machine;
    }
}

// The first call answers only after clock.advance(0). The stored cache holds just the platform
// part plus "/VorlenUAID", without the session or uid. The second call is read right after it
// returns, so it is answered from that cache with the new uid 0 and an empty session.
TEST_F(DeviceIdentityTest, WebUserAgentIsCachedAndNeverDoublesItsSuffix) {
    HLLoginHelper::clearUseragentCache();
    QString first;
    HLLoginHelper::resetUseragentWithUid(5, QStringLiteral("S1"), [&](const QString &ua) { first = ua; });
    EXPECT_TRUE(first.isEmpty());  // answered asynchronously the first time
    clock.advance(0);
    const QString suffix =
        QStringLiteral("/VorlenUAID/orvo/28/iPhone X/S1/IOS/1.0.0/%1/5").arg(HLKeyChain::gen_uuid());
    ASSERT_TRUE(first.endsWith(suffix)) << first.toStdString();
    const QString platformPart = first.left(first.size() - suffix.size());
    // The session id stays out of the file on disk.
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("kUserDefaultsKeyOfLoginUserAgentCache")),
              platformPart + QStringLiteral("/VorlenUAID"));
    EXPECT_EQ(DeviceInfo::webViewUserAgent(), first);

    QString second;
    HLLoginHelper::resetUseragentWithUid(0, QString(), [&](const QString &ua) { second = ua; });
    EXPECT_EQ(second,
              platformPart +
                  QStringLiteral("/VorlenUAID/orvo/28/iPhone X//IOS/1.0.0/%1/").arg(HLKeyChain::gen_uuid()));
    HLLoginHelper::clearUseragentCache();
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("kUserDefaultsKeyOfLoginUserAgentCache")));
}

// getUserAgent appends "/1.0.0/OVIOS/" and the account to the default web agent and registers the
// result for web views. Repeated calls and a changed account still give one suffix.
// deleteUserAgent restores the plain platform agent.
TEST_F(DeviceIdentityTest, AppUserAgentEndsWithVersionMarkerAndAccountOnce) {
    auto user = orvoUser();
    user->account = QStringLiteral("10001");
    const QString platformPart = DeviceInfo::defaultWebUserAgent();
    EXPECT_EQ(user->getUserAgent(), platformPart + QStringLiteral("/1.0.0/OVIOS/10001"));
    EXPECT_EQ(user->currentAgent, platformPart + QStringLiteral("/1.0.0/OVIOS/10001"));
    EXPECT_EQ(DeviceInfo::webViewUserAgent(), user->currentAgent);

    // The registered agent changes what web views report; a second call and another account still
    // give one suffix.
    EXPECT_EQ(user->getUserAgent(), platformPart + QStringLiteral("/1.0.0/OVIOS/10001"));
    user->account = QStringLiteral("20002");
    EXPECT_EQ(user->getUserAgent(), platformPart + QStringLiteral("/1.0.0/OVIOS/20002"));

    user->deleteUserAgent();
    EXPECT_EQ(DeviceInfo::webViewUserAgent(), platformPart);
    user->account.clear();
}

// The default profile is a 375x812 screen with insets of 44 at the top and 34 at the bottom. A
// profile that sets only a top inset reports a bottom of 0.
TEST_F(DeviceIdentityTest, ProfileGivesScreenAndSafeAreaWithAPhoneDefault) {
    EXPECT_EQ(DeviceInfo::screenSize(), QSizeF(375, 812));
    EXPECT_EQ(DeviceInfo::safeAreaInsets().top(), 44);
    EXPECT_EQ(DeviceInfo::safeAreaInsets().bottom(), 34);
    platform::DeviceProfile small;
    small.screenSize = QSizeF(320, 568);
    small.safeAreaInsets = QMarginsF(0, 20, 0, 0);
    DeviceInfo::setProfile(small);
    EXPECT_EQ(DeviceInfo::screenSize(), QSizeF(320, 568));
    EXPECT_EQ(DeviceInfo::safeAreaInsets().bottom(), 0);
    EXPECT_EQ(DeviceInfo::bundleIdentifier(), QStringLiteral("com.harlo.orvoApp"));
    EXPECT_EQ(HLLoginHelper::currentVersion(), QStringLiteral("1.0.0"));
}
