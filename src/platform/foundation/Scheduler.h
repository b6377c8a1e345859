#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {

// Seconds since 1970, fractional: the one time scale of the application.
using TimePoint = double;

// The main thread's time. The application runs on Qt timers; tests install a VirtualClock and
// advance it, so that a 60 s count-down runs in microseconds.
class Scheduler {
public:
    using TaskId = quint64;
    virtual ~Scheduler() = default;

    virtual TimePoint now() const = 0;
    // Runs task on the main thread once delay seconds have passed. Safe to call from any thread.
    virtual TaskId schedule(double delaySeconds, std::function<void()> task) = 0;
    virtual void cancel(TaskId id) = 0;

    static Scheduler &current();
    // Replaces the scheduler (tests); nullptr restores the Qt-timer scheduler.
    static void install(Scheduler *scheduler);
};

struct Clock {
    static TimePoint now() { return Scheduler::current().now(); }
    static QDateTime currentDateTime();
};

namespace dispatch {

// Runs block on the main thread after `seconds`, only while context lives and has not left (Leave.h).
void after(double seconds, QObject *context, std::function<void()> block);
// Drops every call that after() still holds for context: the group of delayed calls aimed at one
// object. Calls aimed at other objects (a HUD's own hide timer among them) stay. Main thread.
void cancelPreviousPerformRequests(QObject *context);
// Runs block on the main thread at the next turn of the event loop, only while context lives and has
// not left.
void main(QObject *context, std::function<void()> block);
// Runs block on the main thread at the next turn of the event loop (no owner: process-wide singletons).
void mainQueue(std::function<void()> block);
// Runs block on a pool thread.
void global(std::function<void()> block);
bool isMainThread();

// A private queue that runs its blocks one after another on a thread of its own.
class SerialQueue {
public:
    explicit SerialQueue(const QString &label);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void async(std::function<void()> block);
    // Runs block on this queue once `seconds` of scheduler time have passed.
    void after(double seconds, std::function<void()> block);
    // Blocks until every block queued so far has run (tests and shutdown).
    void drain();
    QString label() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

}  // namespace dispatch

// A repeating timer bound to its context's life, silent once the context has left; invalidate() stops
// it for good.
class Timer : public QObject {
    Q_OBJECT
public:
    static QPointer<Timer> repeating(double interval, QObject *context, std::function<void()> tick);
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }

private:
    Timer(double interval, QObject *context, std::function<void()> tick);
    void arm();

    double interval_;
    std::function<void()> tick_;
    Scheduler::TaskId pending_ = 0;
    bool valid_ = true;
};

}  // namespace platform
