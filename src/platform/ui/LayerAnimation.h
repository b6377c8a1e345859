#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>

namespace platform {

// A keyed animation of one property of a view or layer ("transform.scale", "path",
// "backgroundColor"), timed on the scheduler. The property itself keeps its value: the animation is
// what is drawn while it runs, and it is gone from the keys once it ends. A view's "transform.scale"
// and "backgroundColor" (QColor values, blended channel by channel with alpha) and a shape layer's
// "path" are drawn frame by frame, straight between key frames (a path blends with one of the same
// shape); other key paths run their time and tell how they ended.
struct LayerAnimation {
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    QString keyPath;
    // Key frames spread evenly over the duration; empty: from fromValue (else what is drawn when it
    // starts) to toValue (else the property's own value).
    QVariantList values;
    QVariant fromValue;
    QVariant toValue;
    double duration = 0.25;
    bool autoreverses = false;
    double repeatCount = 1;
    // Told once: finished is true when it ran to its end, false when it was removed or replaced.
    std::function<void(bool finished)> didStop;

    // Seconds from the start to the end, infinite for a forever animation.
    double totalDuration() const;
};

// Adds under the key, replacing (and stopping) an animation already there.
void addAnimation(QWidget *target, const LayerAnimation &animation, const QString &key);
void removeAnimation(QWidget *target, const QString &key);
void removeAllAnimations(QWidget *target);
QStringList animationKeys(const QWidget *target);
std::optional<LayerAnimation> animationForKey(const QWidget *target, const QString &key);

}  // namespace platform
