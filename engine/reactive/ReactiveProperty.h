// engine/reactive/ReactiveProperty: an observable value.
// A new subscriber receives the current value at once; setting a value equal to the stored one notifies
// nobody. Owners keep the `ReactiveProperty` private and hand out `ReadOnlyReactiveProperty`, which can be
// read and subscribed to but not set. Main thread only, any loop phase.
#pragma once

#include "engine/reactive/Subscription.h"

#include <concepts>
#include <functional>
#include <utility>

namespace engine {

template <class T>
class ReadOnlyReactiveProperty {
    static_assert(std::equality_comparable<T>, "an observable value needs == to tell a change");

public:
    using Handler = std::function<void(const T&)>;

    ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
    ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;

    const T& Value() const { return _value; }

    // Calls `handler` with the current value now, then with every change until the handle is disposed.
    // A handler that throws during that first call is logged and stays subscribed.
    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        const std::uint64_t id = _signal->ConnectAndCall(std::move(handler), _value);
        return Subscription(_signal, id);
    }
    int SubscriberCount() const { return _signal->Count(); }

protected:
    ReadOnlyReactiveProperty() : _value(), _signal(new detail::Signal<const T&>()) {}
    explicit ReadOnlyReactiveProperty(T initial)
        : _value(std::move(initial)), _signal(new detail::Signal<const T&>()) {}
    ~ReadOnlyReactiveProperty() {
        _signal->Close();
        _signal->Release();
    }

    // Handlers receive a reference to the stored value: a handler that sets the value again makes the
    // handlers after it see the newest value, never a stale copy.
    void SetValue(T value) {
        if (_value == value)
            return;
        _value = std::move(value);
        _signal->Emit(_value);
    }

private:
    T _value;
    detail::Signal<const T&>* _signal;
};

template <class T>
class ReactiveProperty final : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : ReadOnlyReactiveProperty<T>(std::move(initial)) {}

    // Stores `value` and notifies every subscriber, unless it equals the stored value.
    void Set(T value) { this->SetValue(std::move(value)); }
};

} // namespace engine
