/*
 * Drives how pictures enter and leave a picture row of the form. A tap on a tile records the row
 * in currentPicItem and then opens either the source sheet or the pager. The sheet leads to the
 * camera, behind a permission check, or to the album picker. This object is the delegate of both.
 * Each picture added from the album, the camera or a delete in the pager goes into currentPicItem
 * and is followed by changed_. Every presentation uses screen_, the parent QObject that owns this
 * object.
 */
#include "welfare/HLWelfareConfirmPictures.h"

#include "photopicker/HLPhotoPickerConfig.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerPicListVC.h"
#include "photopicker/HLPhotoPreviewChooseController.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageEncoder.h"
#include "platform/scan/CameraPermission.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLNavigationController.h"
#include "uikit/OVSystemSettingHelper.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLFixOrientation.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using namespace Qt::StringLiterals;
using platform::scan::CameraPermission;

HLWelfareConfirmPictures::HLWelfareConfirmPictures(platform::ViewController *screen,
                                                   std::function<void()> changed)
    : QObject(screen), screen_(screen), changed_(std::move(changed)) {}

void HLWelfareConfirmPictures::didTapTile(const Row &row, const Pic &pic) {
    // The row is recorded even for a null picture, so later album or camera results go to the last
    // row tapped.
    currentPicItem = row;
    if (!pic) return;
    if (pic->isDefalut)
        presentSheetView();
    else
        presentPreviewChooseCtl(pic);
}

void HLWelfareConfirmPictures::presentSheetView() {
    platform::CustomAlertController *sheet = platform::CustomAlertController::actionSheet({}, {});
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    // Turned off so the custom presentation style set just above is kept.
    setHl_automaticallySetModalPresentationStyle(sheet, false);
    sheet->addAction({u"拍摄"_s, platform::AlertAction::Style::Default,
                      platform::guard(this, [this] { showCameraCtl(); })});
    sheet->addAction({u"从手机相册选择"_s, platform::AlertAction::Style::Default,
                      platform::guard(this, [this] { showPhotoPickerCtl(); })});
    // The cancel action has no handler; choosing it only dismisses the sheet.
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, Qt::gray});
    screen_->presentViewController(sheet, true);
}

std::shared_ptr<HLPhotoPickerConfig> HLWelfareConfirmPictures::photoPickerConfig() {
    auto config = std::make_shared<HLPhotoPickerConfig>();
    // The photo limit is set very high and the video limit to zero, so the album allows photos
    // only.
    config->type = 0;
    config->setMaxNum(10000);
    // After the overall limit, so photos keep all of it.
    config->setVideoMaxNum(0);
    config->photoCanEdit = false;
    config->videoCanEdit = false;
    config->btnTitle = u"确定"_s;
    config->badgeNumColor = Qt::white;
    config->badgeNumDisableColor = textDarkGrayColor();
    config->btnNormalColor = buttonNormalBackgroundColor();
    config->btnHighColor = buttonHighlightedBackgroundColor();
    return config;
}

void HLWelfareConfirmPictures::showPhotoPickerCtl() {
    // A new picker every time: it starts without a selection and knows nothing of the row.
    auto *picker = new HLPhotoPickerPicListVC;
    picker->setConfig(photoPickerConfig());
    // Selections come back through photoPickerFinishSelectPhotos.
    picker->setDelegate(this);
    screen_->presentViewController(new HLNavigationController(picker), true);
}

void HLWelfareConfirmPictures::photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) {
    // Without a tapped row the selection is dropped.
    if (!currentPicItem) return;
    currentPicItem->insertPics(items);
    changed_();
}

