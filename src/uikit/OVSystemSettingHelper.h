#pragma once

#include <QString>

namespace platform {
class AlertController;
}

// Leaves the application for a page of the phone's settings or for an address in the browser. A page
// the phone refuses to open leaves the application where it is, without a message.
class OVSystemSettingHelper {
public:
    static void ov_gotoSystermSettings();
    static void ov_gotoSystermWIFISettings();
    static void ov_gotoSystermAboutSettings();
    static void ov_gotoSystermAccessibilitySettings();
    static void ov_gotoSystermAirplaneModeOnSettings();
    static void ov_gotoSystermAutoLockSettings();
    static void ov_gotoSystermBrightnessSettings();
    static void ov_gotoSystermMICROPHONESettings();
    static void ov_gotoSystermCONTACTSSettings();
    static void ov_gotoSystermBluetoothSettings();
    static void ov_gotoSystermDATE_AND_TIMESettings();
    static void ov_gotoSystermFaceTimeSettings();
    static void ov_gotoSystermGeneralSettings();
    static void ov_gotoSystermKeyboardSettings();
    static void ov_gotoSystermiCloudSettings();

    // "相机被禁用", naming the app; its "确定" opens the settings page. "相机不可用" with a plain "确定" when the
    // camera's library is missing. For the caller to present.
    static platform::AlertController *cameraDeniedAlert();

    // Opens the address without asking first; a text that is no valid address opens nothing.
    static void ov_gotoSafariBrowserWithURL(const QString &url);
};
