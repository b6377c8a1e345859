/*
 * Records layout constraints on views through a chained maker, and resolves a view's frame from
 * them in its parent's coordinates. Each constraint fixes one value on one axis, and Axis::resolve
 * combines start, end, length and centre with the view's natural size. make() stamps the view with
 * a growing order number, and add() marks the superview as needing layout. While a Measuring guard
 * is alive, resolvedFrame() ignores a bottom pin to the parent on views that also have a top
 * constraint, and lets a container without a natural height measure its contents.
 */
#include "platform/ui/ConstraintMaker.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// nextOrder gives each make() call a larger number. measuringDepth counts the Measuring guards
// alive at the moment, so guards may nest.
quint64 nextOrder = 1;
// Layout runs on the main thread only.
int measuringDepth = 0;

// The pointer loses its const because Anchor stores a plain QPointer<QWidget>; the anchors built
// here are only read.
Anchors makeAnchors(const QWidget *item, bool safeArea) {
    auto *w = const_cast<QWidget *>(item);
    using A = LayoutAttribute;
    return {{w, A::Left, safeArea},    {w, A::Right, safeArea},  {w, A::Top, safeArea},
            {w, A::Bottom, safeArea},  {w, A::Width, safeArea},  {w, A::Height, safeArea},
            {w, A::CenterX, safeArea}, {w, A::CenterY, safeArea}};
}

// The anchor's item (or its safe area) in the coordinates of `space`.
QRectF itemRect(const Anchor &anchor, const QWidget *space) {
    // A widget measured in its own space starts at the origin. Otherwise both rects are taken
    // relative to the item's window, and their difference gives space coordinates: an item at
    // (30,40) and a space at (10,10) give (20,30).
    const QWidget *item = anchor.item.data();
    QRectF rect;
    if (item == space) {
        rect = QRectF(QPointF(0, 0), frameOf(item).size());
    } else {
        const QWidget *root = item->window();
        rect = rectInAncestor(item, root).translated(-rectInAncestor(space, root).topLeft());
    }
    // The safe area shrinks the rect by the view's safeAreaInsets(); a widget that is not a View
    // ignores the flag.
    if (anchor.safeArea)
        if (auto *view = qobject_cast<const View *>(item)) rect = rect.marginsRemoved(view->safeAreaInsets());
    return rect;
}

double valueOf(const QRectF &rect, LayoutAttribute attribute) {
    switch (attribute) {
        case LayoutAttribute::Left:
            return rect.left();
        case LayoutAttribute::Right:
            return rect.right();
        case LayoutAttribute::Top:
            return rect.top();
        case LayoutAttribute::Bottom:
            return rect.bottom();
        case LayoutAttribute::Width:
            return rect.width();
        case LayoutAttribute::Height:
            return rect.height();
        case LayoutAttribute::CenterX:
            return rect.center().x();
        case LayoutAttribute::CenterY:
            return rect.center().y();
    }
    return 0;
}

// Holds the constraints for one axis, at most one value of each kind. Length comes first from an
// explicit length, then from end minus start, then from the natural length, then from the current
// length; position comes first from start, then from end, then from centre.
struct Axis {
    std::optional<double> start, end, length, centre;

    // Start and length along the axis; naturalLength < 0 means the view has none.
    std::pair<double, double> resolve(double currentStart, double currentLength, double naturalLength) const {
        double size = currentLength;
        if (length)
            size = *length;
        else if (start && end)
            size = *end - *start;
        else if (naturalLength >= 0)
            size = naturalLength;
        // For example, start 10 and end 110 give length 100 at 10. A lone centre of 50 with a
        // natural length of 40 gives start 30. An end before its start gives length 0.
        size = std::max(0.0, size);
        if (start) return {*start, size};
        if (end) return {*end - size, size};
        if (centre) return {*centre - size / 2, size};
        return {currentStart, size};
    }
    // The length is fixed by the constraints alone, without any natural size.
    bool fixesLength() const { return length || (start && end); }
};

}  // namespace

Anchors anchorsOf(const QWidget *item) {
    return makeAnchors(item, false);
}

Anchors safeAreaOf(const QWidget *item) {
    return makeAnchors(item, true);
}

// Existing constraints are kept, so each call adds to them; remake() clears them first.
ConstraintMaker ConstraintMaker::make(View *view) {
    view->constraintOrder_ = nextOrder++;
    return ConstraintMaker(view);
}

ConstraintMaker ConstraintMaker::remake(View *view) {
    view->constraints_.clear();
    return make(view);
}

ConstraintMaker &ConstraintMaker::add(LayoutAttribute attribute, std::optional<Anchor> target,
                                      double multiplier, double constant) {
    // With no view, every call does nothing and still returns the maker, so a chain runs to its
    // end.
    if (!view_) return *this;
    view_->constraints_.push_back({attribute, std::move(target), multiplier, constant});
    // A new constraint changes where the view sits in its superview, so the superview must lay out
    // again.
    if (View *superview = view_->superview()) superview->setNeedsLayout();
    return *this;
}

