#include "platform/foundation/Leave.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <vector>

namespace platform {

namespace {

struct Watch {
    QPointer<QObject> object;
    QPointer<QObject> context;
    std::function<void()> block;
};

// Main thread only, so no lock.
struct Registry {
    QSet<const QObject *> left;
    QHash<const QObject *, QPointer<QObject>> owners;
    std::vector<Watch> watches;
};

// Never destroyed: an object that goes after the statics still reaches it.
Registry &registry() {
    static auto *r = new Registry;
    return *r;
}

bool onMainThread() {
    const auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Entries go with their object, so a new object at the same address starts clean.
void forgetOnDestroy(QObject *object) {
    QObject::connect(object, &QObject::destroyed, [key = static_cast<const QObject *>(object)] {
        registry().left.remove(key);
        registry().owners.remove(key);
    });
}

const QObject *ownerOf(const QObject *object) {
    const auto found = registry().owners.constFind(object);
    if (found != registry().owners.constEnd() && *found) return *found;
    return object->parent();
}

}  // namespace

void markLeft(QObject *object) {
    if (!object || !onMainThread()) return;
    Registry &r = registry();
    if (r.left.contains(object)) return;
    r.left.insert(object);
    forgetOnDestroy(object);
    // Blocks may watch or mark again: take the due ones out first.
    std::vector<std::function<void()>> due;
    std::erase_if(r.watches, [&due](const Watch &watch) {
        if (!watch.object || !watch.context) return true;
        if (!hasLeft(watch.object)) return false;
        due.push_back(watch.block);
        return true;
    });
    for (const auto &block : due) block();
}

bool hasLeft(const QObject *object) {
    if (!object || !onMainThread()) return false;
    const Registry &r = registry();
    if (r.left.isEmpty()) return false;
    for (const QObject *o = object; o; o = ownerOf(o))
        if (r.left.contains(o)) return true;
    return false;
}

void setBelongsTo(QObject *object, QObject *owner) {
    if (!object || !onMainThread()) return;
    if (!registry().owners.contains(object)) forgetOnDestroy(object);
    registry().owners.insert(object, owner);
}

void onLeave(QObject *object, QObject *context, std::function<void()> block) {
    if (!object || !context || !block || !onMainThread()) return;
    if (hasLeft(object)) {
        block();
        return;
    }
    // Watches of objects or contexts gone since are dropped here too, so short-lived contexts (an
    // animation's frames) do not pile up while no screen leaves.
    std::erase_if(registry().watches, [](const Watch &watch) { return !watch.object || !watch.context; });
    registry().watches.push_back({object, context, std::move(block)});
}

}  // namespace platform
