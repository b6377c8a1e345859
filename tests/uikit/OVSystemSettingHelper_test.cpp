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
    EXPECT_TRUE(platform::system::openedURLs().isEmpty()) << "the phone refuses its settings' inner pages";
    OVSystemSettingHelper::ov_gotoSystermSettings();
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"app-settings:"_s});
}

TEST(SystemSettings, TheBrowserGetsValidAddressesOnly) {
    platform::system::clearOpenedURLs();
    OVSystemSettingHelper::ov_gotoSafariBrowserWithURL({});
    OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(u"not an address"_s);
    EXPECT_TRUE(platform::system::openedURLs().isEmpty());
    OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(u"https://download.example.com/app?v=1.0.1"_s);
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"https://download.example.com/app?v=1.0.1"_s});
}

}  // namespace
