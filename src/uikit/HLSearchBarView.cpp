/*
 * Builds the search capsule lazily: the three getters create the container, the icon and the field
 * on first use and wire their constraints. Each later getter anchors to the earlier views. Setters
 * store the value and push it straight into the built view. Edits from the field reach the owner
 * in two ways, the weak delegate first and then the matching block.
 */
#include "uikit/HLSearchBarView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/WidgetResources.h"

#include <QLineEdit>

using platform::ConstraintMaker;

HLSearchBarView::HLSearchBarView(QWidget *parent) : platform::View(parent) {
    commonInit();
}

HLSearchBarView::HLSearchBarView(const QRectF &frame, QWidget *parent) : platform::View(frame, parent) {
    commonInit();
}

// The container is built first because the icon and the field are its children and anchor to it.
// The field is built last because its left edge hangs on the icon's right edge. inputView_ is set
// here, which is what lets text() dereference it without a check.
void HLSearchBarView::commonInit() {
    barFont_ = platform::Font::system(16);
    setBackgroundColor(QColor());
    inputContainerView();
    searchIconView();
    inputView();
    setPlaceholder(QStringLiteral("搜索"));
    // The change signal is routed to textFieldDidChanged, which is not a delegate override and is
    // reached only through this connection.
    connect(inputView_, &platform::TextField::editingChanged, this,
            [this] { textFieldDidChanged(inputView_); });
}

platform::View *HLSearchBarView::inputContainerView() {
    if (!inputContainerView_) {
        inputContainerView_ = new platform::View(this);
        inputContainerView_->setBackgroundColor(barBackgroundColor_);
        inputContainerView_->setClipsToBounds(true);
        inputContainerView_->setCornerRadius(17);
        inputContainerView_->setBorderWidth(0.5);
        inputContainerView_->setBorderColor(QColor());
        // The margin is stored so that updateInputViewLeftMargin can turn a bar-relative margin
        // into a capsule-relative one.
        makeInputContainerConstraints(16);
    }
    return inputContainerView_;
}

void HLSearchBarView::makeInputContainerConstraints(double leftMargin) {
    containerLeftMargin_ = leftMargin;
    ConstraintMaker::remake(inputContainerView_)
        .left(anchors().left, leftMargin)
        .right(anchors().right, -10)
        .centerY(anchors().centerY)
        .height(34);
}

platform::ImageView *HLSearchBarView::searchIconView() {
    if (!searchIconView_) {
        // Resources are loaded before the image is looked up by name.
        loadWidgetResources();
        searchIconView_ = new platform::ImageView(
            platform::Image::named(QStringLiteral("icon_common_search")), inputContainerView());
        // The icon sits 10 from the capsule's left edge, and the field starts 5 past its right
        // edge, so by default the field starts at 10 + 16 + 5 = 31 within the capsule.
        ConstraintMaker::make(searchIconView_)
            .size({16, 16})
            .left(inputContainerView_->anchors().left, 10)
            .centerY(inputContainerView_->anchors().centerY);
    }
    return searchIconView_;
}

platform::TextField *HLSearchBarView::inputView() {
    if (!inputView_) {
        inputView_ = new platform::TextField(inputContainerView());
        inputView_->setFont(barFont_);
        inputView_->setTextColor(barTextColor_);
        inputView_->setClearButtonMode(platform::ViewMode::Always);
        // The bar is the field's delegate, so begin, end and return events arrive in the overrides
        // below.
        inputView_->setDelegate(this);
        ConstraintMaker::make(inputView_)
            .left(searchIconView()->anchors().right, 5)
            .right(inputContainerView_->anchors().right)
            .top(inputContainerView_->anchors().top)
            .bottom(inputContainerView_->anchors().bottom);
    }
    return inputView_;
}

void HLSearchBarView::setBarBackgroundColor(const QColor &color) {
    barBackgroundColor_ = color;
    inputContainerView()->setBackgroundColor(color);
}

void HLSearchBarView::setBarTextColor(const QColor &color) {
    barTextColor_ = color;
    inputView()->setTextColor(color);
}

