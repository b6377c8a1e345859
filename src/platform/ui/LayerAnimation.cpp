#include "platform/ui/LayerAnimation.h"

#include "platform/foundation/Scheduler.h"

#include <QMap>
#include <cmath>

namespace platform {

namespace {

constexpr char kSetName[] = "platform.layerAnimations";

// The running animations of one target, living as its child.
class AnimationSet : public QObject {
public:
    explicit AnimationSet(QWidget *target) : QObject(target) { setObjectName(QString::fromLatin1(kSetName)); }

    struct Running {
        LayerAnimation animation;
        quint64 generation = 0;
    };

    void add(const LayerAnimation &animation, const QString &key) {
        stop(key, false);
        const quint64 generation = ++lastGeneration_;
        running_.insert(key, {animation, generation});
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
        if (animation.didStop) animation.didStop(finished);
    }

    QStringList keys() const { return running_.keys(); }
    std::optional<LayerAnimation> forKey(const QString &key) const {
        auto found = running_.find(key);
        if (found == running_.end()) return std::nullopt;
        return found->animation;
    }

private:
    QMap<QString, Running> running_;
    quint64 lastGeneration_ = 0;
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
