#include "platform/ui/LayerAnimation.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/FrameAnimation.h"
#include "platform/ui/ShapeLayer.h"

#include <QMap>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char kSetName[] = "platform.layerAnimations";
const QString kScale = QStringLiteral("transform.scale");
const QString kPath = QStringLiteral("path");
const QString kBackground = QStringLiteral("backgroundColor");

// An invalid colour is clear.
QColor rgba(const QColor &color) {
    return color.isValid() ? color.toRgb() : QColor(Qt::transparent);
}

// The key paths whose animations are drawn: a view's scale and background colour, and a shape
// layer's path. Others only run their time and tell how they ended.
QVariant modelValue(QWidget *target, const QString &keyPath) {
    if (auto *view = qobject_cast<View *>(target)) {
        if (keyPath == kScale) return view->scale();
        if (keyPath == kBackground) return rgba(view->backgroundColor());
    }
    if (auto *shape = qobject_cast<ShapeLayer *>(target); shape && keyPath == kPath)
        return QVariant::fromValue(shape->path());
    return {};
}

QVariant drawnValue(QWidget *target, const QString &keyPath) {
    if (auto *view = qobject_cast<View *>(target)) {
        if (keyPath == kScale) return view->presentationScale();
        if (keyPath == kBackground) return rgba(view->presentationBackgroundColor());
    }
    if (auto *shape = qobject_cast<ShapeLayer *>(target); shape && keyPath == kPath)
        return QVariant::fromValue(shape->presentationPath());
    return {};
}

// Draws `value` for the key path; an invalid value draws the property's own value again. A drawn
// scale takes over from an animate() of the same view, as a newer animation does.
void draw(QWidget *target, const QString &keyPath, const QVariant &value) {
    if (auto *view = qobject_cast<View *>(target); view && keyPath == kScale) {
        const double alpha = value.isValid() ? view->presentationAlpha() : view->alpha();
        view->setPresentation(alpha, value.isValid() ? value.toDouble() : view->scale(),
                              view->beginAnimation());
    } else if (view && keyPath == kBackground) {
        view->setPresentationBackgroundColor(value.isValid() ? std::optional(value.value<QColor>())
                                                             : std::nullopt);
    } else if (auto *shape = qobject_cast<ShapeLayer *>(target); shape && keyPath == kPath) {
        shape->setPresentationValue(kPath, value);
    }
}

