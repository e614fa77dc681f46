// engine/task/TaskScheduler: resumes waiting tasks at their loop timing, and the awaitables game code
// waits with: NextFrame, Delay (scaled or unscaled game time), WaitUntil / WaitWhile, and component-owned
// routines that stop when their component is disabled or destroyed.
// Attaches to a FrameLoop: physics-step waits resume at the start of each fixed step, frame waits at
// the start of each frame update, before components update. The newest scheduler alive is "current"
// (destroying it makes the previous one current again); awaitables use it. Main thread only.
#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/task/Task.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace detail {
struct WaitAwaiter;
struct RoutineStart;
} // namespace detail

class TaskScheduler {
public:
    explicit TaskScheduler(FrameLoop& loop);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler awaitables use; null when none exists.
    static TaskScheduler* Current();

    FrameLoop& Loop() const { return *_loop; }
    size_t PendingCount() const { return _waiting[0].size() + _waiting[1].size(); }

    // Resumes the waits of one timing; the loop calls these, tests may too.
    void RunTiming(Timing timing);

private:
    friend struct detail::WaitAwaiter;
    void Enqueue(detail::WaitAwaiter* awaiter);
    void CancelAll();

    FrameLoop* _loop;
    std::vector<int> _handlerIds;
    std::vector<detail::WaitAwaiter*> _waiting[2];
    std::vector<detail::WaitAwaiter*> _spare[2]; // the other buffer of each queue, kept for reuse
    bool _shuttingDown = false;
    TaskScheduler* _previous = nullptr;
};

namespace detail {

struct WaitAwaiter {
    enum class Kind { NextFrame, Delay, Until };
    Kind kind = Kind::NextFrame;
    Timing timing = Timing::Update;
    CancellationToken token;
    float remaining = 0;
    bool unscaled = false;
    std::function<bool()> until;
    bool cancelled = false;
    coro::coroutine_handle<> handle;

    bool await_ready();
    void await_suspend(coro::coroutine_handle<> h);
    void await_resume() const {
        if (cancelled)
            throw OperationCanceledException();
    }
};

} // namespace detail

// Resumes at the next occurrence of `timing`.
detail::WaitAwaiter NextFrame(Timing timing = Timing::Update, CancellationToken token = {});
// Resumes once `seconds` of game time have passed, counted in steps of `timing`. Scaled by the time scale
// unless `ignoreTimeScale`. A delay of zero or less still waits for the next occurrence.
detail::WaitAwaiter Delay(float seconds, CancellationToken token = {}, Timing timing = Timing::Update,
                          bool ignoreTimeScale = false);
// Resumes at the first occurrence of `timing` at which `condition` holds (checked at once too).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {},
                              Timing timing = Timing::Update);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {},
                              Timing timing = Timing::Update);

// A token cancelled when either input is (the routines of a component use it).
CancellationToken LinkTokens(const CancellationToken& a, const CancellationToken& b);

// A task started on behalf of a component. Stop() cancels it; so does disabling or destroying the owner.
class Routine {
public:
    Routine() = default;
    void Stop() {
        if (_source)
            _source->Cancel();
    }
    bool IsRunning() const { return _task && !_task->IsCompleted(); }
    explicit operator bool() const { return _source != nullptr; }

private:
    friend struct detail::RoutineStart;
    std::shared_ptr<CancellationSource> _source;
    std::shared_ptr<Task<>> _task;
};

namespace detail {
struct RoutineStart {
    // False when `owner` is not active and enabled; otherwise readies `routine` and its `token`.
    static bool Begin(Component& owner, Routine& routine, CancellationToken& token);
    static void Adopt(Routine& routine, Task<> task);
};
} // namespace detail

// Starts `body(token)` owned by `owner`. When the owner is not active and enabled, nothing starts and the
// returned routine is empty.
Routine StartRoutine(Component& owner, const std::function<Task<>(CancellationToken)>& body);

// The same for the task `start(token)` returns; `start` is called at once and not kept, so the coroutine
// takes what it needs as parameters (its pooled frame keeps them) and starting it allocates nothing once
// the block pool has warmed up.
template <class Start>
Routine StartRoutineWith(Component& owner, Start&& start) {
    Routine routine;
    CancellationToken token;
    if (detail::RoutineStart::Begin(owner, routine, token))
        detail::RoutineStart::Adopt(routine, start(std::move(token)));
    return routine;
}

} // namespace engine
