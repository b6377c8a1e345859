/*
 * Tests the picker configuration. Screen width sets the column count and the default clarity. The
 * limit setters keep the photo limit tied to the total and video limits. The selected-status view
 * type rewrites type, limits and selectTogether. Each configuration is made while its
 * ScreenProfile is alive.
 */
#include "photopicker/HLPhotoPickerConfig.h"

#include "ScreenProfile.h"

#include <gtest/gtest.h>

TEST(HLPhotoPickerConfig, ScreenWidthGivesColumnsAndClarity) {
    struct Case {
        double width;
        qint64 rowCount;
        double clarity;
    };
    // Width 320 gives 3 columns and clarity 0.8, 375 gives 4 and 1.4, and 414 gives 4 and 1.5.
    for (const Case &c : {Case{320, 3, 0.8}, Case{375, 4, 1.4}, Case{414, 4, 1.5}}) {
        ScreenProfile screen({c.width, 700});
        HLPhotoPickerConfig config;
        EXPECT_EQ(config.rowCount, c.rowCount) << c.width;
        EXPECT_DOUBLE_EQ(config.clarityScale(), c.clarity) << c.width;
        // Zero and negative values are ignored, and the default for the width stays. A positive 2
        // is taken as given.
        for (double asked : {0.0, -1.0}) {
            config.setClarityScale(asked);
            EXPECT_DOUBLE_EQ(config.clarityScale(), c.clarity) << c.width << " asked " << asked;
        }
        config.setClarityScale(2);
        EXPECT_DOUBLE_EQ(config.clarityScale(), 2);
    }
}

TEST(HLPhotoPickerConfig, DefaultsOfAFreshConfiguration) {
    HLPhotoPickerConfig config;
    // The total of 10 is video 1 plus photos 9.
    EXPECT_EQ(config.maxNum(), 10);
    EXPECT_EQ(config.videoMaxNum(), 1);
    EXPECT_EQ(config.photoMaxNum(), 9);
    EXPECT_EQ(config.type, 0u);
    EXPECT_EQ(config.statusBarStyle, 1);
    EXPECT_TRUE(config.lookGifPhoto);
    EXPECT_FALSE(config.lookLivePhoto);
    EXPECT_TRUE(config.selectTogether);
    EXPECT_TRUE(config.downloadICloudAsset);
    EXPECT_FALSE(config.filtrationICloudAsset);
    EXPECT_DOUBLE_EQ(config.videoMaxDuration, 7200);
    EXPECT_EQ(config.btnTitle, QStringLiteral("发送"));
    EXPECT_EQ(config.btnDisableColor, QColor(0xDE, 0xDE, 0xDE));
}

// setMaxNum sets photos to the total minus the video limit: 10000 - 1 gives 9999. A photo limit
// set before setMaxNum is overwritten with 20 - 1 = 19, while one set after stays 5. A video limit
// of -2 is stored unclamped and gives photos 10 - (-2) = 12.
TEST(HLPhotoPickerConfig, LimitSettersKeepPhotosTheRest) {
    struct Case {
        const char *sequence;
        std::function<void(HLPhotoPickerConfig &)> apply;
        qint64 maxNum, videoMaxNum, photoMaxNum;
    };
    const Case cases[] = {
        {"welfare form",
         [](auto &c) {
             c.type = 0;
             c.setMaxNum(10000);
             c.setVideoMaxNum(0);
         },
         10000, 0, 10000},
        {"max alone", [](auto &c) { c.setMaxNum(10000); }, 10000, 1, 9999},
        {"explicit photos replaced",
         [](auto &c) {
             c.setPhotoMaxNum(5);
             c.setMaxNum(20);
         },
         20, 1, 19},
        {"explicit photos kept",
         [](auto &c) {
             c.setMaxNum(20);
             c.setPhotoMaxNum(5);
         },
         20, 1, 5},
        {"negative stored as it comes", [](auto &c) { c.setVideoMaxNum(-2); }, 10, -2, 12},
    };
    for (const Case &c : cases) {
        HLPhotoPickerConfig config;
        c.apply(config);
        EXPECT_EQ(config.maxNum(), c.maxNum) << c.sequence;
        EXPECT_EQ(config.videoMaxNum(), c.videoMaxNum) << c.sequence;
        EXPECT_EQ(config.photoMaxNum(), c.photoMaxNum) << c.sequence;
    }
}

// View type 1 overrides the earlier video limit of 3, sets type 2 and turns selectTogether back
// on. View type 2 allows one photo and no video. An unknown value such as 7 is stored but leaves
// the limits alone.
TEST(HLPhotoPickerConfig, ViewTypesChangeTheirOptions) {
    HLPhotoPickerConfig multi;
    multi.selectTogether = false;
    multi.setVideoMaxNum(3);
    multi.setSelectedStatusViewType(1);
    EXPECT_EQ(multi.videoMaxNum(), 1);
    EXPECT_EQ(multi.photoMaxNum(), 9);
    EXPECT_EQ(multi.type, 2u);
    EXPECT_TRUE(multi.selectTogether);

    HLPhotoPickerConfig single;
    single.type = 2;
    single.setSelectedStatusViewType(2);
    EXPECT_EQ(single.photoMaxNum(), 1);
    EXPECT_EQ(single.videoMaxNum(), 0);
    EXPECT_EQ(single.type, 0u);

    HLPhotoPickerConfig other;
    other.setSelectedStatusViewType(7);
    EXPECT_EQ(other.selectedStatusViewType(), 7u);
    EXPECT_EQ(other.photoMaxNum(), 9);
}
