#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

namespace platform {

enum class LayoutAttribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };

// One edge, size or centre line of a view, or of its safe area.
struct Anchor {
    QPointer<QWidget> item;
    LayoutAttribute attribute;
    bool safeArea = false;
};

struct Anchors {
    Anchor left, right, top, bottom, width, height, centerX, centerY;
};

Anchors anchorsOf(const QWidget *item);
Anchors safeAreaOf(const QWidget *item);

// attribute = target * multiplier + constant; without a target, attribute = constant.
struct Constraint {
    LayoutAttribute attribute;
    std::optional<Anchor> target;
    double multiplier = 1;
    double constant = 0;
};

}  // namespace platform
