// engine/base/Cancellation: cooperative cancellation shared by tasks, delayed calls and routines.
// A source owns the right to cancel; tokens observe it. Cancellation is observed at the next wait,
// never by interrupting running code. Main thread only.
#pragma once

#include "engine/base/BlockPool.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Thrown out of a wait whose token was cancelled; tasks that end with it count as cancelled, not failed.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "operation was cancelled"; }
};

namespace detail {
struct CancellationState;
struct CancellationCallback {
    std::function<void()> fn;
    std::weak_ptr<void> guard; // when set and expired, the callback is dropped unrun
    bool guarded = false;
    std::weak_ptr<CancellationState> linked; // instead of fn: a linked token's state to cancel
};
// States and their callback lists come from the block pool: play links and drops tokens every frame.
struct CancellationState {
    bool cancelled = false;
    std::vector<CancellationCallback, PoolAllocator<CancellationCallback>> callbacks;

    static std::shared_ptr<CancellationState> Make() {
        return std::allocate_shared<CancellationState>(PoolAllocator<CancellationState>());
    }
    void Add(CancellationCallback callback) {
        // Long-lived sources collect callbacks of short-lived listeners: drop the dead ones first.
        std::erase_if(callbacks,
                      [](const CancellationCallback& c) { return c.guarded && c.guard.expired(); });
        callbacks.push_back(std::move(callback));
    }
    void Cancel() {
        if (cancelled)
            return;
        cancelled = true;
        auto pending = std::move(callbacks);
        callbacks.clear();
        for (auto& c : pending) {
            if (c.guarded && c.guard.expired())
                continue;
            if (c.fn)
                c.fn();
            else if (auto target = c.linked.lock())
                target->Cancel();
        }
    }
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default; // a token that is never cancelled

    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCanceled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceledException();
    }
    static CancellationToken None() { return {}; }

    // Runs `callback` when the token is cancelled (at once if it already is; never for a None token).
    // With a `guard`, the callback is dropped once the guard's owner has died.
    void Register(std::function<void()> callback, std::weak_ptr<void> guard = {},
                  bool guarded = false) const {
        if (!_state)
            return;
        if (_state->cancelled)
            callback();
        else
            _state->Add({std::move(callback), std::move(guard), guarded, {}});
    }

    // A token cancelled as soon as either input is. Holds no reference from the inputs to itself beyond
    // a weak one, so it costs nothing once dropped.
    static CancellationToken Linked(const CancellationToken& a, const CancellationToken& b) {
        auto state = detail::CancellationState::Make();
        a.Link(state);
        b.Link(state);
        return CancellationToken(std::move(state));
    }

private:
    friend class CancellationSource;
    // Cancels `target` with this token (at once if it already is), holding it weakly.
    void Link(const std::shared_ptr<detail::CancellationState>& target) const {
        if (!_state)
            return;
        if (_state->cancelled)
            target->Cancel();
        else
            _state->Add({{}, target, true, target});
    }
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationSource {
public:
    CancellationSource() : _state(detail::CancellationState::Make()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled; }

    // Marks every token cancelled and runs the registered callbacks once, in registration order.
    void Cancel() { _state->Cancel(); }

private:
    std::shared_ptr<detail::CancellationState> _state;
};

} // namespace engine
