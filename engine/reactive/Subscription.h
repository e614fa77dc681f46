// engine/reactive/Subscription: the RAII handle of one handler connected to an observable.
// Owns the connection only; the observable owns the handler. Destroying or disposing the handle
// disconnects the handler, before or after the observable itself is gone, even from inside a
// notification. Main thread only, any loop phase.
#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/detail/Signal.h"

#include <cstdint>

namespace engine {

class Subscription final : public IDisposable {
public:
    // An empty handle, already disposed.
    Subscription() = default;
    Subscription(detail::SignalCore* core, std::uint64_t id) : _core(core), _id(id) { _core->AddRef(); }
    ~Subscription() override { Dispose(); }

    Subscription(Subscription&& other) noexcept : _core(other._core), _id(other._id) {
        other._core = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _core = other._core;
            _id = other._id;
            other._core = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Disconnects the handler; a handler running right now finishes its call. Idempotent.
    void Dispose() override {
        if (!_core)
            return;
        detail::SignalCore* core = _core;
        _core = nullptr;
        core->Disconnect(_id);
        core->Release();
    }

    // True while the handler is connected and its observable still exists.
    bool IsActive() const { return _core && !_core->IsClosed(); }

private:
    detail::SignalCore* _core = nullptr;
    std::uint64_t _id = 0;
};

} // namespace engine
