/*
 * Tests that HLUdpConfig::configApp turns an environment and an app type into ConfigApi's env and
 * project, into the projectid in the IM login text, and into the first user agent. Configuring
 * changes the push identity for the whole process, so each test holds a ScopedPushIdentity that
 * puts it back.
 */
#include "push/HLUdpConfig.h"
#include "platform/imclient/ConfigApi.h"
#include "push/HLIMClientManager.h"
#include "support/ScopedPushIdentity.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Configuring sets the push identity, one for the whole process: each test puts it back.
class HLUdpConfigTest : public ::testing::Test {
protected:
    orvotest::ScopedPushIdentity identity;
};

TEST_F(HLUdpConfigTest, EnvironmentOneIsReleaseAndAnyOtherIsTest) {
    const struct {
        quint64 environment;
        const char *env;
    } cases[] = {{1, "release"}, {0, "test"}, {2, "test"}};
    for (const auto &c : cases) {
        HLUdpConfig::configApp(6, c.environment);
        EXPECT_EQ(ConfigApi::env(), QString::fromLatin1(c.env)) << c.environment;
    }
}

TEST_F(HLUdpConfigTest, AppTypeChoosesTheProjectAndTheLoginsProjectId) {
    const struct {
        quint64 appType;
        const char *project;  // what ConfigApi holds afterwards; "kept" when the type sets none
        const char *projectId;
    } cases[] = {{6, "HL_ORVO", "28"}, {1, "HL_SELLER", nullptr}, {2, "HL_CUSTOM", nullptr},
                 {3, "HL_VRK", "18"},  {4, "HL_VRK", "19"},       {5, "HL_MZH", "30"},
                 {7, "HL_MZH", "23"},  {8, "kept", nullptr}};
    for (const auto &c : cases) {
        // Setting "kept" before each call shows which app types set no project, such as type 8.
        ConfigApi::setProject(u"kept"_s);
        HLUdpConfig::configApp(c.appType, 1);
        EXPECT_EQ(HLUdpConfig::currentApp(), c.appType);
        EXPECT_EQ(ConfigApi::project(), QString::fromLatin1(c.project)) << c.appType;
        // The projectid is read from the login text that HLIMClientManager builds after
        // configuring. Types 1, 2 and 8 leave it out entirely.
        const QJsonObject login =
            QJsonDocument::fromJson(HLIMClientManager::loginText(5, u"t"_s).toUtf8()).object();
        if (c.projectId) {
            EXPECT_EQ(login.value(u"projectid"_s), QJsonValue(QString::fromLatin1(c.projectId))) << c.appType;
        } else {
            EXPECT_FALSE(login.contains(u"projectid"_s)) << c.appType;
        }
    }
    // Puts type 6 back, since the loop ends on type 8.
    HLUdpConfig::configApp(6, 1);
}

TEST_F(HLUdpConfigTest, ConfiguringGivesAFirstUserAgentWithoutAUser) {
    HLUdpConfig::configApp(6, 1);
    const QString agent = ConfigApi::userAgent();
    // After configuring, the user-id part is empty, so the agent ends with '/'. The session part
    // is empty too, which gives "//IOS/".
    EXPECT_TRUE(agent.startsWith(u"VorlenReqUAID/orvo/28/"_s)) << agent.toStdString();
    EXPECT_TRUE(agent.endsWith(u'/')) << "no user id yet";
    EXPECT_TRUE(agent.contains(u"//IOS/"_s)) << "no session yet";
}

}  // namespace
