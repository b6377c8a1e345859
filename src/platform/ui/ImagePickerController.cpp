/*
 * Shows a camera screen on the shared still camera: a preview above a cancel button and a round
 * shutter button. The shutter captures a picture, and cancel reports to the delegate. The
 * delegate's default answers close the picker. With no delegate set, the picker closes itself, so
 * it always has a way out.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/foundation/Guard.h"
#include "platform/scan/StillCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

namespace platform {

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    ImagePickerController *picker, const ImagePickerMediaInfo &) {
    // The default drops the picture and just closes. A delegate that overrides this takes over
    // closing the picker.
    picker->dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController *picker) {
    picker->dismissViewController(true);
}

ImagePickerController::ImagePickerController(QObject *parent) : ViewController(parent) {}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // Only the camera can be available, and only while the shared still camera says so. The photo
    // library and saved album sources always answer false.
    return type == SourceType::Camera && scan::StillCamera::shared().isAvailable();
}

void ImagePickerController::viewDidLoad() {
    view()->setBackgroundColor(Qt::black);
    previewView = new ImageView(scan::StillCamera::shared().previewImage(), view());
    previewView->setContentMode(ContentMode::ScaleAspectFit);
    // The preview leaves a 100-point strip above the safe area's bottom. The shutter sits 15 to 85
    // points up and the cancel button 30 to 70, so both fit inside it.
    ConstraintMaker::make(previewView).edges(view()->safeArea(), QMarginsF(0, 0, 0, 100));

    cancelButton = new Button(view());
    cancelButton->setTitle(QStringLiteral("取消"));
    cancelButton->setTitleColor(Qt::white);
    ConstraintMaker::make(cancelButton)
        .left(view()->anchors().left, 15)
        .bottom(view()->safeArea().bottom, -30)
        .size({60, 40});
    QObject::connect(cancelButton, &Button::touchUpInside, this, &ImagePickerController::cancel);

    shutterButton = new Button(view());
    shutterButton->setTitle(QStringLiteral("拍照"));
    shutterButton->setTitleColor(Qt::black);
    shutterButton->setBackgroundColor(Qt::white);
    // A radius of half the 70-point side makes the shutter a circle.
    shutterButton->setCornerRadius(35);
    ConstraintMaker::make(shutterButton)
        .centerX(view()->anchors().centerX)
        .bottom(view()->safeArea().bottom, -15)
        .size({70, 70});
    QObject::connect(shutterButton, &Button::touchUpInside, this, &ImagePickerController::takePicture);
}

void ImagePickerController::takePicture() {
    // A second press while a capture is under way is dropped, so only one picture is handed on per
    // capture.
    if (capturing_) return;
    capturing_ = true;
    scan::StillCamera::shared().capture(
        this, guard(this, [this](const Image &picture) {
            // The flag is cleared before the null check, so a failed capture leaves the shutter
            // usable again.
            capturing_ = false;
            if (picture.isNull()) return;
            // No editing step runs here, so the edited image stays null.
            ImagePickerMediaInfo info{QString::fromLatin1(kMediaTypeImage), picture, Image()};
            if (ImagePickerControllerDelegate *d = delegate())
                d->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
            else
                dismissViewController(true);
        }));
}

void ImagePickerController::cancel() {
    if (ImagePickerControllerDelegate *d = delegate())
        d->imagePickerControllerDidCancel(this);
    else
        dismissViewController(true);
}

}  // namespace platform
