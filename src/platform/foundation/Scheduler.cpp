/*
 * Supplies the process-wide scheduler and the dispatch helpers built on it. Scheduler::current()
 * returns the installed scheduler, or else a Qt-timer one, and dispatch::after(),
 * SerialQueue::after() and Timer all schedule through it, so an installed VirtualClock drives
 * every one of them. after() files each task id under its context in a shared multi-hash, which
 * lets cancelPreviousPerformRequests() cancel the whole group at once. main() and global() hand
 * blocks to Qt queued calls and to the global thread pool, wrapped by handedOver(). SerialQueue
 * runs its blocks in order on one worker thread, started lazily.
 */
#include "platform/foundation/Scheduler.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/TsanHandOff.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Qt timers on the main thread; schedule() from another thread hops to the main thread first.
class QtScheduler : public Scheduler {
public:
    // Epoch milliseconds divided by 1000 give fractional seconds: 1500 ms becomes 1.5.
    TimePoint now() const override { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }

    TaskId schedule(double delaySeconds, std::function<void()> task) override {
        const TaskId id = nextId_.fetch_add(1);
        // A zero or negative delay becomes 0 ms, and any other delay rounds to the nearest
        // millisecond: 0.0014 s gives 1.9, which truncates to 1 ms, while 0.0016 s gives 2.1,
        // which truncates to 2 ms.
        const int ms = delaySeconds <= 0 ? 0 : int(delaySeconds * 1000.0 + 0.5);
        QObject *app = QCoreApplication::instance();
        // With no application object there is no event loop to fire a timer, so nothing is
        // scheduled and 0 is returned, an id the counter, which starts at 1, never hands out.
        if (!app) return 0;
        // With a functor and no connection type, invokeMethod runs at once when already on the
        // application's thread and is queued otherwise, so the timer is always made on the main
        // thread.
        QMetaObject::invokeMethod(app, handedOver([this, id, ms, task = std::move(task)]() mutable {
            auto *timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            {
                QMutexLocker lock(&mutex_);
                // A cancel() that arrives before this queued block runs finds no timer and leaves
                // the id in cancelled_; the timer is then dropped before it starts, so the task
                // never runs.
                if (cancelled_.remove(id)) {
                    timer->deleteLater();
                    return;
                }
                timers_.insert(id, timer);
            }
            // The timer is the connection's context, so once the timer is deleted nothing can call
            // this slot.
            QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, task = std::move(task)] {
                {
                    QMutexLocker lock(&mutex_);
                    // Unregistered before the task runs, so a later cancel() of this id no longer
                    // reaches a timer that is being deleted.
                    timers_.remove(id);
                }
                // deleteLater, because the timer is still emitting timeout at this point.
                timer->deleteLater();
                task();
            });
            timer->start(ms);
        }));
        return id;
    }

    void cancel(TaskId id) override {
        QMutexLocker lock(&mutex_);
        if (QTimer *timer = timers_.take(id)) {
            // A QTimer is stopped on its own thread, so a cancel() from another thread posts the
            // stop and delete to the timer's thread.
            if (QThread::currentThread() == timer->thread()) {
                timer->stop();
                timer->deleteLater();
            } else {
                QMetaObject::invokeMethod(timer, [timer] {
                    timer->stop();
                    timer->deleteLater();
                });
            }
        } else {
            // The timer is not made yet, so the id is remembered here for the queued block in
            // schedule() to drop.
            cancelled_.insert(id, true);
        }
    }

private:
    std::atomic<TaskId> nextId_{1};
    QMutex mutex_;
    QHash<TaskId, QTimer *> timers_;
    QHash<TaskId, bool> cancelled_;
};

QtScheduler &qtScheduler() {
    static QtScheduler scheduler;
    return scheduler;
}

// Null selects the Qt scheduler; the value is atomic so that any thread may read it through
// current().
std::atomic<Scheduler *> installed{nullptr};

// The delayed calls of dispatch::after() still waiting, by the object they serve.
struct DelayedGroups {
    QMutex mutex;
    QMultiHash<const QObject *, Scheduler::TaskId> calls;
};

DelayedGroups &delayedGroups() {
    static DelayedGroups groups;
    return groups;
}

}  // namespace

Scheduler &Scheduler::current() {
    Scheduler *s = installed.load();
    return s ? *s : qtScheduler();
}

void Scheduler::install(Scheduler *scheduler) {
    installed.store(scheduler);
}

QDateTime Clock::currentDateTime() {
    // Seconds become rounded milliseconds: 1.2345 s gives 1234.5 + 0.5, which truncates to 1235
    // ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::now() * 1000.0 + 0.5));
}