QPainterPath between(const QPainterPath &from, const QPainterPath &to, double f) {
    // Paths of different shapes cannot be blended: the old one holds to the end.
    if (from.elementCount() != to.elementCount()) return f < 1 ? from : to;
    QPainterPath path = from;
    for (int i = 0; i < from.elementCount(); ++i) {
        const QPainterPath::Element a = from.elementAt(i), b = to.elementAt(i);
        if (a.type != b.type) return f < 1 ? from : to;
        path.setElementPositionAt(i, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
    }
    return path;
}

// Channel by channel, alpha included.
QColor between(const QColor &from, const QColor &to, double f) {
    const QColor a = rgba(from), b = rgba(to);
    auto mix = [f](float x, float y) { return float(std::clamp(x + (y - x) * f, 0.0, 1.0)); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

QVariant between(const QVariant &from, const QVariant &to, double f) {
    if (from.canConvert<QPainterPath>() && to.canConvert<QPainterPath>())
        return QVariant::fromValue(between(from.value<QPainterPath>(), to.value<QPainterPath>(), f));
    if (from.metaType() == QMetaType::fromType<QColor>() && to.metaType() == QMetaType::fromType<QColor>())
        return between(from.value<QColor>(), to.value<QColor>(), f);
    bool fromNumber = false, toNumber = false;
    const double a = from.toDouble(&fromNumber), b = to.toDouble(&toNumber);
    if (fromNumber && toNumber) return a + (b - a) * f;
    return f < 1 ? from : to;
}

// The running animations of one target, living as its child.
class AnimationSet : public QObject {
public:
    explicit AnimationSet(QWidget *target) : QObject(target) { setObjectName(QString::fromLatin1(kSetName)); }

    struct Running {
        LayerAnimation animation;
        quint64 generation = 0;
        TimePoint start = 0;
        // What was drawn when it was added: the start of an animation without a from value.
        QVariant drawnAtStart;
    };

    void add(const LayerAnimation &animation, const QString &key) {
        QWidget *target = parentWidget();
        const QVariant drawn = drawnValue(target, animation.keyPath);
        stop(key, false);
        const quint64 generation = ++lastGeneration_;
        running_.insert(key, {animation, generation, Clock::now(), drawn});
        drawFrame();
        const double total = animation.totalDuration();
        if (!std::isfinite(total)) return;
        dispatch::after(std::max(0.0, total), this, [this, key, generation] {
            auto found = running_.find(key);
            if (found == running_.end() || found->generation != generation) return;
            stop(key, true);
        });
    }

    void stop(const QString &key, bool finished) {
        auto found = running_.find(key);
        if (found == running_.end()) return;
        const LayerAnimation animation = found->animation;
        running_.erase(found);
        // The property's own value shows again, unless another animation of it still runs.
        draw(parentWidget(), animation.keyPath, QVariant());
        drawFrame();
        if (animation.didStop) animation.didStop(finished);
    }

    QStringList keys() const { return running_.keys(); }
    std::optional<LayerAnimation> forKey(const QString &key) const {
        auto found = running_.find(key);
        if (found == running_.end()) return std::nullopt;
        return found->animation;
    }

private:
    QWidget *parentWidget() const { return static_cast<QWidget *>(parent()); }

    // Draws every running animation that has something to draw; the frames stop when none has.
    void drawFrame() {
        const TimePoint now = Clock::now();
        bool drawing = false;
        for (const Running &run : std::as_const(running_)) {
            if (!modelValue(parentWidget(), run.animation.keyPath).isValid()) continue;
            draw(parentWidget(), run.animation.keyPath, valueAt(run, now - run.start));
            drawing = true;
        }
        if (drawing && !frames_)
            frames_ = Timer::repeating(FrameAnimation::kFrameInterval, this, [this] { drawFrame(); });
        if (!drawing && frames_) {
            frames_->invalidate();
            frames_ = nullptr;
        }
    }

    // The animation's value `elapsed` seconds after its start: key frames spread evenly, or from its
    // from value (else what was drawn) to its to value (else the property's own), straight between.
    QVariant valueAt(const Running &run, double elapsed) const {
        const LayerAnimation &a = run.animation;
        double f = 1;
        if (elapsed >= a.totalDuration()) {
            f = a.autoreverses ? 0 : 1;
        } else if (a.duration > 0) {
            f = std::fmod(elapsed, a.autoreverses ? 2 * a.duration : a.duration) / a.duration;
            if (f > 1) f = 2 - f;
        }
        if (!a.values.isEmpty()) {
            const double at = f * double(a.values.size() - 1);
            const qsizetype i = std::min(qsizetype(at), a.values.size() - 1);
            if (i + 1 >= a.values.size()) return a.values.last();
            return between(a.values[i], a.values[i + 1], at - double(i));
        }
        const QVariant from = a.fromValue.isValid() ? a.fromValue : run.drawnAtStart;
        const QVariant to = a.toValue.isValid() ? a.toValue : modelValue(parentWidget(), a.keyPath);
        return between(from, to, f);
    }

    QMap<QString, Running> running_;
    quint64 lastGeneration_ = 0;
    QPointer<Timer> frames_;
};

AnimationSet *setOf(const QWidget *target, bool make) {
    if (!target) return nullptr;
    auto *set = target->findChild<AnimationSet *>(QString::fromLatin1(kSetName), Qt::FindDirectChildrenOnly);
    if (!set && make) set = new AnimationSet(const_cast<QWidget *>(target));
    return set;
}

}  // namespace

double LayerAnimation::totalDuration() const {
    if (std::isinf(repeatCount)) return kForever;
    return duration * (autoreverses ? 2 : 1) * std::max(1.0, repeatCount);
}

void addAnimation(QWidget *target, const LayerAnimation &animation, const QString &key) {
    if (AnimationSet *set = setOf(target, true)) set->add(animation, key);
}

void removeAnimation(QWidget *target, const QString &key) {
    if (AnimationSet *set = setOf(target, false)) set->stop(key, false);
}

void removeAllAnimations(QWidget *target) {
    if (AnimationSet *set = setOf(target, false))
        for (const QString &key : set->keys()) set->stop(key, false);
}

QStringList animationKeys(const QWidget *target) {
    const AnimationSet *set = setOf(target, false);
    return set ? set->keys() : QStringList();
}

std::optional<LayerAnimation> animationForKey(const QWidget *target, const QString &key) {
    const AnimationSet *set = setOf(target, false);
    return set ? set->forKey(key) : std::nullopt;
}

}  // namespace platform
