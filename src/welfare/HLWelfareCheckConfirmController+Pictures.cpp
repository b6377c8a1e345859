// The form's second half: where new pictures come from, the camera, the uploads and the verification.
#include "welfare/HLWelfareCheckConfirmController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "account/OVUser.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerPicListVC.h"
#include "photopicker/HLPhotoPreviewChooseController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageEncoder.h"
#include "platform/scan/CameraPermission.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "uikit/HLNavigationController.h"
#include "uikit/OVSystemSettingHelper.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLFixOrientation.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "upload/HLUdpFileTaskManager.h"

using namespace Qt::StringLiterals;
using platform::scan::CameraPermission;

namespace {

// True when any real picture has no fileUrl yet, meaning the row still has to be uploaded; the
// tile is skipped, so a row holding only the tile gives false.
bool lacksAddress(const HLWelfareCheckConfirmCellItem &row) {
    return std::any_of(row.picList.begin(), row.picList.end(),
                       [](const auto &pic) { return !pic->isDefalut && pic->fileUrl.isEmpty(); });
}

// Keeps the order of picList. Because the tile is last, index i here is also index i in picList.
std::vector<HLWelfareCheckConfirmCellItem::Pic> realPictures(const HLWelfareCheckConfirmCellItem &row) {
    std::vector<HLWelfareCheckConfirmCellItem::Pic> pictures;
    for (const auto &pic : row.picList)
        if (!pic->isDefalut) pictures.push_back(pic);
    return pictures;
}

}  // namespace

// Offers the camera, the photo album or cancel as an action sheet; each of the two choices calls
// back into this controller through platform::guard.
void HLWelfareCheckConfirmController::presentSheetView() {
    platform::CustomAlertController *sheet = platform::CustomAlertController::actionSheet({}, {});
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    setHl_automaticallySetModalPresentationStyle(sheet, false);
    sheet->addAction({u"拍摄"_s, platform::AlertAction::Style::Default,
                      platform::guard(this, [this] { showCameraCtl(); })});
    sheet->addAction({u"从手机相册选择"_s, platform::AlertAction::Style::Default,
                      platform::guard(this, [this] { showPhotoPickerCtl(); })});
    // Cancel has no handler and a grey title.
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, Qt::gray});
    presentViewController(sheet, true);
}

std::shared_ptr<HLPhotoPickerConfig> HLWelfareCheckConfirmController::photoPickerConfig() {
    auto config = std::make_shared<HLPhotoPickerConfig>();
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

void HLWelfareCheckConfirmController::showPhotoPickerCtl() {
    // A new picker every time: it starts without a selection and knows nothing of the row.
    auto *picker = new HLPhotoPickerPicListVC;
    picker->setConfig(photoPickerConfig());
    picker->setDelegate(this);
    presentViewController(new HLNavigationController(picker), true);
}

// Picks go to the row in currentPicItem; with none they are dropped. The apply button and the
// table are refreshed so the new tiles show.
void HLWelfareCheckConfirmController::photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) {
    if (!currentPicItem) return;
    currentPicItem->insertPics(items);
    configApplyBtnStatus();
    listTableView->reloadData();
}