namespace dispatch {

void after(double seconds, QObject *context, std::function<void()> block) {
    // guard turns null once context is destroyed; the raw context serves only as the hash key and
    // is never dereferenced.
    QPointer<QObject> guard(context);
    // The task is built before schedule() returns its id, so the id goes into this shared cell
    // afterwards and the task reads it when it runs.
    auto id = std::make_shared<std::atomic<Scheduler::TaskId>>(0);
    const Scheduler::TaskId scheduled =
        Scheduler::current().schedule(seconds, [guard, context, id, block = std::move(block)] {
            {
                DelayedGroups &groups = delayedGroups();
                QMutexLocker lock(&groups.mutex);
                // Only this call's entry is removed, so other pending calls for the same context
                // stay cancellable.
                groups.calls.remove(context, id->load());
            }
            if (guard && !hasLeft(guard)) block();
        });
    id->store(scheduled);
    DelayedGroups &groups = delayedGroups();
    QMutexLocker lock(&groups.mutex);
    groups.calls.insert(context, scheduled);
}

void cancelPreviousPerformRequests(QObject *context) {
    QList<Scheduler::TaskId> ids;
    {
        DelayedGroups &groups = delayedGroups();
        QMutexLocker lock(&groups.mutex);
        // The ids are taken out under the lock and cancelled after it is released, so this lock
        // and the scheduler's own lock are never held together.
        ids = groups.calls.values(context);
        groups.calls.remove(context);
    }
    for (const Scheduler::TaskId id : ids) Scheduler::current().cancel(id);
}

void main(QObject *context, std::function<void()> block) {
    QObject *target = context ? context : QCoreApplication::instance();
    if (!target) return;
    // A queued connection defers the block to the next turn of the event loop, even when this is
    // called on the main thread.
    QMetaObject::invokeMethod(
        target,
        handedOver([target = QPointer(target), block = std::move(block)] {
            if (!hasLeft(target)) block();
        }),
        Qt::QueuedConnection);
}

void mainQueue(std::function<void()> block) {
    main(nullptr, std::move(block));
}

void global(std::function<void()> block) {
    QThreadPool::globalInstance()->start(handedOver(std::move(block)));
}

bool isMainThread() {
    auto *app = QCoreApplication::instance();
    // This returns false before the application object exists.
    return app && QThread::currentThread() == app->thread();
}

struct SerialQueue::Impl {
    QString label;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> blocks;
    bool running = false;
    bool stopping = false;
    std::thread worker;

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !blocks.empty(); });
            // Reached only once stopping is set and nothing is left, so every block queued before
            // destruction still runs.
            if (blocks.empty()) return;
            auto block = std::move(blocks.front());
            blocks.pop_front();
            running = true;
            // The lock is released while a block runs, so async() from other threads, or from the
            // block itself, does not wait on it; running keeps drain() waiting meanwhile.
            lock.unlock();
            block();
            lock.lock();
            running = false;
            // Wakes drain() once the queue is empty and the last block has finished.
            if (blocks.empty()) idle.notify_all();
        }
    }

    // The thread starts with the first block: a queue made at start-up costs no thread before it is used.
    void push(std::function<void()> block) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            blocks.push_back(std::move(block));
            // The thread is started under the lock, so two first pushes cannot both start a
            // worker.
            if (!worker.joinable()) worker = std::thread([this] { loop(); });
        }
        wake.notify_one();
    }
};

SerialQueue::SerialQueue(const QString &label) : d(std::make_shared<Impl>()) {
    d->label = label;
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(d->mutex);
        // Set under the lock so the worker's wait predicate sees it; the join that follows waits
        // for the blocks still queued.
        d->stopping = true;
    }
    d->wake.notify_all();
    if (d->worker.joinable()) d->worker.join();
}

void SerialQueue::async(std::function<void()> block) {
    d->push(std::move(block));
}

void SerialQueue::after(double seconds, std::function<void()> block) {
    // The weak pointer keeps the delayed task from holding the queue alive: if the queue is gone,
    // lock() fails and the block is dropped.
    std::weak_ptr<Impl> weak = d;
    Scheduler::current().schedule(seconds, [weak, block = std::move(block)]() mutable {
        if (auto impl = weak.lock()) impl->push(std::move(block));
    });
}

void SerialQueue::drain() {
    std::unique_lock lock(d->mutex);
    d->idle.wait(lock, [this] { return d->blocks.empty() && !d->running; });
}

QString SerialQueue::label() const {
    return d->label;
}

}  // namespace dispatch

QPointer<Timer> Timer::repeating(double interval, QObject *context, std::function<void()> tick) {
    // The context is the QObject parent and owns the timer; the returned QPointer turns null once
    // the timer is deleted.
    return new Timer(interval, context, std::move(tick));
}

Timer::Timer(double interval, QObject *context, std::function<void()> tick)
    : QObject(context), interval_(interval), tick_(std::move(tick)) {
    arm();
}

void Timer::arm() {
    // Lets a pending tick tell that the timer has been deleted.
    QPointer<Timer> self(this);
    pending_ = Scheduler::current().schedule(interval_, [self] {
        if (!self || !self->valid_) return;
        // Re-armed before the tick runs, so pending_ already holds the next id and an invalidate()
        // from inside the tick cancels it.
        self->arm();
        // A timer of a screen that has left keeps quiet until it is released with it.
        if (hasLeft(self)) return;
        // A tick may invalidate its own timer, which drops tick_: run a copy.
        const std::function<void()> tick = self->tick_;
        tick();
    });
}

void Timer::invalidate() {
    // A second call does nothing; deleteLater lets invalidate() be called from inside a tick.
    if (!valid_) return;
    valid_ = false;
    Scheduler::current().cancel(pending_);
    tick_ = nullptr;
    deleteLater();
}

}  // namespace platform
