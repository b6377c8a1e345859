#pragma once

#include <atomic>
#include <utility>

// Gives an upload-framework object the count RefCountedPtr needs. The framework releases files and
// jobs on its own thread, so the count changes atomically.
template <typename T>
class RefCountedObject : public T {
public:
    template <typename... Args>
    explicit RefCountedObject(Args &&...args) : T(std::forward<Args>(args)...) {}

    int AddRef() const override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

    int Release() const override {
        const int left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    int RefCount() const { return count_.load(std::memory_order_acquire); }

private:
    mutable std::atomic<int> count_{0};
};
