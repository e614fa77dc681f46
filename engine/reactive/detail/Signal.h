// Internal: the handler list behind every observable. No compatibility promise.
#pragma once

#include "engine/base/BlockPool.h"
#include "engine/base/Scratch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

// Logs the exception being handled; call only from inside a catch block.
void ReportHandlerFailure() noexcept;

// Reference-counted by its owner, every live Subscription and every running emission, so a handler may
// drop its own subscription, or destroy the observable that calls it, without pulling memory from
// under the loop. Main thread only, hence plain counters.
class SignalCore {
public:
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    void AddRef() { ++_refs; }
    void Release() {
        if (--_refs == 0)
            delete this;
    }
    bool IsClosed() const { return _closed; }
    virtual void Disconnect(std::uint64_t id) = 0;

protected:
    SignalCore() = default;
    virtual ~SignalCore() = default;

    int _refs = 1;
    bool _closed = false;
};

template <class... Args>
class Signal final : public SignalCore {
public:
    using Handler = std::function<void(Args...)>;

    // Handlers added during an emission are not called by it; nested emissions do call them.
    std::uint64_t Connect(Handler handler) {
        const std::uint64_t id = _nextId++;
        _slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler)}));
        ++_live;
        return id;
    }

    // Connects and calls the new handler once with `args`, guarded like an emission.
    template <class... CallArgs>
    std::uint64_t ConnectAndCall(Handler handler, CallArgs&&... args) {
        const std::uint64_t id = Connect(std::move(handler));
        Slot* slot = _slots.back().get();
        AddRef();
        ++_emitting;
        try {
            slot->handler(std::forward<CallArgs>(args)...);
        } catch (...) {
            ReportHandlerFailure();
        }
        EndEmission();
        return id;
    }

    void Disconnect(std::uint64_t id) override {
        if (_closed || id == 0)
            return;
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i]->id != id)
                continue;
            --_live;
            if (_emitting > 0) {
                // The handler may be the one running: keep it until the emission ends.
                _slots[i]->id = 0;
                _hasDead = true;
            } else {
                // Destroy it only after the list is consistent: its captures may hold subscriptions to us.
                std::unique_ptr<Slot> dead = std::move(_slots[i]);
                _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    void Emit(Args... args) {
        if (_slots.empty())
            return;
        AddRef();
        ++_emitting;
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot = _slots[i].get();
            if (slot->id == 0)
                continue;
            try {
                slot->handler(args...);
            } catch (...) {
                ReportHandlerFailure();
            }
        }
        EndEmission();
    }

    // The owner is gone: no handler runs again; subscriptions become inert.
    void Close() {
        _closed = true;
        _live = 0;
        if (_emitting > 0) {
            for (auto& slot : _slots)
                slot->id = 0;
            _hasDead = true;
        } else {
            std::vector<std::unique_ptr<Slot>> dead = std::move(_slots);
            _slots.clear();
        }
    }

    int Count() const { return _live; }

private:
    struct Slot {
        std::uint64_t id; // 0 once disconnected
        Handler handler;

        // Subscriptions come and go with components enabling: slots are recycled blocks.
        static void* operator new(std::size_t size) { return PoolAllocate(size); }
        static void operator delete(void* slot, std::size_t size) noexcept { PoolFree(slot, size); }
    };

    void EndEmission() {
        if (--_emitting == 0 && _hasDead) {
            _hasDead = false;
            // The dead are held in a kept list (a handler dropping its subscription is common).
            ScratchList<std::unique_ptr<Slot>> dead(_spareDead);
            std::size_t kept = 0;
            for (auto& slot : _slots) {
                if (slot->id == 0)
                    dead->push_back(std::move(slot));
                else if (&_slots[kept++] != &slot)
                    _slots[kept - 1] = std::move(slot);
            }
            _slots.resize(kept);
            dead->clear(); // may re-enter Disconnect through captured subscriptions; the list is consistent
                           // now
        }
        Release();
    }

    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<std::unique_ptr<Slot>> _spareDead;
    std::uint64_t _nextId = 1;
    int _emitting = 0;
    int _live = 0;
    bool _hasDead = false;
};

} // namespace engine::detail