void HLSearchBarView::setBarFont(const QFont &font) {
    barFont_ = font;
    inputView()->setFont(font);
}

void HLSearchBarView::setBorderColor(const QColor &color) {
    borderColor_ = color;
    inputContainerView()->setBorderColor(color);
}

void HLSearchBarView::setBarCornerRadius(double radius) {
    barCornerRadius_ = radius;
    inputContainerView()->setCornerRadius(radius);
}

void HLSearchBarView::setPlaceholder(const QString &placeholder) {
    placeholder_ = placeholder;
    // The placeholder always uses a 17-point system font and the theme placeholder colour, not
    // barFont or barTextColor.
    inputView()->setAttributedPlaceholder(
        platform::AttributedString(placeholder, {platform::Font::system(17), textPlaceholderColor()}));
}

QString HLSearchBarView::text() const {
    return inputView_->text();
}

void HLSearchBarView::setText(const QString &text) {
    inputView()->setText(text);
}

void HLSearchBarView::setAccessoryView(platform::View *view) {
    inputView()->setInputAccessoryView(view);
}

void HLSearchBarView::inputViewBecomeFirstResponder() {
    inputView()->becomeFirstResponder();
}

void HLSearchBarView::inputViewResignFirstResponder() {
    inputView()->resignFirstResponder();
}

// The constraint is relative to the capsule, so the capsule's own margin is taken off. For
// example, with the capsule at 16 and a wanted margin of 40, the field's left edge goes 24 into
// the capsule. The remake drops the icon anchor, so the field may cover the icon.
void HLSearchBarView::updateInputViewLeftMargin(double margin) {
    ConstraintMaker::remake(inputView())
        .left(inputContainerView()->anchors().left, margin - containerLeftMargin_)
        .right(inputContainerView_->anchors().right)
        .top(inputContainerView_->anchors().top)
        .bottom(inputContainerView_->anchors().bottom);
    setNeedsLayout();
}

void HLSearchBarView::updateInputContainerViewLeftMargin(double margin) {
    // Only the capsule moves. A field margin set earlier keeps its offset inside the capsule and
    // is not recomputed against the new capsule margin.
    makeInputContainerConstraints(margin);
    setNeedsLayout();
}

// This resets the radius to 17 and the width to 0.5, overriding any setBarCornerRadius. The colour
// is not stored in borderColor_.
void HLSearchBarView::addInputContainerViewBorderWithColor(const QColor &color) {
    inputContainerView()->setClipsToBounds(true);
    inputContainerView_->setCornerRadius(17);
    inputContainerView_->setBorderWidth(0.5);
    inputContainerView_->setBorderColor(color);
}

void HLSearchBarView::textFieldDidBeginEditing(platform::TextField *) {
    if (HLSearchBarViewDelegate *d = barDelegate()) d->hlSearchBarViewTextDidBeginEditing(this);
    if (textDidBeginEditingBlock) textDidBeginEditingBlock(text());
}

void HLSearchBarView::textFieldDidEndEditing(platform::TextField *) {
    if (HLSearchBarViewDelegate *d = barDelegate()) d->hlSearchBarViewTextDidEndEditing(this);
    if (textDidEndEditingBlock) textDidEndEditingBlock(text());
}

void HLSearchBarView::textFieldDidChanged(platform::TextField *textField) {
    // While an input method is still composing, nothing is reported; the committed text arrives
    // with a later change.
    if (textField->hasMarkedText()) return;
    if (HLSearchBarViewDelegate *d = barDelegate()) d->hlSearchBarViewTextDidChange(this, textField->text());
    if (textDidChangedBlock) textDidChangedBlock(text());
}

bool HLSearchBarView::textFieldShouldReturn(platform::TextField *textField) {
    // An empty field returns true without closing the keyboard or reporting Done.
    if (textField->text().isEmpty()) return true;
    // The keyboard is closed before the reports, so handlers see the field no longer editing.
    textField->resignFirstResponder();
    if (HLSearchBarViewDelegate *d = barDelegate()) d->hlSearchBarViewDidClickDone(this);
    if (textDidClickDoneBlock) textDidClickDoneBlock(text());
    return true;
}
