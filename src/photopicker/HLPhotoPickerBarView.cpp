/*
 * Builds the picker's bottom bar: an optional preview button, an edit button, an original-size
 * toggle and a send button that carries a count label and a thin divider, plus a hairline along
 * the top. The constructor creates every child once, and each tap goes to the weakly held
 * delegate, which may be gone. layoutSubviews places the children from the current bounds. After
 * that the owner drives the bar's state only through refreshBarViewStateWithAllListCount,
 * configOriginalBtnSelected and canEdit. Colours come from the weakly held config: during
 * construction the caller's shared_ptr keeps it alive, and later refreshes check for null before
 * using it.
 */
#include "photopicker/HLPhotoPickerBarView.h"

#include "photopicker/HLPhotoPickerResources.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIImage+HLColorImage.h"

namespace {

// Every button is this tall and centred vertically: in a 49-high bar, y = (49 - 30) / 2 = 9.5.
constexpr double kButtonHeight = 30;
// Shared by the pop-in of a new count and by the reset to an empty bar.
constexpr double kSpringDuration = 0.7;
// The count pops past full size and settles.
constexpr platform::Spring kSpring{0.4, 0.4};

}  // namespace

// preViewBtnHidden decides whether the preview button exists at all. isEditEnable is only the
// starting state of the edit button.
HLPhotoPickerBarView::HLPhotoPickerBarView(const QRectF &frame, bool preViewBtnHidden, bool isEditEnable,
                                           std::shared_ptr<HLPhotoPickerConfig> config, QWidget *parent)
    : View(frame, parent), config_(config), preViewBtnHidden_(preViewBtnHidden) {
    commonInitWithPreViewBtnHidden(preViewBtnHidden, isEditEnable);
}

HLPhotoPickerBarViewDelegate *HLPhotoPickerBarView::delegate() const {
    return delegate_.get();
}

void HLPhotoPickerBarView::setDelegate(HLPhotoPickerBarViewDelegate *delegate) {
    delegate_.set(delegate);
}

// Shared styling for preview and send. A colour-image background lets the highlighted state swap
// the fill. The radius of 15 is half the 30 height, so the ends are semicircles. The button starts
// disabled until a count above zero arrives.
platform::Button *HLPhotoPickerBarView::makeFilledButton(const QString &title) {
    const std::shared_ptr<HLPhotoPickerConfig> config = config_.lock();
    auto *button = new platform::Button(platform::Button::Type::Custom, this);
    button->setTitle(title);
    button->titleLabel()->setFont(platform::Font::system(15));
    button->setBackgroundImage(hl_imageWithColor(config->btnNormalColor));
    button->setBackgroundImage(hl_imageWithColor(config->btnHighColor), platform::Button::Highlighted);
    button->setTitleColor(config->badgeNumColor);
    button->setTitleColor(config->badgeNumDisableColor, platform::Button::Disabled);
    button->setCornerRadius(15);
    button->setClipsToBounds(true);
    button->setEnabled(false);
    return button;
}

void HLPhotoPickerBarView::commonInitWithPreViewBtnHidden(bool preViewBtnHidden, bool isEditEnable) {
    const std::shared_ptr<HLPhotoPickerConfig> config = config_.lock();
    if (!preViewBtnHidden) {
        // The button is not created when hidden, so every later use first tests preViewBtn_ for
        // null.
        preViewBtn_ = makeFilledButton(QStringLiteral("预览"));
        connect(preViewBtn_, &platform::Button::touchUpInside, this, [this] {
            // Preview is optional for the delegate: the tap is passed on only when
            // answersPreview() returns true.
            if (HLPhotoPickerBarViewDelegate *d = delegate(); d && d->answersPreview())
                d->bottomBarDidClickPreviewBtn();
        });
    }

    editBtn_ = new platform::Button(platform::Button::Type::Custom, this);
    editBtn_->setTitle(QStringLiteral("编辑"));
    editBtn_->titleLabel()->setFont(platform::Font::system(15));
    editBtn_->setTitleColor(config->btnNormalColor);
    editBtn_->setTitleColor(config->btnHighColor, platform::Button::Highlighted);
    editBtn_->setTitleColor(config->btnDisableColor, platform::Button::Disabled);
    editBtn_->setEnabled(isEditEnable);
    connect(editBtn_, &platform::Button::touchUpInside, this, [this] {
        if (HLPhotoPickerBarViewDelegate *d = delegate()) d->bottomBarDidClickEditBtn();
    });

    originalBtn_ = new platform::Button(platform::Button::Type::Custom, this);
    originalBtn_->setTitle(QStringLiteral("原图"));
    originalBtn_->titleLabel()->setFont(platform::Font::system(15));
    originalBtn_->setTitleColor(config->btnNormalColor);
    originalBtn_->setTitleColor(config->btnHighColor, platform::Button::Highlighted);
    originalBtn_->setTitleColor(config->btnDisableColor, platform::Button::Disabled);
    // One image serves both highlighted and selected, so a press already shows the chosen look.
    const platform::Image chosen =
        photoPickerImage(QStringLiteral("icon_pod_photoPicker_original_status_selected"));
    originalBtn_->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_original_status_normal")));
    originalBtn_->setImage(chosen, platform::Button::Highlighted);
    originalBtn_->setImage(chosen, platform::Button::Selected);
    // The image moves 3 left and the title 3 right, opening a 6-point gap while the content stays
    // centred.
    originalBtn_->setImageEdgeInsets({0, -3, 0, 3});
    originalBtn_->setTitleEdgeInsets({0, 3, 0, -3});
    connect(originalBtn_, &platform::Button::touchUpInside, this, [this] {
        // The toggle flips before the delegate is told, so a delegate that reads originalBtn()
        // sees the new state.
        originalBtn_->setSelected(!originalBtn_->isSelected());
        if (HLPhotoPickerBarViewDelegate *d = delegate()) d->bottomBarDidClickOriginalBtn();
    });

    // An empty configured title falls back to the default send text.
    doneBtn_ = makeFilledButton(config->btnTitle.isEmpty() ? QStringLiteral("发送") : config->btnTitle);
    connect(doneBtn_, &platform::Button::touchUpInside, this, [this] {
        if (HLPhotoPickerBarViewDelegate *d = delegate()) d->bottomBarDidClickDoneBtn();
    });

    // The label sits inside the send button's left end at (5, 5, 20, 20); the divider at x 32
    // separates it from the title.
    countLabel_ = new platform::Label(doneBtn_);
    countLabel_->setTextColor(config->badgeNumColor);
    countLabel_->setTextAlignment(Qt::AlignCenter);
    countLabel_->setFont(platform::Font::system(16));
    countLabel_->setFrame({5, 5, 20, 20});

    doneLine_ = new platform::View(QRectF(32, 8, 0.5, 14), doneBtn_);
    doneLine_->setBackgroundColor(config->badgeNumColor);
    doneLine_->setHidden(true);

    separator_ = new platform::View(this);
    separator_->setBackgroundColor(colorWithHexString(QStringLiteral("F0F0F0")));
    // Gives the children frames now rather than waiting for the first layout pass.
    layoutSubviews();
}

