/*
 * Places a picker and a bar at the bottom of a dimmed view through constraint offsets, and
 * animates those offsets to slide them in and out. Sliding in registers the panel as a transient
 * overlay of its screen, and dismissing that overlay hides the panel. Hiding closes the overlay,
 * slides both views down, then shifts the whole view one height down. showPanel undoes that shift
 * before sliding in again.
 */
#include "uikit/PickerPanel.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Overlay.h"
#include "uikit/UIView+XXKit.h"

#include <QMouseEvent>

using platform::ConstraintMaker;

PickerPanel::PickerPanel(const QRectF &frame, QWidget *parent) : platform::View(frame, parent) {
    // Black at 40% opacity dims whatever lies behind the panel.
    setBackgroundColor(QColor(0, 0, 0, qRound(0.4 * 255)));
}

void PickerPanel::setupPanel(platform::View *picker) {
    picker_ = picker;
    picker_->setBackgroundColor(Qt::white);
    addSubview(picker_);
    bar_ = new platform::View(this);
    bar_->setBackgroundColor(Qt::white);
    // A half-point separator along the bottom edge of the 40-point bar.
    bar_->addSubview(initLineViewWithFrame(QRectF(0, 39.5, frame().width(), 0.5)));
    // Placed out of sight and laid out at once, so the slide starts from there: the picker sits
    // 261 points below its place (216 + 45) and the bar 256 points below (216 + 40).
    place(261, 256);
    layoutIfNeeded();
    slideIn();
}

// A picker of the screen that holds it: it goes down, choosing nothing, before anything comes over that
// screen.
void PickerPanel::slideIn() {
    platform::overlay::open(this, platform::overlay::screenOf(this), platform::overlay::Kind::Transient,
                            [this] { hidePanel(); });
    slide(0, 0);
}

// Offsets stand for the slide: each view moves down from its place by its own amount.
void PickerPanel::place(double pickerOffset, double barOffset) {
    ConstraintMaker::remake(picker_)
        .left(anchors().left)
        .right(anchors().right)
        .bottom(anchors().bottom, pickerOffset)
        .height(kPickerHeight);
    ConstraintMaker::remake(bar_)
        .left(anchors().left)
        .right(anchors().right)
        .bottom(anchors().bottom, barOffset - kPickerHeight)
        .height(kBarHeight);
}

void PickerPanel::slide(double pickerOffset, double barOffset, std::function<void()> done) {
    platform::animate(
        this, kSlideDuration,
        [&] {
            place(pickerOffset, barOffset);
            layoutIfNeeded();
        },
        [done = std::move(done)](bool) {
            if (done) done();
        });
}

void PickerPanel::showPanel() {
    if (moved_) {
        moved_ = false;
        // Undoes the one-height shift made after hiding, and only once however many times show is
        // called.
        setFrame(frame().translated(0, -frame().height()));
    }
    slideIn();
}

void PickerPanel::hidePanel(std::function<void()> hidden) {
    platform::overlay::closed(this);
    // The animation drops its completion when the panel goes first.
    slide(kPickerHeight, kPickerHeight + 45, [this, hidden = std::move(hidden)] {
        // The moved_ guard keeps repeated hides from shifting the view more than once.
        if (!moved_) {
            moved_ = true;
            setFrame(frame().translated(0, frame().height()));
        }
        if (hidden) hidden();
    });
}

void PickerPanel::mousePressEvent(QMouseEvent *event) {
    // The picker and the bar are children, so childAt finds nothing only over the dimmed area. A
    // left press above the bar goes to dimmedAreaTouched; a press on the bar reaches the base
    // class.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        event->accept();
        dimmedAreaTouched();
        return;
    }
    platform::View::mousePressEvent(event);
}