// One preview page per real picture, opened at the tapped one; if the tapped picture is not found,
// the preview opens at the first page.
void HLWelfareCheckConfirmController::presentPreviewChooseCtl(const Pic &tapped) {
    if (!currentPicItem) return;
    auto pages = std::make_shared<QList<HLPhotoItemPtr>>();
    qint32 start = 0;
    // The real pictures lead the row, so a page's position is also the picture's position in the row.
    for (const Pic &pic : realPictures(*currentPicItem)) {
        // For a row [p0, p1, p2, add] with p1 tapped, start is 1.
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
    navigationController()->pushViewController(pager, true);
    // The position the pager reports is used as an index into picList; the bounds test drops stale
    // ones, and deletePic refuses the tile if the position lands on it.
    pager->setDidPreviewChooseCtlDeleteBlock(platform::guard(this, [this](qint32 position) {
        if (!currentPicItem || position < 0 || size_t(position) >= currentPicItem->picList.size()) return;
        currentPicItem->deletePic(currentPicItem->picList[size_t(position)]);
        listTableView->reloadData();
        configApplyBtnStatus();
    }));
}

void HLWelfareCheckConfirmController::showCameraCtl() {
    // Ends any editing in the view before the camera decision.
    view()->endEditing(true);
    // Without a camera there is nothing to ask: show the error and stop.
    if (!platform::ImagePickerController::isSourceTypeAvailable(
            platform::ImagePickerController::SourceType::Camera)) {
        hl_showError(view(), u"当前设备没有相机"_s);
        return;
    }
    CameraPermission &permission = CameraPermission::shared();
    // Restricted or denied shows the settings alert, not determined asks first, and any other
    // status opens the camera at once.
    switch (permission.authorizationStatus()) {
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
            // The answer is moved onto the main queue before it presents anything.
            permission.requestAccess([answered](bool granted) {
                platform::dispatch::mainQueue([answered, granted]() mutable { answered(granted); });
            });
            return;
        }
        default:
            showCamera();
    }
}

void HLWelfareCheckConfirmController::showCamera() {
    auto *picker = new platform::ImagePickerController;
    picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
    picker->setAllowsEditing(false);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void HLWelfareCheckConfirmController::showCameraDeniedAlert() {
    presentViewController(OVSystemSettingHelper::cameraDeniedAlert(), true);
}

void HLWelfareCheckConfirmController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController *picker, const platform::ImagePickerMediaInfo &info) {
    // Only still images are taken, and only while a row is chosen; the picker is dismissed in
    // every case, including failures.
    if (info.mediaType == QLatin1String(platform::ImagePickerController::kMediaTypeImage) && currentPicItem) {
        const platform::Image captured = info.originalImage;
        // The orientation is fixed before encoding as JPEG at quality 0.8; empty data skips
        // saving, so the path stays empty and the error shows.
        const QByteArray data = platform::media::ImageEncoder::jpeg(hl_fixOrientation(captured), 0.8);
        const qint32 seconds = qint32(platform::Clock::now());
        // The file name is built from the current time in whole seconds and passed through the
        // helper's hash.
        const QString name = HLPhotoPickerHelper::createHashName(u"IMG_HEADIMAGE_000%1.JPG"_s.arg(seconds));
        const QString path = data.isEmpty() ? QString() : HLPhotoPickerHelper::saveImageData(data, name);
        if (path.isEmpty()) {
            hl_showError(view(), u"照片保存失败，请重试"_s);
        } else {
            auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
            pic->filename = name;
            pic->filepath = path;
            pic->imageSize = captured.size();
            currentPicItem->insertPic(pic);
            listTableView->reloadData();
            configApplyBtnStatus();
        }
    }
    picker->dismissViewController(true);
}

// Walks OrderPic then PayPic and uploads the first row that still lacks an address, then returns.
// A successful upload calls back here, so the walk repeats until no row lacks one and only then
// posts. With both rows lacking: upload OrderPic, re-enter, upload PayPic, re-enter, post.
void HLWelfareCheckConfirmController::reqForCheckWelfare() {
    hl_showActivity(view());
    for (Kind kind : {Kind::OrderPic, Kind::PayPic}) {
        const Row row = rowOfType(kind);
        if (row && lacksAddress(*row)) {
            reqForUpload(row);
            return;
        }
    }
    postVerification();
}