ConstraintMaker &ConstraintMaker::left(const Anchor &a, double offset) {
    return add(LayoutAttribute::Left, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::right(const Anchor &a, double offset) {
    return add(LayoutAttribute::Right, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::top(const Anchor &a, double offset) {
    return add(LayoutAttribute::Top, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::bottom(const Anchor &a, double offset) {
    return add(LayoutAttribute::Bottom, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::centerX(const Anchor &a, double offset) {
    return add(LayoutAttribute::CenterX, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::centerY(const Anchor &a, double offset) {
    return add(LayoutAttribute::CenterY, a, 1, offset);
}
ConstraintMaker &ConstraintMaker::width(double points) {
    return add(LayoutAttribute::Width, std::nullopt, 1, points);
}
ConstraintMaker &ConstraintMaker::width(const Anchor &a, double multiplier, double offset) {
    return add(LayoutAttribute::Width, a, multiplier, offset);
}
ConstraintMaker &ConstraintMaker::height(double points) {
    return add(LayoutAttribute::Height, std::nullopt, 1, points);
}
ConstraintMaker &ConstraintMaker::height(const Anchor &a, double multiplier, double offset) {
    return add(LayoutAttribute::Height, a, multiplier, offset);
}
ConstraintMaker &ConstraintMaker::size(const QSizeF &size) {
    return width(size.width()).height(size.height());
}

// The bottom and right offsets are negated so that positive insets move inward: a bottom inset of
// 8 puts the bottom 8 above the item's bottom.
ConstraintMaker &ConstraintMaker::edges(const Anchors &item, const QMarginsF &insets) {
    return top(item.top, insets.top())
        .left(item.left, insets.left())
        .bottom(item.bottom, -insets.bottom())
        .right(item.right, -insets.right());
}

ConstraintMaker &ConstraintMaker::center(const Anchors &item, const QPointF &offset) {
    return centerX(item.centerX, offset.x()).centerY(item.centerY, offset.y());
}

// The depth is raised for the guard's lifetime and lowered in its destructor, so resolvedFrame()
// measures only while a guard exists.
ConstraintMaker::Measuring::Measuring() {
    ++measuringDepth;
}

ConstraintMaker::Measuring::~Measuring() {
    --measuringDepth;
}

// This is true only for a bottom pinned straight to the parent's bottom (not its safe area,
// multiplier 1) on a view that also has a top constraint. Skipping it while measuring lets the
// height come from the natural or fitting size instead of stretching to the parent.
bool ConstraintMaker::pinsToBottomEdge(const View &view, const Constraint &constraint) {
    const bool pinned = constraint.attribute == LayoutAttribute::Bottom && constraint.target &&
                        constraint.target->item == view.parentWidget() && !constraint.target->safeArea &&
                        constraint.target->attribute == LayoutAttribute::Bottom && constraint.multiplier == 1;
    if (!pinned) return false;
    const auto &all = view.constraints();
    return std::any_of(all.begin(), all.end(), [](const Constraint &c) { return c.attribute == LayoutAttribute::Top; });
}

QRectF ConstraintMaker::resolvedFrame(const View &view) {
    const QWidget *space = view.parentWidget();
    const QRectF current = view.frame();
    // A view without a parent has no space to resolve in, so it keeps its frame.
    if (!space) return current;
    const bool measuring = measuringDepth > 0;
    Axis horizontal, vertical;
    for (const Constraint &c : view.constraints()) {
        // A target whose widget has been destroyed reads as null through QPointer and is skipped,
        // so the other constraints still apply.
        if (c.target && (!c.target->item || !c.target->item->window())) continue;
        if (measuring && pinsToBottomEdge(view, c)) continue;
        // A width anchored to a 200-wide target with multiplier 0.5 and constant 10 gives 110.
        const double value =
            c.target ? valueOf(itemRect(*c.target, space), c.target->attribute) * c.multiplier + c.constant
                     : c.constant;
        // A later constraint on the same attribute overwrites an earlier one.
        switch (c.attribute) {
            case LayoutAttribute::Left:
                horizontal.start = value;
                break;
            case LayoutAttribute::Right:
                horizontal.end = value;
                break;
            case LayoutAttribute::Width:
                horizontal.length = value;
                break;
            case LayoutAttribute::CenterX:
                horizontal.centre = value;
                break;
            case LayoutAttribute::Top:
                vertical.start = value;
                break;
            case LayoutAttribute::Bottom:
                vertical.end = value;
                break;
            case LayoutAttribute::Height:
                vertical.length = value;
                break;
            case LayoutAttribute::CenterY:
                vertical.centre = value;
                break;
        }
    }
    const QSizeF natural = view.intrinsicContentSize();
    const auto [x, width] = horizontal.resolve(current.x(), current.width(), natural.width());
    // The width is resolved first because both height measurements below depend on it.
    double naturalHeight = natural.height();
    // Text wraps to a fixed width, so its height follows from it.
    if (naturalHeight >= 0 && horizontal.fixesLength() && !vertical.fixesLength())
        naturalHeight = view.sizeThatFits(QSizeF(width, std::numeric_limits<double>::max())).height();
    // A plain container measures the views pinned inside it.
    if (measuring && naturalHeight < 0 && horizontal.fixesLength() && !vertical.fixesLength())
        naturalHeight = const_cast<View &>(view).fittingHeight(width);
    // A negative natural height still means "none" here, so the current height is kept unless the
    // constraints fix one.
    const auto [y, height] = vertical.resolve(current.y(), current.height(), naturalHeight);
    return QRectF(x, y, width, height);
}

}  // namespace platform
