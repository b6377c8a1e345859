/*
 * Declares the picker's option set. Most fields are public and read directly. The total, video and
 * photo limits and the clarity scale sit behind setters, which keep the derived photo limit and
 * the fallback scale in step. The constructor runs setup(), which overwrites many of these
 * initialisers, so setup's values are the ones in effect.
 */
#pragma once

#include <QColor>
#include <QString>

// The options of one showing of the picker; a few setters keep the limits consistent.
class HLPhotoPickerConfig {
public:
    HLPhotoPickerConfig();
    void setup();

    quint64 type = 0;  // 0 photos, 1 videos, 2 both
    quint64 selectedStatusViewType() const { return selectedStatusViewType_; }
    void setSelectedStatusViewType(quint64 viewType);
    bool isSendWithoutOperation = false;
    int statusBarStyle = 1;
    bool creationDateSort = false;
    bool videoCanEdit = true;
    bool photoCanEdit = true;
    bool reverseDate = false;
    qint64 rowCount = 4;

    qint64 maxNum() const { return maxNum_; }
    void setMaxNum(qint64 n);
    qint64 videoMaxNum() const { return videoMaxNum_; }
    void setVideoMaxNum(qint64 n);
    qint64 photoMaxNum() const { return photoMaxNum_; }
    // Writes the photo limit alone, so it can disagree with maxNum - videoMaxNum until setMaxNum
    // or setVideoMaxNum recomputes it.
    void setPhotoMaxNum(qint64 n) { photoMaxNum_ = n; }

    bool lookGifPhoto = true;
    bool lookLivePhoto = false;
    bool selectTogether = true;
    double videoMaxDuration = 7200;
    double videoMinDuration = 0;
    bool downloadICloudAsset = true;
    bool filtrationICloudAsset = false;

    double clarityScale() const { return clarityScale_; }
    void setClarityScale(double scale);

    QString btnTitle = QStringLiteral("发送");
    QColor badgeNumColor;
    QColor badgeNumDisableColor;
    QColor btnNormalColor;
    QColor btnHighColor;
    QColor btnDisableColor;

private:
    static double screenClarityScale();

    quint64 selectedStatusViewType_ = 0;
    qint64 maxNum_ = 10;
    qint64 videoMaxNum_ = 1;
    // 9 equals the default 10 minus the default 1.
    qint64 photoMaxNum_ = 9;
    // Holds only until setup() calls setClarityScale(0).
    double clarityScale_ = 1.5;
};
