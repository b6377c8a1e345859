/*
 * Keeps a mutex-guarded list of observations, each holding a weak observer pointer, a name and a
 * shared block. addObserver appends an entry, and removeObserver erases entries by observer, or by
 * observer and name. post copies the matching blocks out under the lock, then runs them unlocked,
 * skipping observers that are destroyed or have left. postOnMain defers post to the main queue.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"

#include <QMutexLocker>
#include <algorithm>

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Block block) {
    if (!observer || !block) return;
    QMutexLocker lock(&mutex_);
    // Duplicates are kept, so adding the same observer and name twice runs the block twice per
    // post. The shared_ptr lets post hold a block beyond the lock, even if it is removed
    // meanwhile.
    observations_.push_back({observer, name, std::make_shared<Block>(std::move(block))});
}

void NotificationCenter::removeObserver(QObject *observer) {
    QMutexLocker lock(&mutex_);
    // Entries of destroyed observers are swept out as well.
    std::erase_if(observations_,
                  [observer](const Observation &o) { return !o.observer || o.observer == observer; });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name) {
    QMutexLocker lock(&mutex_);
    std::erase_if(observations_, [&](const Observation &o) {
        return !o.observer || (o.observer == observer && o.name == name);
    });
}

void NotificationCenter::post(const QString &name, const QVariant &object) {
    std::vector<std::pair<QPointer<QObject>, std::shared_ptr<Block>>> due;
    {
        QMutexLocker lock(&mutex_);
        // Entries of destroyed observers are pruned on every post.
        std::erase_if(observations_, [](const Observation &o) { return !o.observer; });
        for (const Observation &o : observations_) {
            if (o.name == name) due.emplace_back(o.observer, o.block);
        }
    }
    // Blocks run outside the lock: an observer may add or remove observers, or post again.
    for (const auto &[observer, block] : due) {
        // The check is repeated at run time, because an earlier block may have destroyed this
        // observer or marked its screen left. Off the main thread, hasLeft is always false, so
        // only destruction stops a block there.
        if (observer && !hasLeft(observer)) (*block)(object);
    }
}

void NotificationCenter::postOnMain(const QString &name, const QVariant &object) {
    dispatch::mainQueue([this, name, object] { post(name, object); });
}

}  // namespace platform
