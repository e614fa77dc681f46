// engine/task/Task: frame-bound cooperative tasks on C++20 coroutines.
// A Task starts running at once when called and runs until its first wait; the TaskScheduler resumes
// waits at a named loop timing (frame update or physics step). Dropping a Task (or Forget()) lets it
// run on; a dropped task that fails is logged, one that is cancelled ends quietly.
// Cancellation is cooperative: a cancelled token is observed at the task's next wait, which throws
// OperationCanceledException inside the task. No threads; main thread only.
#pragma once

#include "engine/base/BlockPool.h"
#include "engine/base/Cancellation.h"
#include "engine/task/Coroutine.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

void ReportDetachedFailure(std::exception_ptr error);

struct PromiseBase {
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;
    bool observed = false; // someone read the result or failure

    // Frames come from the block pool: fades and delayed calls start tasks every frame of play.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { PoolFree(frame, size); }

    coro::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> self) noexcept {
            PromiseBase& p = self.promise();
            if (p.continuation)
                return p.continuation;
            if (p.detached) {
                ReportDetachedFailure(p.error);
                self.destroy();
            }
            return coro::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

} // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    bool IsCompleted() const { return !_h || _h.done(); }
    bool IsFaulted() const { return _h && _h.done() && _h.promise().error && !IsCanceled(); }
    bool IsCanceled() const {
        if (!_h || !_h.done() || !_h.promise().error)
            return false;
        try {
            std::rethrow_exception(_h.promise().error);
        } catch (const OperationCanceledException&) {
            return true;
        } catch (...) {
        }
        return false;
    }
    // The result of a completed task; rethrows its failure.
    decltype(auto) Result() const {
        _h.promise().observed = true;
        if (_h.promise().error)
            std::rethrow_exception(_h.promise().error);
        if constexpr (!std::is_void_v<T>)
            return *_h.promise().value;
    }

    // Lets the task run on unowned; a failure is logged when it ends.
    void Forget() { Release(); }

    // co_await support
    bool await_ready() const noexcept { return !_h || _h.done(); }
    void await_suspend(coro::coroutine_handle<> awaiting) noexcept { _h.promise().continuation = awaiting; }
    decltype(auto) await_resume() {
        if (!_h)
            throw std::logic_error("awaited an empty task");
        return Result();
    }

private:
    void Release() {
        if (!_h)
            return;
        if (_h.done()) {
            if (_h.promise().error && !_h.promise().observed)
                detail::ReportDetachedFailure(_h.promise().error);
            _h.destroy();
        } else {
            _h.promise().detached = true;
        }
        _h = {};
    }
    Handle _h;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(coro::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(coro::coroutine_handle<Promise<void>>::from_promise(*this));
}
} // namespace detail

// A task that has already completed (for code paths that return a Task without waiting).
inline Task<> CompletedTask() {
    co_return;
}

} // namespace engine
