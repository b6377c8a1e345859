/*
 * Tests the camera branch of the welfare form's picture rows. Each test pushes the form, taps a
 * row's add tile, picks "拍摄", and then drives the image picker or alert that appears, using the
 * fixture's ui, settle and waitFor helpers. A shutter tap should store one upright JPEG just
 * before the add tile. A refused or first-time-denied permission should bring an alert whose "确定"
 * opens the settings URL. With no camera, a failed file write or a cancel, nothing should be
 * added. The fixture's cameraPermission status is set before chooseCamera runs, because the tile
 * tap reads it.
 */
#include "WelfareFormFixture.h"

#include "../photopicker/UnwritableFolder.h"
#include "platform/device/DeviceInfo.h"
#include "platform/media/ImageDecoder.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "uikit/HLFileManagerHelper.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using platform::scan::CameraPermission;

namespace {

// Fixture for the camera tests; its only addition is the tile-then-"拍摄" step that every test after
// the first repeats.
class WelfareCamera : public welfaretest::WelfareFormFixture {
protected:
    // "拍摄" from the add tile of the picture row.
    void chooseCamera(Kind kind) {
        // An ASSERT in a void helper returns only from the helper, so callers wrap chooseCamera in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(tapTile(kind));
        ui.tap(u"拍摄"_s);
        // Gives the sheet time to close and the picker, alert or HUD time to appear before the
        // caller looks for them.
        settle(1);
    }
};

TEST_F(WelfareCamera, ASidewaysCaptureIsStoredUprightBeforeTheAddTile) {
    pushForm();
    ASSERT_TRUE(tapTile(Kind::PayPic));
    EXPECT_TRUE(ui.showsText(u"从手机相册选择"_s));
    ui.snapshot(u"welfare_form_source_sheet"_s);
    ui.tap(u"拍摄"_s);
    settle(1);
    auto *picker = presented<platform::ImagePickerController>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), platform::ImagePickerController::SourceType::Camera);
    EXPECT_FALSE(picker->allowsEditing());
    ui.tap(picker->shutterButton);
    // The count leaves out the add tile, so the target is 1 while picList then holds 2 entries; it
    // is polled because the picture arrives after the picker returns.
    ASSERT_TRUE(waitFor([&] { return realPictureCount(Kind::PayPic) == 1; }));
    settle(1);
    EXPECT_EQ(presented<platform::ImagePickerController>(), nullptr);

    const auto &pictures = form->rowOfType(Kind::PayPic)->picList;
    ASSERT_EQ(pictures.size(), 2u);
    // The add tile stays last, so the new picture is inserted in front of it.
    EXPECT_TRUE(pictures.back()->isDefalut);
    const auto &pic = pictures.front();
    // Twelve lowercase hex digits followed by ".JPG", and the same name ends the stored path.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{12}\\.JPG$"_s).match(pic->filename).hasMatch())
        << pic->filename.toStdString();
    EXPECT_EQ(QFileInfo(pic->filepath).fileName(), pic->filename);
    // The capture is sideways, yet the size recorded is the upright 20 by 40.
    EXPECT_EQ(pic->imageSize, QSizeF(20, 40)) << "the size as the picture is seen";
    // No upload has run yet, so the picture has no remote address.
    EXPECT_TRUE(pic->fileUrl.isEmpty());
    const platform::Image stored = platform::media::ImageDecoder::decodeFile(pic->filepath);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.orientation(), platform::Image::Orientation::Up);
    // Orientation Up with a 20 by 40 bitmap shows the pixels were rotated, not just retagged.
    EXPECT_EQ(stored.bitmap().size(), QSize(20, 40)) << "redrawn standing up";
    // The tapped row becomes the form's current picture row.
    EXPECT_EQ(form->currentPicItem(), form->rowOfType(Kind::PayPic));
}

TEST_F(WelfareCamera, ARefusedCameraPointsToTheSettings) {
    pushForm();
    // Both refusal states must give the same alert. Opened URLs are cleared on each pass, so the
    // check after "确定" sees only that pass's URL.
    for (int status : {CameraPermission::kDenied, CameraPermission::kRestricted}) {
        SCOPED_TRACE(status);
        cameraPermission.status = status;
        platform::system::clearOpenedURLs();
        ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
        auto *alert = presented<platform::AlertController>();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(ui.showsText(u"相机被禁用"_s));
        EXPECT_TRUE(ui.showsText(u"请在iPhone的\"设置-隐私-相机\"中允许%1访问你的相机"_s.arg(
            platform::DeviceInfo::displayName())));
        // Only one snapshot is taken, because both passes show the same alert.
        if (status == CameraPermission::kDenied) ui.snapshot(u"welfare_form_camera_refused"_s);
        ui.tap(u"确定"_s);
        settle(1);
        EXPECT_EQ(platform::system::openedURLs(),
                  QStringList{QString::fromLatin1(platform::system::kOpenSettingsURLString)});
        // A refusal never reaches the picker, so the row stays empty.
        EXPECT_EQ(realPictureCount(Kind::OrderPic), 0);
    }
}

TEST_F(WelfareCamera, AFirstAskOpensTheCameraOnlyWhenAllowed) {
    pushForm();
    cameraPermission.status = CameraPermission::kNotDetermined;
    ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
    // An undetermined status asks first and presents nothing until the request is answered.
    ASSERT_TRUE(cameraPermission.hasPendingRequest());
    cameraPermission.answer(false);
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"相机被禁用"_s); }));
    ui.tap(u"确定"_s);
    settle(1);

    // Reset so the second pass also starts with a pending request; here answering yes must lead to
    // the picker.
    cameraPermission.status = CameraPermission::kNotDetermined;
    ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
    cameraPermission.answer(true);
    ASSERT_TRUE(waitFor([&] { return presented<platform::ImagePickerController>() != nullptr; }));
}

TEST_F(WelfareCamera, NoCameraSaysSoAndPresentsNothing) {
    pushForm();
    // For as long as this object lives, the device reports no camera.
    welfaretest::FixtureCamera none({});
    ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
    EXPECT_EQ(ui.hudText(form->view()), u"当前设备没有相机"_s);
    EXPECT_EQ(presented<platform::ImagePickerController>(), nullptr);
    // Waits out the HUD before teardown.
    settle(2);
}

TEST_F(WelfareCamera, APhotoThatCannotBeWrittenAddsNoTile) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
    auto *picker = presented<platform::ImagePickerController>();
    ASSERT_NE(picker, nullptr);
    {
        // The image folder is unwritable only inside this block, so the write triggered by the
        // shutter fails. Leaving the block restores the folder before the count is read.
        UnwritableFolder blocked(HLFileManagerHelper::imageDirectoryPathOfCurrentUser());
        ui.tap(picker->shutterButton);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(form->view()) == u"照片保存失败，请重试"_s; }));
    }
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 0);
    // Lets the failure HUD finish before teardown.
    settle(4);
}

TEST_F(WelfareCamera, CancellingTheCameraAddsNothing) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(chooseCamera(Kind::OrderPic));
    auto *picker = presented<platform::ImagePickerController>();
    ASSERT_NE(picker, nullptr);
    ui.tap(picker->cancelButton);
    settle(1);
    EXPECT_EQ(presented<platform::ImagePickerController>(), nullptr);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 0);
}

}  // namespace
