#pragma once

#include <utility>

// What an object must offer to be held by RefCountedPtr. The count lives in the object itself, so
// a pointer can be rebuilt from a raw pointer on any thread without losing track of it.
class RefCountInterface {
public:
    virtual int AddRef() const = 0;
    // Destroys the object when the last reference goes.
    virtual int Release() const = 0;

protected:
    virtual ~RefCountInterface() = default;
};

// An intrusive reference-counting pointer: copies add a reference, destruction releases one.
template <typename T>
class RefCountedPtr {
public:
    RefCountedPtr() = default;
    RefCountedPtr(T *object) : object_(object) {  // NOLINT: adopting a raw pointer is the point
        if (object_) object_->AddRef();
    }
    RefCountedPtr(const RefCountedPtr &other) : RefCountedPtr(other.object_) {}
    template <typename U>
    RefCountedPtr(const RefCountedPtr<U> &other) : RefCountedPtr(other.get()) {}
    RefCountedPtr(RefCountedPtr &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefCountedPtr() {
        if (object_) object_->Release();
    }

    RefCountedPtr &operator=(RefCountedPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T *get() const { return object_; }
    T *operator->() const { return object_; }
    T &operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T *object_ = nullptr;
};
