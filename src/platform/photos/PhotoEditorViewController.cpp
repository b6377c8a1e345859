/*
 * Builds and runs a still-image crop editor. make() returns the installed factory's controller, or
 * a real one when no factory is set. viewDidLoad shows the picture cropped to the first aspect
 * ratio, with cancel, done and, when there is more than one ratio, a ratio-cycling button. finish
 * hands the delegate the crop at the current ratio plus a screen-sized copy. switchRatio and
 * finish share ratioIndex_, so the delegate gets the ratio last shown.
 */
#include "platform/photos/PhotoEditorViewController.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace platform::photos {

namespace {

// A function-local static, so the factory exists from first use, is shared by make and setFactory,
// and starts empty.
PhotoEditorViewController::Factory &installed() {
    static PhotoEditorViewController::Factory factory;
    return factory;
}

}  // namespace

ViewController *PhotoEditorViewController::make(const Image &image, const PhotoEditorSettings &settings,
                                                PhotoEditorDelegate *delegate) {
    // A std::function tests true only when it holds a target, so an empty factory falls through to
    // the real editor.
    if (installed()) return installed()(image, settings, delegate);
    return new PhotoEditorViewController(image, settings, delegate);
}

void PhotoEditorViewController::setFactory(Factory factory) {
    installed() = std::move(factory);
}

PhotoEditorViewController::PhotoEditorViewController(const Image &image, PhotoEditorSettings settings,
                                                     PhotoEditorDelegate *delegate)
    : image_(image), settings_(std::move(settings)), delegate_(delegate) {}

// Cuts the largest centred rectangle of the ratio from the upright bitmap: for a 1000x1000 picture
// at 9:16 the ratio is 0.5625, 1.0 > 0.5625, so the width becomes qRound(562.5)=563 and the area
// starts at x=(1000-563)/2=218.
Image PhotoEditorViewController::cropped(const Image &image, QSizeF aspectRatio) {
    const QImage upright = image.uprightBitmap();
    // A null bitmap or an empty ratio, including the default QSizeF that value() returns past the
    // list's end, gives the upright picture uncropped and keeps the division below off zero.
    if (upright.isNull() || aspectRatio.isEmpty()) return Image(upright);
    const double ratio = aspectRatio.width() / aspectRatio.height();
    QSize size = upright.size();
    // Wider than the ratio: keep the height and narrow the width; otherwise keep the width and
    // shorten the height, never below one pixel.
    if (double(size.width()) / size.height() > ratio)
        size.setWidth(std::max(1, qRound(size.height() * ratio)));
    else
        size.setHeight(std::max(1, qRound(size.width() / ratio)));
    const QRect area(QPoint((upright.width() - size.width()) / 2, (upright.height() - size.height()) / 2),
                     size);
    return Image(upright.copy(area));
}

void PhotoEditorViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::black);
    preview_ = new ImageView(view());
    preview_->setContentMode(ContentMode::ScaleAspectFit);
    preview_->setFrame(QRectF(QPointF(0, 0), DeviceInfo::screenSize()));
    preview_->setImage(cropped(image_, settings_.extraAspectRatios.value(0)));
    auto *cancel = new BarButtonItem(QStringLiteral("取消"), this);
    connect(cancel, &BarButtonItem::triggered, this, [this] {
        // Cancel pops the editor itself when it sits in a navigation controller, while finish
        // leaves closing to the delegate.
        delegate_->photoEditorDidCancel(this);
        if (navigationController()) navigationController()->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(cancel);
    auto *done = new BarButtonItem(QStringLiteral("完成"), this);
    connect(done, &BarButtonItem::triggered, this, [this] { finish(); });
    QList<BarButtonItem *> right{done};
    // The ratio button exists only with two or more ratios, so switchRatio's modulo has a nonzero
    // divisor when reached from here.
    if (settings_.extraAspectRatios.size() > 1) {
        auto *turn = new BarButtonItem(QStringLiteral("比例"), this);
        connect(turn, &BarButtonItem::triggered, this, [this] { switchRatio(); });
        right.append(turn);
    }
    navigationItem()->setRightBarButtonItems(right);
}

void PhotoEditorViewController::switchRatio() {
    // Wraps around the list: with two ratios the index goes 0, 1, 0, 1.
    ratioIndex_ = (ratioIndex_ + 1) % int(settings_.extraAspectRatios.size());
    preview_->setImage(cropped(image_, settings_.extraAspectRatios.value(ratioIndex_)));
}

void PhotoEditorViewController::finish() {
    PhotoEditorResult result;
    result.editedImage = cropped(image_, settings_.extraAspectRatios.value(ratioIndex_));
    const QSizeF screen = DeviceInfo::screenSize() * 2;  // the phone's pixels
    // Fits the crop inside twice the screen size, keeping its aspect; a 390x844 screen gives a
    // 780x1688 box, and smaller crops are scaled up to it.
    result.previewImage = Image(
        result.editedImage.bitmap().scaled(screen.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    delegate_->photoEditorDidFinish(this, result);
}

}  // namespace platform::photos
