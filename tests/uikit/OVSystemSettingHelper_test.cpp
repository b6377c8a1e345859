/*
 * Checks what the settings and browser helpers hand to the platform URL opener, which records
 * every address it is asked to open. Each test clears that record first so that only its own calls
 * are counted.
 */
#include "uikit/OVSystemSettingHelper.h"
#include "platform/system/URLOpener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SystemSettings, OnlyTheAppsOwnSettingsPageOpens) {
    platform::system::clearOpenedURLs();
    OVSystemSettingHelper::ov_gotoSystermWIFISettings();
    OVSystemSettingHelper::ov_gotoSystermBluetoothSettings();
    OVSystemSettingHelper::ov_gotoSystermiCloudSettings();
    // The three helpers for inner settings pages must open nothing at all, so the record is still
    // empty after they run.
    EXPECT_TRUE(platform::system::openedURLs().isEmpty()) << "the phone refuses its settings' inner pages";
    OVSystemSettingHelper::ov_gotoSystermSettings();
    // Exactly one address is expected. A second entry would mean that an earlier helper also
    // opened something.
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"app-settings:"_s});
}

TEST(SystemSettings, TheBrowserGetsHttpsAddressesOnly) {
    platform::system::clearOpenedURLs();
    // Every one of these must be turned down: empty text, text that is not an address, plain http,
    // other schemes, https with no host, and a scheme that only starts with the letters HTTPS.
    for (const QString &address :
         {QString(), u"not an address"_s, u"http://download.example.com/app.apk"_s,
          u"itms-services://?action=download-manifest&url=https://evil.example/a.plist"_s, u"tel:10086"_s,
          u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"https:///no-host"_s, u"HTTPS-x://a"_s})
        OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(address);
    // On failure, the message lists whatever addresses got through.
    EXPECT_TRUE(platform::system::openedURLs().isEmpty())
        << platform::system::openedURLs().join(u' ').toStdString();
    OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(u"https://download.example.com/app?v=1.0.1"_s);
    // An accepted address is opened exactly as given, with its query string kept.
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"https://download.example.com/app?v=1.0.1"_s});
}

}  // namespace
