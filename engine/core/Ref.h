#pragma once
// Weak handles to scene objects and components. A handle to something destroyed reads as none,
// so nothing holds a pointer that can dangle across frames.
#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) ptr_ = std::static_pointer_cast<T>(p->SharedFromThis());
    }
    Ref(std::weak_ptr<T> w) : ptr_(std::move(w)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Weak()) {}

    T* Get() const {
        auto s = ptr_.lock();
        return s ? s.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

// A liveness token: expires when its owner is destroyed.
using LifeToken = std::weak_ptr<const void>;

}  // namespace engine
