/*
 * Opens pages of the phone's settings by handing fixed addresses to the platform's URL opener,
 * each only after canOpenURL accepts it. It also builds the camera alert, whose button leads to
 * the general settings page. Browser addresses take their own path, which checks the address
 * itself instead of asking canOpenURL.
 */
#include "uikit/OVSystemSettingHelper.h"

#include "platform/device/DeviceInfo.h"
#include "platform/media/MediaDevices.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"

#include <QUrl>

namespace {

// Asking first keeps a refused or unknown address away from openURL. Nothing is returned, so
// callers cannot tell whether a page opened.
void openSettingsPage(const QString &address) {
    if (platform::system::canOpenURL(address)) platform::system::openURL(address);
}

}  // namespace

void OVSystemSettingHelper::ov_gotoSystermSettings() {
    // The platform's own address for the application's settings page.
    openSettingsPage(QLatin1String(platform::system::kOpenSettingsURLString));
}

// Each call builds a new alert; nothing is shared between calls.
platform::AlertController *OVSystemSettingHelper::cameraDeniedAlert() {
    // Without the camera's library no setting brings the camera back: the person is told so instead.
    if (platform::media::MediaDevices::isMissing()) {
        auto *alert = new platform::AlertController(QStringLiteral("相机不可用"), QString(),
                                                    platform::AlertController::Style::Alert);
        alert->addAction({.title = QStringLiteral("确定"), .handler = {}});
        return alert;
    }
    auto *alert =
        new platform::AlertController(QStringLiteral("相机被禁用"),
                                      QStringLiteral("请在iPhone的\"设置-隐私-相机\"中允许%1访问你的相机")
                                          .arg(platform::DeviceInfo::displayName()),
                                      platform::AlertController::Style::Alert);
    // The button goes through the same opener, so it does nothing when canOpenURL refuses the
    // address.
    alert->addAction({.title = QStringLiteral("确定"), .handler = [] { ov_gotoSystermSettings(); }});
    return alert;
}

void OVSystemSettingHelper::ov_gotoSystermWIFISettings() {
    // Each prefs:root address below names one settings page, and a path= part picks a subpage
    // under it. Every one passes the same canOpenURL check.
    openSettingsPage(QStringLiteral("prefs:root=WIFI"));
}

void OVSystemSettingHelper::ov_gotoSystermAboutSettings() {
    openSettingsPage(QStringLiteral("prefs:root=General&path=About"));
}

void OVSystemSettingHelper::ov_gotoSystermAccessibilitySettings() {
    openSettingsPage(QStringLiteral("prefs:root=General&path=ACCESSIBILITY"));
}

void OVSystemSettingHelper::ov_gotoSystermAirplaneModeOnSettings() {
    openSettingsPage(QStringLiteral("prefs:root=AIRPLANE_MODE"));
}

void OVSystemSettingHelper::ov_gotoSystermAutoLockSettings() {
    openSettingsPage(QStringLiteral("prefs:root=General&path=AUTOLOCK"));
}

void OVSystemSettingHelper::ov_gotoSystermBrightnessSettings() {
    openSettingsPage(QStringLiteral("prefs:root=Brightness"));
}

void OVSystemSettingHelper::ov_gotoSystermMICROPHONESettings() {
    openSettingsPage(QStringLiteral("prefs:root=Privacy&path=MICROPHONE"));
}

void OVSystemSettingHelper::ov_gotoSystermCONTACTSSettings() {
    openSettingsPage(QStringLiteral("prefs:root=Privacy&path=CONTACTS"));
}

void OVSystemSettingHelper::ov_gotoSystermBluetoothSettings() {
    openSettingsPage(QStringLiteral("prefs:root=Bluetooth"));
}

void OVSystemSettingHelper::ov_gotoSystermDATE_AND_TIMESettings() {
    openSettingsPage(QStringLiteral("prefs:root=General&path=DATE_AND_TIME"));
}

void OVSystemSettingHelper::ov_gotoSystermFaceTimeSettings() {
    openSettingsPage(QStringLiteral("prefs:root=FACETIME"));
}

void OVSystemSettingHelper::ov_gotoSystermGeneralSettings() {
    openSettingsPage(QStringLiteral("prefs:root=General"));
}

void OVSystemSettingHelper::ov_gotoSystermKeyboardSettings() {
    openSettingsPage(QStringLiteral("prefs:root=General&path=Keyboard"));
}

void OVSystemSettingHelper::ov_gotoSystermiCloudSettings() {
    openSettingsPage(QStringLiteral("prefs:root=CASTLE"));
}

void OVSystemSettingHelper::ov_gotoSafariBrowserWithURL(const QString &url) {
    // The address is the server's: only a web page over TLS opens, never another app's scheme, a file or
    // a page that could be altered on its way.
    const QUrl address(url, QUrl::StrictMode);
    // Four checks apply. An empty text, an address that does not parse, a scheme other than https
    // (plain http, file, or another application's scheme), or an https address with no host all
    // return without opening anything.
    if (url.isEmpty() || !address.isValid() || address.scheme() != u"https" || address.host().isEmpty())
        return;
    // The fully encoded form percent-escapes every character that needs it, so the opener receives
    // one unambiguous address.
    platform::system::openURL(address.toString(QUrl::FullyEncoded));
}
