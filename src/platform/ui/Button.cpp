/*
 * Keeps per-state hashes of titles, colours, pictures and backgrounds. Each setter stores its
 * value and calls refresh, which pushes the current state's values into the child label and image
 * view, then lays out, repaints and invalidates the intrinsic size. The state is built from the
 * highlighted and selected flags and the widget's enabled flag. Mouse press, move and release
 * drive highlighting and the touch signals. Title insets keep a separate drawn copy that animate()
 * steps through generation-checked calls.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr double kDisabledBackgroundOpacity = 0.45;

}  // namespace

Button::Button(QWidget *parent) : Button(Type::Custom, parent) {}

Button::Button(Type type, QWidget *parent)
    : View(parent), type_(type), titleLabel_(new Label(this)), imageView_(new ImageView(this)) {
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setTextAlignment(Qt::AlignCenter);
    // A font set through titleLabel() after the title changes the title's size: place it anew.
    connect(titleLabel_, &View::intrinsicContentSizeInvalidated, this, &Button::contentChanged);
    // Fills the label and image view from the defaults before any setter runs.
    refresh();
}

template <typename T>
T Button::forState(const QHash<int, T> &values, int state) const {
    // Exact state first. Highlighted|Selected (5) tries 5, then Selected (4), then Normal (0);
    // Disabled|Highlighted (3) without its own entry goes straight to Normal. With no Normal entry
    // either, the result is a default-constructed value.
    if (values.contains(state)) return values.value(state);
    // A pressed selected button looks like a selected one before it falls back to normal.
    if ((state & Selected) && values.contains(Selected)) return values.value(Selected);
    return values.value(Normal);
}

void Button::setTitle(const QString &title, int state) {
    titles_.insert(state, title);
    refresh();
}

QString Button::title(int state) const {
    return forState(titles_, state);
}

void Button::setTitleColor(const QColor &color, int state) {
    titleColors_.insert(state, color);
    refresh();
}

QColor Button::titleColor(int state) const {
    const QColor set = forState(titleColors_, state);
    // A set colour always wins; a Custom button without one gets white. A System button without
    // one uses the tint, at alpha 0.2 while highlighted; the disabled check comes last, so a
    // disabled button gets the fixed dark colour even while highlighted.
    if (set.isValid() || type_ == Type::Custom) return set.isValid() ? set : QColor(Qt::white);
    QColor tint = tintColor_;
    if (state & Highlighted) tint.setAlphaF(0.2);
    if (state & Disabled) tint = QColor(0, 0, 0, 64);
    return tint;
}

void Button::setImage(const Image &image, int state) {
    images_.insert(state, image);
    refresh();
}

Image Button::image(int state) const {
    return forState(images_, state);
}

void Button::setBackgroundImage(const Image &image, int state) {
    backgroundImages_.insert(state, image);
    refresh();
}

Image Button::backgroundImage(int state) const {
    return forState(backgroundImages_, state);
}

void Button::setTintColor(const QColor &color) {
    tintColor_ = color;
    refresh();
}

void Button::setContentEdgeInsets(const EdgeInsets &insets) {
    contentInsets_ = insets;
    refresh();
}

void Button::setTitleEdgeInsets(const EdgeInsets &insets) {
    // Must run before titleInsets_ changes, so that the drawn insets are noted before the change.
    const bool animated = captureForAnimation(this);
    titleInsets_ = insets;
    if (!animated) {
        // Like alpha and scale: set outside an animation, it ends the one running.
        const quint64 generation = beginAnimation();
        setPresentation(alpha(), scale(), generation);
        presentationTitleInsets_ = insets;
    }
    refresh();
}

void Button::setPresentationTitleEdgeInsets(const EdgeInsets &insets, quint64 generation) {
    // Steps carrying an older generation are dropped.
    if (generation != animationGeneration()) return;
    presentationTitleInsets_ = insets;
    // Only frames change, so a layout pass is enough; no refresh.
    layoutSubviews();
}

void Button::setImageEdgeInsets(const EdgeInsets &insets) {
    imageInsets_ = insets;
    refresh();
}

int Button::state() const {
    // Normal is 0, so the flags simply combine: disabled and selected gives 6.
    int s = Normal;
    if (highlighted_) s |= Highlighted;
    if (!isEnabled()) s |= Disabled;
    if (selected_) s |= Selected;
    return s;
}

void Button::setHighlighted(bool highlighted) {
    // Unchanged values return early, so mouse moves that keep the highlight do not refresh.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    refresh();
}

void Button::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    refresh();
}

void Button::refresh() {
    // The label's text and colour are set before contentChanged, so the layout measures the new
    // title.
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
    contentChanged();
}

void Button::contentChanged() {
    layoutSubviews();
    update();
    invalidateIntrinsicContentSize();
}

QSizeF Button::intrinsicContentSize() const {
    // An empty title adds nothing even if the label would measure some height. Example: title
    // 40×18, picture 20×20, insets with horizontal() and vertical() of 8 give 68×28.
    const QSizeF title = currentTitle().isEmpty() ? QSizeF(0, 0) : titleLabel_->intrinsicContentSize();
    const Image image = currentImage();
    const QSizeF picture = image.isNull() ? QSizeF(0, 0) : image.size();
    return QSizeF(title.width() + picture.width() + contentInsets_.horizontal(),
                  std::max(title.height(), picture.height()) + contentInsets_.vertical());
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    contentAlignment_ = alignment;
    refresh();
}

void Button::layoutSubviews() {
    View::layoutSubviews();
    const QRectF content = contentInsets_.inset(bounds());
    const Image image = currentImage();
    const QSizeF picture = image.isNull() ? QSizeF(0, 0) : image.size();
    QSizeF title = currentTitle().isEmpty() ? QSizeF(0, 0) : titleLabel_->intrinsicContentSize();
    // The title is cut to the room left beside the picture and never goes below 0: content 50 wide
    // with a 20-wide picture cuts a 40-wide title to 30.
    title.setWidth(std::max(0.0, std::min(title.width(), content.width() - picture.width())));
    const double width = picture.width() + title.width();
    double left = content.center().x() - width / 2;
    if (contentAlignment_ == ContentHorizontalAlignment::Left) left = content.left();
    if (contentAlignment_ == ContentHorizontalAlignment::Right) left = content.right() - width;
    const double middle = content.center().y();
    // Insets move a frame rather than shrink it: left 10 and right 0 move it 5 to the right.
    auto shifted = [](QRectF rect, const EdgeInsets &insets) {
        return rect.translated((insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2);
    };
    imageView_->setFrame(shifted(
        QRectF(left, middle - picture.height() / 2, picture.width(), picture.height()), imageInsets_));
    // Uses the drawn insets, so during an animation the title moves while titleInsets_ already
    // holds the target.
    titleLabel_->setFrame(
        shifted(QRectF(left + picture.width(), middle - title.height() / 2, title.width(), title.height()),
                presentationTitleInsets_));
}

void Button::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    // As on a phone, a disabled button without a background of its own for that state shows its normal
    // one lighter, so that it looks as off as it is.
    if (!isEnabled() && !backgroundImages_.contains(state())) painter.setOpacity(kDisabledBackgroundOpacity);
    currentBackgroundImage().draw(painter, bounds());
}

void Button::mousePressEvent(QMouseEvent *event) {
    // Other buttons are ignored, so the press goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    tracking_ = true;
    setHighlighted(true);
    Q_EMIT touchDown();
}

void Button::mouseMoveEvent(QMouseEvent *event) {
    // Dragging out of the button removes the highlight; dragging back in restores it.
    if (tracking_) setHighlighted(rect().contains(event->position().toPoint()));
}

void Button::mouseReleaseEvent(QMouseEvent *event) {
    // A release without a press taken here goes on to the parent.
    if (!tracking_) {
        event->ignore();
        return;
    }
    tracking_ = false;
    const bool inside = rect().contains(event->position().toPoint());
    // The highlight is cleared before the signal, so handlers see the button unpressed.
    setHighlighted(false);
    if (inside && isEnabled()) Q_EMIT touchUpInside();
}

void Button::changeEvent(QEvent *event) {
    View::changeEvent(event);
    // Enabling changes the Disabled bit of state(), so the shown title, colour and picture are
    // looked up again.
    if (event->type() == QEvent::EnabledChange) refresh();
}

}  // namespace platform