void HLWelfareConfirmPictures::presentPreviewChooseCtl(const Pic &tapped) {
    if (!currentPicItem) return;
    auto pages = std::make_shared<QList<HLPhotoItemPtr>>();
    // Stays 0 when the tapped picture is not among the real pictures, so the pager then opens at
    // the first page.
    qint32 start = 0;
    // The real pictures lead the row, so a page's position is also the picture's position in the row.
    for (const Pic &pic : currentPicItem->realPictures()) {
        // Read before the append, so it is the index this picture's page is about to take. For
        // example, tapping the third real picture gives start = 2.
        if (pic == tapped) start = qint32(pages->size());
        auto item = std::make_shared<HLPhotoItem>();
        item->filepath = pic->filepath;
        item->filename = pic->filename;
        item->setImageSize(pic->imageSize);
        // No picture yet: the pager makes the page on show and its neighbours, off the main thread.
        pages->append(item);
    }
    auto *pager = new HLPhotoPreviewChooseController;
    pager->setModelArray(pages);
    pager->setCurrentModelIndex(start);
    // Unlike the sheet and the pickers, which are presented, the pager is pushed, so it needs the
    // screen to be inside a navigation controller.
    screen_->navigationController()->pushViewController(pager, true);
    pager->setDidPreviewChooseCtlDeleteBlock(platform::guard(this, [this](qint32 position) {
        // The pager reports a page position, which is mapped back into picList; out-of-range
        // positions and a missing row are ignored.
        if (!currentPicItem || position < 0 || size_t(position) >= currentPicItem->picList.size()) return;
        currentPicItem->deletePic(currentPicItem->picList[size_t(position)]);
        changed_();
    }));
}

void HLWelfareConfirmPictures::showCameraCtl() {
    // Ends any editing on the screen, such as the keyboard, before the sheet's camera step.
    screen_->view()->endEditing(true);
    if (!platform::ImagePickerController::isSourceTypeAvailable(
            platform::ImagePickerController::SourceType::Camera)) {
        hl_showError(screen_->view(), u"当前设备没有相机"_s);
        return;
    }
    CameraPermission &permission = CameraPermission::shared();
    switch (permission.authorizationStatus()) {
        // Both restricted and denied end at the same alert, which comes from the system-settings
        // helper.
        case CameraPermission::kRestricted:
        case CameraPermission::kDenied:
            showCameraDeniedAlert();
            return;
        case CameraPermission::kNotDetermined: {
            // The phone asks the person before the camera opens; the answer may come on any thread.
            auto answered = platform::guard(this, [this](bool granted) {
                if (granted)
                    showCamera();
                else
                    showCameraDeniedAlert();
            });
            // The reply is moved to the main queue before the guarded handler runs, so the UI work
            // in showCamera or the alert happens on the main thread.
            permission.requestAccess([answered](bool granted) {
                platform::dispatch::mainQueue([answered, granted]() mutable { answered(granted); });
            });
            return;
        }
        default:
            // Every other status, including granted, opens the camera directly.
            showCamera();
    }
}

void HLWelfareConfirmPictures::showCamera() {
    auto *picker = new platform::ImagePickerController;
    picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
    picker->setAllowsEditing(false);
    // The capture comes back through imagePickerControllerDidFinishPickingMediaWithInfo.
    picker->setDelegate(this);
    screen_->presentViewController(picker, true);
}

void HLWelfareConfirmPictures::showCameraDeniedAlert() {
    screen_->presentViewController(OVSystemSettingHelper::cameraDeniedAlert(), true);
}

void HLWelfareConfirmPictures::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController *picker, const platform::ImagePickerMediaInfo &info) {
    // Only still images are kept, and only when a row was tapped; anything else just dismisses the
    // camera.
    if (info.mediaType == QLatin1String(platform::ImagePickerController::kMediaTypeImage) && currentPicItem) {
        const platform::Image captured = info.originalImage;
        // The capture is turned upright before it is JPEG-encoded at quality 0.8, so the saved
        // file displays the right way up.
        const QByteArray data = platform::media::ImageEncoder::jpeg(hl_fixOrientation(captured), 0.8);
        const qint32 seconds = qint32(platform::Clock::now());
        // The name takes the current time in seconds and goes through createHashName; the same
        // name is stored on the picture below.
        const QString name = HLPhotoPickerHelper::createHashName(u"IMG_HEADIMAGE_000%1.JPG"_s.arg(seconds));
        // An empty encoding skips the save and counts as a failure.
        const QString path = data.isEmpty() ? QString() : HLPhotoPickerHelper::saveImageData(data, name);
        if (path.isEmpty()) {
            hl_showError(screen_->view(), u"照片保存失败，请重试"_s);
        } else {
            auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
            pic->filename = name;
            pic->filepath = path;
            // The size recorded is that of the original capture, taken before the orientation fix.
            pic->imageSize = captured.size();
            currentPicItem->insertPic(pic);
            changed_();
        }
    }
    // Runs on every path, so the camera always closes.
    picker->dismissViewController(true);
}
