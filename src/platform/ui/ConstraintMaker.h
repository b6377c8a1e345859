#pragma once

#include "platform/ui/View.h"

#include <QMarginsF>
#include <QSizeF>

namespace platform {

// Places a view in its superview from anchors of its superview, its siblings or their safe areas:
//
//     ConstraintMaker::make(title).top(header->anchors().bottom, 10).left(view->anchors().left,
//     15).height(20);
//
// Offsets add to the anchor (a right edge 15 points inside is offset -15). Of two constraints on
// the same attribute the later wins. A size left open comes from the view's natural size (labels
// measure their text, wrapped to the width when it is fixed), else stays as it is. Siblings are
// placed in the order their constraints were made, so a view may hang on one constrained before it.
class ConstraintMaker {
public:
    static ConstraintMaker make(View *view);
    // Drops the view's earlier constraints first.
    static ConstraintMaker remake(View *view);

    ConstraintMaker &left(const Anchor &anchor, double offset = 0);
    ConstraintMaker &right(const Anchor &anchor, double offset = 0);
    ConstraintMaker &top(const Anchor &anchor, double offset = 0);
    ConstraintMaker &bottom(const Anchor &anchor, double offset = 0);
    ConstraintMaker &centerX(const Anchor &anchor, double offset = 0);
    ConstraintMaker &centerY(const Anchor &anchor, double offset = 0);
    ConstraintMaker &width(double points);
    ConstraintMaker &width(const Anchor &anchor, double multiplier = 1, double offset = 0);
    ConstraintMaker &height(double points);
    ConstraintMaker &height(const Anchor &anchor, double multiplier = 1, double offset = 0);
    ConstraintMaker &size(const QSizeF &size);
    // All four edges at the given insets inside the item (or its safe area with safeAreaOf()).
    ConstraintMaker &edges(const Anchors &item, const QMarginsF &insets = {});
    ConstraintMaker &center(const Anchors &item, const QPointF &offset = {});

    // The frame the view's constraints give it in its superview now.
    static QRectF resolvedFrame(const View &view);

    // While one lives, a view hung from its superview's top and pinned to its bottom edge takes its
    // natural height instead of stretching, so the superview learns the height it needs
    // (View::fittingHeight).
    class Measuring {
    public:
        Measuring();
        ~Measuring();
        Measuring(const Measuring &) = delete;
        Measuring &operator=(const Measuring &) = delete;
    };
    // The view is placed from its superview's top and pinned to its bottom edge by `constraint`.
    static bool pinsToBottomEdge(const View &view, const Constraint &constraint);

private:
    explicit ConstraintMaker(View *view) : view_(view) {}
    ConstraintMaker &add(LayoutAttribute attribute, std::optional<Anchor> target, double multiplier,
                         double constant);

    QPointer<View> view_;
};

}  // namespace platform
