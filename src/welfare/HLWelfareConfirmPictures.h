#pragma once

#include "photopicker/HLPhotoPickerPicListVCDelegate.h"
#include "platform/ui/ImagePickerController.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <QObject>
#include <functional>
#include <memory>

class HLPhotoPickerConfig;

namespace platform {
class ViewController;
}

// Where the verification form's new pictures come from, and the pager over a row's pictures: the
// source sheet, the camera and the album. It keeps the picture row whose tile was tapped last; new
// pictures and the pager's deletes go to that row.
class HLWelfareConfirmPictures : public QObject,
                                 public platform::ImagePickerControllerDelegate,
                                 public HLPhotoPickerPicListVCDelegate {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    using Pic = HLWelfareCheckConfirmCellItem::Pic;

    // The sheet, the camera and the album are presented over `screen`, the pager pushed onto its stack;
    // `changed` runs after every picture added or deleted. The screen owns this part and outlives it.
    HLWelfareConfirmPictures(platform::ViewController *screen, std::function<void()> changed);

    // A tile of `row` was tapped: the add tile asks where a new picture comes from, a picture opens
    // the pager at it.
    void didTapTile(const Row &row, const Pic &pic);

    void presentSheetView();
    void showCameraCtl();
    void showPhotoPickerCtl();
    void presentPreviewChooseCtl(const Pic &tapped);
    // The album's configuration, made anew for every opening.
    static std::shared_ptr<HLPhotoPickerConfig> photoPickerConfig();

    void imagePickerControllerDidFinishPickingMediaWithInfo(
        platform::ImagePickerController *picker, const platform::ImagePickerMediaInfo &info) override;
    int implementedMethods() const override { return FinishSelectPhotos; }
    void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) override;

    Row currentPicItem;

private:
    void showCamera();
    void showCameraDeniedAlert();

    platform::ViewController *screen_;
    std::function<void()> changed_;
};
