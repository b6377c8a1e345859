#include "platform/foundation/AppHome.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

TEST(AppHomeTest, FoldersLiveUnderTheConfiguredHome) {
    const QString home = qEnvironmentVariable("ORVO_HOME");
    ASSERT_FALSE(home.isEmpty());
    for (const QString &folder :
         {AppHome::documents(), AppHome::caches(), AppHome::preferences(), AppHome::tmp()}) {
        EXPECT_TRUE(folder.startsWith(QDir::cleanPath(home))) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_TRUE(AppHome::caches().endsWith(QStringLiteral("/Library/Caches")));
    EXPECT_TRUE(AppHome::preferences().endsWith(QStringLiteral("/Library/Preferences")));
}

TEST(UserDefaultsTest, RegisteredValuesAnswerOnlyUntilSomethingIsStoredAndNeverReachTheFile) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.registerDefaults({{QStringLiteral("test.registered"), QStringLiteral("from registration")}});
    EXPECT_TRUE(defaults.contains(QStringLiteral("test.registered")));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("from registration"));

    defaults.setValue(QStringLiteral("test.registered"), QStringLiteral("stored"));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("stored"));
    defaults.remove(QStringLiteral("test.registered"));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("from registration"));

    defaults.setValue(QStringLiteral("test.kept"), QStringLiteral("值"));
    defaults.synchronize();
    QFile file(defaults.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("from registration"));
    EXPECT_TRUE(content.contains("test.kept"));

    // A relaunch reads what was stored and forgets what was only registered.
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("test.kept")), QStringLiteral("值"));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("test.registered")));
    UserDefaults::standard().remove(QStringLiteral("test.kept"));
}

class SecureStoreTest : public ::testing::TestWithParam<SecureStore::Scope> {};

TEST_P(SecureStoreTest, ItemsRoundTripInOwnerOnlyFiles) {
    const SecureStore::Scope scope = GetParam();
    const QString service = QStringLiteral("com.example.service");
    EXPECT_FALSE(SecureStore::read(scope, service, QStringLiteral("nobody")).has_value());

    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("a"), QByteArray("first")));
    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("a"), QByteArray("second")));
    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("b"), QByteArray("other")));
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("a")), QByteArray("second"));
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("b")), QByteArray("other"));
    EXPECT_FALSE(SecureStore::read(scope, QStringLiteral("other.service"), QStringLiteral("a")).has_value());

    const QDir folder(SecureStore::folder(scope));
    EXPECT_EQ(QFile::permissions(folder.path()) & kOthers, QFileDevice::Permissions());
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        EXPECT_EQ(QFile::permissions(folder.filePath(name)) & kOthers, QFileDevice::Permissions())
            << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral("service")));  // names never carry the item's identity
    }

    EXPECT_TRUE(SecureStore::remove(scope, service, QStringLiteral("a")));
    EXPECT_TRUE(SecureStore::remove(scope, service, QStringLiteral("a")));
    EXPECT_FALSE(SecureStore::read(scope, service, QStringLiteral("a")).has_value());
    SecureStore::remove(scope, service, QStringLiteral("b"));
}

TEST_P(SecureStoreTest, AccountsThatLookLikePathsStayInsideTheStore) {
    const SecureStore::Scope scope = GetParam();
    for (const QString &account :
         {QStringLiteral("../../escape"), QStringLiteral("/etc/passwd"), QStringLiteral("a\0b")}) {
        ASSERT_TRUE(SecureStore::write(scope, QStringLiteral("svc"), account, QByteArray("v")));
        EXPECT_EQ(SecureStore::read(scope, QStringLiteral("svc"), account), QByteArray("v"));
        SecureStore::remove(scope, QStringLiteral("svc"), account);
    }
    EXPECT_FALSE(
        QFileInfo::exists(QDir(SecureStore::folder(scope)).absoluteFilePath(QStringLiteral("../../escape"))));
}

INSTANTIATE_TEST_SUITE_P(BothScopes, SecureStoreTest,
                         ::testing::Values(SecureStore::Scope::App, SecureStore::Scope::Device));

TEST(SecureStoreScopes, DeviceItemsLiveOutsideTheAppHome) {
    const QString home = QDir::cleanPath(qEnvironmentVariable("ORVO_HOME"));
    EXPECT_TRUE(SecureStore::folder(SecureStore::Scope::App).startsWith(home + QLatin1Char('/')));
    EXPECT_FALSE(SecureStore::folder(SecureStore::Scope::Device).startsWith(home + QLatin1Char('/')));
}