void HLPhotoPickerBarView::layoutSubviews() {
    View::layoutSubviews();
    const QRectF area = bounds();
    const double y = (area.height() - kButtonHeight) / 2;
    double editX = 15;
    // With preview shown, edit moves right by its width plus a 5 gap: x = 15 + 50 + 5 = 70 instead
    // of 15.
    if (preViewBtn_) {
        preViewBtn_->setFrame({15, y, 50, kButtonHeight});
        editX = 15 + 50 + 5;
    }
    editBtn_->setFrame({editX, y, 50, kButtonHeight});
    // Centred: in a 375-wide bar, x = (375 - 80) / 2 = 147.5.
    originalBtn_->setFrame({(area.width() - 80) / 2, y, 80, kButtonHeight});
    // Kept 15 from the right edge: for 375, x = 375 - 15 - 78 = 282.
    doneBtn_->setFrame({area.width() - 15 - 78, y, 78, kButtonHeight});
    separator_->setFrame({0, 0, area.width(), 0.5});
}

// Shrinks the count to a tenth, then springs it back to full size so the new number grows in.
void HLPhotoPickerBarView::popCount() {
    countLabel_->setScale(0.1);
    platform::animate(this, kSpringDuration, kSpring, [this] { countLabel_->setScale(1); });
}

void HLPhotoPickerBarView::refreshBarViewStateWithAllListCount(qint64 allCount, qint64 photoCount,
                                                               qint64 videoCount, bool photoEditable,
                                                               bool videoEditable) {
    const std::shared_ptr<HLPhotoPickerConfig> config = config_.lock();
    // The divider shows only while the count is non-zero.
    doneLine_->setHidden(allCount == 0);
    if (allCount > 0) {
        doneBtn_->setEnabled(true);
        if (preViewBtn_) preViewBtn_->setEnabled(true);
        countLabel_->setText(QString::number(allCount));
        popCount();
        // Moves the centred title clear of the count.
        doneBtn_->setTitleEdgeInsets({0, 0, 0, -25});
        if (config) doneLine_->setBackgroundColor(config->badgeNumColor);
        // Edit is enabled only for exactly one chosen item of an editable kind. Example: allCount
        // 1, photoCount 1, photoEditable false gives disabled.
        const bool one = allCount == 1;
        editBtn_->setEnabled(one &&
                             ((photoEditable && photoCount == 1) || (videoEditable && videoCount == 1)));
        return;
    }
    // No count: every action is disabled.
    doneBtn_->setEnabled(false);
    if (preViewBtn_) preViewBtn_->setEnabled(false);
    editBtn_->setEnabled(false);
    if (config) doneLine_->setBackgroundColor(config->badgeNumDisableColor);
    countLabel_->setText(QString());
    // The cleared label springs back while the title insets return to zero, so the title recentres
    // over the space the count freed.
    countLabel_->setScale(0.1);
    platform::animate(this, kSpringDuration, kSpring, [this] {
        countLabel_->setScale(1);
        doneBtn_->setTitleEdgeInsets({});
    });
}

void HLPhotoPickerBarView::configOriginalBtnSelected(bool selected) {
    originalBtn_->setSelected(selected);
}

// Overrides what the last refresh decided, until the next refresh.
void HLPhotoPickerBarView::canEdit(bool enabled) {
    editBtn_->setEnabled(enabled);
}
