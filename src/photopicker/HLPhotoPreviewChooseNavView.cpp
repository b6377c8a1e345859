/*
 * Builds the pager's top bar: a back button on the left, a delete button on the right and a bold
 * centred title between them, placed from the bar's bounds on every layout. A tap on either button
 * goes to its click method, which calls the owner's block if one is set.
 */
#include "photopicker/HLPhotoPreviewChooseNavView.h"

#include "photopicker/HLPhotoPickerResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kButtonSide = 44;
constexpr double kMargin = 5;
constexpr double kTitleHeight = 25;
}  // namespace

HLPhotoPreviewChooseNavView::HLPhotoPreviewChooseNavView(const QString &title, QWidget *parent)
    : View(parent),
      titleLabel_(new platform::Label(this)),
      backBtn_(new platform::Button(platform::Button::Type::Custom, this)),
      rightBtn_(new platform::Button(platform::Button::Type::Custom, this)) {
    titleLabel_->setFont(platform::Font::boldSystem(18));
    titleLabel_->setTextAlignment(Qt::AlignCenter);
    titleLabel_->setTextColor(Qt::black);
    // The app's own back arrow.
    backBtn_->setImage(platform::Image::named(QStringLiteral("icon_nav_back_normal")),
                       platform::Button::Normal);
    backBtn_->setImage(platform::Image::named(QStringLiteral("icon_nav_back_high")),
                       platform::Button::Highlighted);
    rightBtn_->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_delete_normal")),
                        platform::Button::Normal);
    rightBtn_->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_delete_high")),
                        platform::Button::Highlighted);
    connect(backBtn_, &platform::Button::touchUpInside, this, &HLPhotoPreviewChooseNavView::didClickBackBtn);
    connect(rightBtn_, &platform::Button::touchUpInside, this,
            &HLPhotoPreviewChooseNavView::didClickRightBtn);
    setTitle(title);
}

// The text is kept in title_ as well as shown, so title() returns what was set rather than reading
// the label.
void HLPhotoPreviewChooseNavView::setTitle(const QString &title) {
    title_ = title;
    titleLabel_->setText(title);
}

// Hiding keeps the button's frame, and layout still reserves its slot, so the title stays centred
// between the two button places.
void HLPhotoPreviewChooseNavView::setHideRightBtn(bool hide) {
    hideRightBtn_ = hide;
    rightBtn_->setHidden(hide);
}

void HLPhotoPreviewChooseNavView::didClickBackBtn() {
    if (didClickBackBtnBlock_) didClickBackBtnBlock_();
}

void HLPhotoPreviewChooseNavView::didClickRightBtn() {
    if (didClickRightBtnBlock_) didClickRightBtnBlock_();
}

// Both buttons are 44-point squares on the bar's bottom edge, 5 in from the sides, and the title
// spans the gap with 5 to spare each side. For a 375 by 64 bar, back sits at x 5, y 20 and delete
// at x 326; the title runs from x 54 to 321, 267 wide and 25 high, centred on y 42, so its top is
// at 29.5.
void HLPhotoPreviewChooseNavView::layoutSubviews() {
    View::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    backBtn_->setFrame({kMargin, h - kButtonSide, kButtonSide, kButtonSide});
    rightBtn_->setFrame({w - kMargin - kButtonSide, h - kButtonSide, kButtonSide, kButtonSide});
    const double left = backBtn_->frame().right() + kMargin;
    const double right = rightBtn_->frame().left() - kMargin;
    titleLabel_->setFrame(
        {left, backBtn_->frame().center().y() - kTitleHeight / 2, right - left, kTitleHeight});
}