void HLWelfareCheckConfirmController::reqForUpload(const Row &row) {
    hl_showActivityMessage(view(), u"图片上传中"_s);
    // Every real picture of the row is sent, including any that already holds an address, and all
    // of them receive the new addresses.
    const std::vector<Pic> pictures = realPictures(*row);
    QStringList paths;
    for (const Pic &pic : pictures) paths.append(pic->filepath);
    const std::shared_ptr<OVUser> user = OVUser::currentOrvoUser();
    // An empty account is used when no user is signed in.
    const qint32 uid = uploadUid(user ? user->account : QString());
    // The addresses belong to the pictures, which outlive the form; the rest of the chain does not.
    auto next = platform::guard(this, [this](bool stored) {
        if (stored) {
            reqForCheckWelfare();
            return;
        }
        hl_showError(view(), u"上传失败，请稍后重试"_s);
        submissionEnded();
    });
    HLUdpFileTaskManager::shared().uploadFileWithModuleTypePathList(
        HLUdpFileTaskManager::OrdinaryFiles, paths, uid, [](const QString &, int, int, int, int, double) {},
        [pictures, next](int result, const QString &, const QStringList &urls, const QString &) mutable {
            // Fewer addresses than pictures would leave the row short and start the same upload again.
            const bool stored =
                result == HLUdpFileTaskManager::kResultStored && urls.size() >= qsizetype(pictures.size());
            if (!stored) {
                platform::log::error("upload of a picture row failed with result {}", result);
                next(false);
                return;
            }
            // Addresses are given in order, urls[i] to pictures[i]; any extra addresses are
            // unused.
            for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->fileUrl = urls.at(qsizetype(i));
            next(true);
        });
}

// u_welfare_id is always sent; other keys appear only for rows present in dataList and, for the
// optional ones, only when they are filled.
QVariantMap HLWelfareCheckConfirmController::verificationParams() const {
    QVariantMap params{{u"u_welfare_id"_s, m_welfareItem.welfare_id}};
    auto putText = [&params](const QString &key, const QString &value) {
        // Null strings are left out, but an empty, non-null string is still sent.
        if (!value.isNull()) params.insert(key, value);
    };
    for (const Row &row : dataList) {
        switch (row->kind()) {
            case Kind::Seller:
                if (row->selectSeller) params.insert(u"seller_id"_s, row->selectSeller->seller_id);
                break;
            case Kind::OrderType:
                // Index 0 sends "2"; any other index, -1 included, sends "1".
                params.insert(u"order_type"_s, row->index == 0 ? u"2"_s : u"1"_s);
                break;
            case Kind::Activity:
                if (row->selectActivity) {
                    params.insert(u"fair_id"_s, row->selectActivity->activityId);
                    params.insert(u"fair_name"_s, row->selectActivity->title);
                }
                break;
            case Kind::UserName:
                putText(u"name"_s, row->content);
                break;
            case Kind::Order:
                putText(u"order_no"_s, row->content);
                break;
            case Kind::Amount:
                putText(u"amount"_s, row->content);
                break;
            case Kind::OrderPic:
            case Kind::PayPic: {
                QStringList urls;
                for (const Pic &pic : realPictures(*row)) urls.append(pic->fileUrl);
                if (!urls.isEmpty())
                    params.insert(row->kind() == Kind::OrderPic ? u"order_data"_s : u"pay_data"_s, urls.join(u','));
                break;
            }
            case Kind::Remark:
                putText(u"remark"_s, row->content);
                break;
            case Kind::PayType:
                // Index 1 sends "2", index 2 sends "3", and anything else, such as 0 or -1, sends
                // "1".
                params.insert(u"back_type"_s, row->index == 1 ? u"2"_s : row->index == 2 ? u"3"_s : u"1"_s);
                break;
            default:
                break;
        }
    }
    return params;
}

void HLWelfareCheckConfirmController::postVerification() {
    // The request is handed to requests_. Failure shows the server's message and ends the
    // submission; success shows "核销成功" and then pops the screen.
    requests_.own(OVBaseReq::welfareVerificationWithParamer(
        verificationParams(), platform::guard(this, [this](bool success, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                submissionEnded();
                return;
            }
            hl_showSuccess(view(), u"核销成功"_s,
                           platform::guard(this, [this] { navigationController()->popViewController(true); }));
        })));
}

// Called on each failure path above; success leaves the screen instead of coming here.
void HLWelfareCheckConfirmController::submissionEnded() {
    submitting.cancel();
}
