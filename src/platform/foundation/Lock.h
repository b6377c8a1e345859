#pragma once

#include <QString>
#include <mutex>

namespace platform {

// A named, non-recursive lock (BasicLockable: std::lock_guard and std::unique_lock take it).
class Lock {
public:
    explicit Lock(QString name) : name_(std::move(name)) {}
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }
    const QString &name() const { return name_; }

private:
    QString name_;
    std::mutex mutex_;
};

}  // namespace platform
