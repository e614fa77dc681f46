// engine/core/Handle: weak references to scene objects and components.
// A handle reads as empty once its target has been destroyed (at the end of the frame that
// destroyed it), so game code can hold references across frames without owning anything.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
} // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<detail::Life> life) : _target(target), _life(std::move(life)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : _target(other.Raw()), _life(other.LifeToken()) {}

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    // Two handles are equal when they name the same target (a destroyed target equals nothing live).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // For conversions and remapping; do not dereference Raw() without checking Get().
    T* Raw() const { return _target; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return _life; }

private:
    T* _target = nullptr;
    std::shared_ptr<detail::Life> _life;
};

// The checked downcast of a handle; empty when the target is gone or of another type.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& from) {
    if (auto* target = dynamic_cast<To*>(from.Get()))
        return Handle<To>(target, from.LifeToken());
    return {};
}

} // namespace engine
