/*
 * Fills a picker configuration with its defaults and keeps the three selection limits consistent:
 * setting the total or the video limit recomputes the photo limit as their difference. Screen
 * width chooses the grid's column count and the fallback clarity scale.
 */
#include "photopicker/HLPhotoPickerConfig.h"

#include "platform/device/DeviceInfo.h"
#include "uikit/UIColor+HLHexString.h"

namespace {

double screenWidth() {
    return platform::DeviceInfo::screenSize().width();
}

}  // namespace

HLPhotoPickerConfig::HLPhotoPickerConfig() {
    setup();
}

void HLPhotoPickerConfig::setup() {
    statusBarStyle = 1;
    lookLivePhoto = false;
    lookGifPhoto = true;
    selectTogether = true;
    // The order matters. setMaxNum(10) subtracts the current video limit, giving 9 photos;
    // setVideoMaxNum(1) then recomputes 10 - 1 = 9.
    setMaxNum(10);
    setVideoMaxNum(1);
    // A 320-wide screen gets 3 columns; any other width gets 4.
    rowCount = screenWidth() == 320 ? 3 : 4;
    downloadICloudAsset = true;
    videoMaxDuration = 7200;
    videoMinDuration = 0;
    reverseDate = false;
    badgeNumColor = Qt::white;
    badgeNumDisableColor = Qt::white;
    btnNormalColor = QColor::fromRgbF(0.5, 0.5, 0.5);
    btnHighColor = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    btnDisableColor = colorWithHexString(QStringLiteral("DEDEDE"));
    setClarityScale(0);
    videoCanEdit = true;
    photoCanEdit = true;
    btnTitle = QStringLiteral("发送");
}

void HLPhotoPickerConfig::setSelectedStatusViewType(quint64 viewType) {
    selectedStatusViewType_ = viewType;
    // Type 1 allows one video mixed with photos, so the photo limit becomes maxNum - 1. Type 2
    // allows photos only: setVideoMaxNum(0) first sets the photo limit to maxNum, then it is
    // forced to 1. Any other value is only stored.
    if (viewType == 1) {
        setVideoMaxNum(1);
        type = 2;
        selectTogether = true;
    } else if (viewType == 2) {
        setVideoMaxNum(0);
        type = 0;
        photoMaxNum_ = 1;
    }
}

void HLPhotoPickerConfig::setMaxNum(qint64 n) {
    maxNum_ = n;
    photoMaxNum_ = n - videoMaxNum_;
}

void HLPhotoPickerConfig::setVideoMaxNum(qint64 n) {
    videoMaxNum_ = n;
    photoMaxNum_ = maxNum_ - n;
}

void HLPhotoPickerConfig::setClarityScale(double scale) {
    // Zero or negative falls back to the screen's scale.
    clarityScale_ = scale > 0 ? scale : screenClarityScale();
}

double HLPhotoPickerConfig::screenClarityScale() {
    const double width = screenWidth();
    // 320 gives 0.8, 375 gives 1.4, and any other width gives 1.5.
    if (width == 320) return 0.8;
    if (width == 375) return 1.4;
    return 1.5;
}
