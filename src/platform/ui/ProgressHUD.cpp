/*
 * Covers its parent view with a centred bezel holding an activity indicator or a custom view,
 * above two labels stacked vertically. The constructor sizes it to the parent and filters the
 * parent's resizes to keep that size. Showing fades it in. Hiding marks it finished and bumps
 * hideGeneration_, which voids pending delayed hides, then fades it out before done() detaches it
 * and runs completionBlock once. Setters either lay out again or reapply the bezel colour.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/WaitedCall.h"

#include <QEvent>
#include <algorithm>

namespace platform {

namespace {
constexpr double spacing = 4;
}

ProgressHUD::ProgressHUD(View *view)
    : View(view),
      indicator_(new ActivityIndicator),
      bezel_(new View(this)),
      label_(new Label(bezel_)),
      detailsLabel_(new Label(bezel_)) {
    bezel_->setCornerRadius(5);
    bezel_->setClipsToBounds(true);
    bezel_->addSubview(indicator_);
    indicator_->startAnimating();
    label_->setFont(Font::boldSystem(16));
    label_->setTextAlignment(Qt::AlignCenter);
    detailsLabel_->setFont(Font::boldSystem(12));
    detailsLabel_->setTextAlignment(Qt::AlignCenter);
    detailsLabel_->setNumberOfLines(0);
    for (Label *text : {label_, detailsLabel_})
        connect(text, &View::intrinsicContentSizeInvalidated, this, &ProgressHUD::layoutSubviews);
    // Gives the labels and the indicator the starting content colour.
    setContentColor(contentColor_);
    applyBezel();
    if (view) {
        setFrame(view->bounds());
        // The filter keeps the frame matching the parent on each resize.
        view->installEventFilter(this);
    }
}

ProgressHUD *ProgressHUD::showHUDAddedTo(View *view, bool animated) {
    auto *hud = new ProgressHUD(view);
    // The view must not be null: it is dereferenced here.
    view->addSubview(hud);
    hud->showAnimated(animated);
    return hud;
}

QList<ProgressHUD *> ProgressHUD::HUDsForView(View *view) {
    QList<ProgressHUD *> shown;
    if (!view) return shown;
    const QList<QWidget *> subviews = view->subviews();
    // Walked in reverse, so the most recently added HUD comes first; finished HUDs that are still
    // fading are left out.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto *hud = qobject_cast<ProgressHUD *>(*it); hud && !hud->finished_) shown.append(hud);
    return shown;
}

ProgressHUD *ProgressHUD::HUDForView(View *view) {
    // value(0) gives null when the view has no HUD.
    return HUDsForView(view).value(0);
}

bool ProgressHUD::hideHUDForView(View *view, bool animated) {
    ProgressHUD *hud = HUDForView(view);
    if (!hud) return false;
    hud->hideAnimated(animated);
    return true;
}

void ProgressHUD::showAnimated(bool animated) {
    finished_ = false;
    // Alpha starts at 0 so the fade runs from transparent; when not animated the duration is 0.
    setAlpha(0);
    animate(this, animated ? animationDuration : 0, [this] { setAlpha(1); });
}

void ProgressHUD::hideAnimated(bool animated) {
    // A second hide does nothing.
    if (finished_) return;
    finished_ = true;
    // Voids any delayed hide still pending.
    ++hideGeneration_;
    if (!animated) {
        done();
        return;
    }
    animate(
        this, animationDuration, [this] { setAlpha(0); }, [this](bool) { done(); });
}

void ProgressHUD::hideAnimated(bool animated, double delay) {
    // Each delayed hide takes a new generation, so only the latest survives: a hide after 2s
    // followed by one after 5s leaves just the 5s one.
    const quint64 generation = ++hideGeneration_;
    dispatch::after(delay, this, [this, animated, generation] {
        // A HUD taken off its view without hiding has nothing left to hide.
        if (generation == hideGeneration_ && superview()) hideAnimated(animated);
    });
}

void ProgressHUD::done() {
    // The filter is removed while the superview is still known.
    if (View *view = superview()) view->removeEventFilter(this);
    removeFromSuperview();
    // The completion may show the next message on the same view: this HUD is out of the way.
    if (auto completion = std::exchange(completionBlock, {})) completion();
}

void ProgressHUD::setWaiting(bool waiting) {
    // Switching the waiting flag drops the calls held so far.
    if (waiting != waiting_) calls_.clear();
    waiting_ = waiting;
    if (waiting) WaitedCall::waitShown(this);
}

bool ProgressHUD::waitsForCall() const {
    return std::ranges::any_of(calls_, [](const std::weak_ptr<WaitedCall> &held) {
        // Expired calls count as ended; the HUD waits while any held call lives and has not ended.
        const std::shared_ptr<WaitedCall> call = held.lock();
        return call && !call->hasEnded();
    });
}

void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    layoutSubviews();
}

void ProgressHUD::setCustomView(View *view) {
    if (customView_ == view) return;
    // The old view is deleted later; setting the same view again does nothing.
    if (customView_) customView_->deleteLater();
    customView_ = view;
    if (view) bezel_->addSubview(view);
    layoutSubviews();
}

void ProgressHUD::setBezelStyle(BezelStyle style) {
    bezelStyle_ = style;
    applyBezel();
}

void ProgressHUD::setBezelColor(const QColor &color) {
    bezelColor_ = color;
    applyBezel();
}

void ProgressHUD::applyBezel() {
    // No blur here: a blurred bezel is drawn as a light translucent box under its tint.
    bezel_->setBackgroundColor(
        bezelStyle_ == BezelStyle::Blur && !bezelColor_.isValid() ? QColor(204, 204, 204, 153) : bezelColor_);
}

void ProgressHUD::setContentColor(const QColor &color) {
    contentColor_ = color;
    label_->setTextColor(color);
    detailsLabel_->setTextColor(color);
    indicator_->setColor(color);
}

void ProgressHUD::setMargin(double margin) {
    margin_ = margin;
    layoutSubviews();
}

void ProgressHUD::setMinSize(const QSizeF &size) {
    minSize_ = size;
    layoutSubviews();
}

void ProgressHUD::setSquare(bool square) {
    square_ = square;
    layoutSubviews();
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event) {
    if (watched == superview() && event->type() == QEvent::Resize) setFrame(superview()->bounds());
    return false;
}

void ProgressHUD::layoutSubviews() {
    View::layoutSubviews();
    const QRectF area = bounds();
    // Keeps one margin outside the bezel on each side: a width of 320 with margin 20 gives 240 for
    // the content and a bezel of at most 280.
    const double maxWidth = std::max(0.0, area.width() - 4 * margin_);
    indicator_->setVisible(mode_ == Mode::Indeterminate);
    if (customView_) customView_->setVisible(mode_ == Mode::CustomView);

    QList<QPair<View *, QSizeF>> items;
    if (mode_ == Mode::Indeterminate) items.append({indicator_, indicator_->intrinsicContentSize()});
    if (mode_ == Mode::CustomView && customView_) {
        const QSizeF natural = customView_->intrinsicContentSize();
        // A negative intrinsic width means none, so the view's current frame size is used.
        items.append({customView_, natural.width() >= 0 ? natural : customView_->frame().size()});
    }
    for (Label *text : {label_, detailsLabel_}) {
        // Empty labels are hidden and take no room.
        text->setVisible(!text->text().isEmpty());
        if (text->text().isEmpty()) continue;
        const QSizeF natural = text->sizeThatFits(QSizeF(maxWidth, 1e6));
        items.append({text, QSizeF(std::min(natural.width(), maxWidth), natural.height())});
    }
    double width = 0;
    double height = 0;
    for (const auto &[view, size] : items) {
        width = std::max(width, size.width());
        height += size.height();
    }
    if (items.size() > 1) height += spacing * double(items.size() - 1);
    QSizeF box(width + 2 * margin_, height + 2 * margin_);
    // Square takes the larger side for both; minSize can then only enlarge the box.
    if (square_) box = QSizeF(std::max(box.width(), box.height()), std::max(box.width(), box.height()));
    box = box.expandedTo(minSize_);
    bezel_->setFrame(QRectF(area.center().x() - box.width() / 2, area.center().y() - box.height() / 2,
                            box.width(), box.height()));
    // The stack is centred in the box, so extra room from square or minSize is split above and
    // below.
    double y = (box.height() - height) / 2;
    for (const auto &[view, size] : items) {
        view->setFrame(QRectF((box.width() - size.width()) / 2, y, size.width(), size.height()));
        y += size.height() + spacing;
    }
}

}  // namespace platform
