// engine/reactive/Event: a notification with any number of handlers and no stored value.
// `EventStream` is the subscribing side that owners hand out; `Event` adds `Invoke`, which owners keep
// private. Handlers run synchronously inside Invoke, in subscription order; one that throws is logged
// and the others still run. Main thread only, any loop phase.
#pragma once

#include "engine/reactive/Subscription.h"

#include <functional>

namespace engine {

template <class... Args>
class EventStream {
public:
    using Handler = std::function<void(Args...)>;

    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // Connects `handler` for later events only; the handle disconnects it.
    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        return Subscription(_signal, _signal->Connect(std::move(handler)));
    }
    int SubscriberCount() const { return _signal->Count(); }

protected:
    EventStream() : _signal(new detail::Signal<Args...>()) {}
    ~EventStream() {
        _signal->Close();
        _signal->Release();
    }

    void Raise(Args... args) const { _signal->Emit(args...); }

private:
    detail::Signal<Args...>* _signal;
};

template <class... Args>
class Event final : public EventStream<Args...> {
public:
    Event() = default;

    // Calls every connected handler; a handler connected during the call is not called by it.
    void Invoke(Args... args) { this->Raise(args...); }
};

} // namespace engine
