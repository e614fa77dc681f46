#include "engine/task/TaskScheduler.h"

#include "engine/base/FatalError.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"

#include <stdexcept>

namespace engine {

namespace {
TaskScheduler* g_current = nullptr; // main thread only
}

namespace detail {

void ReportDetachedFailure(std::exception_ptr error) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        // Cancellation is how tasks are stopped; it is not a failure.
    } catch (const FatalError& e) {
        LogError(std::string("task failed: ") + e.what());
        if (TaskScheduler* scheduler = TaskScheduler::Current())
            scheduler->Loop().Halt(std::string("task failed: ") + e.what());
    } catch (const std::exception& e) {
        LogError(std::string("task failed: ") + e.what());
    } catch (...) {
        LogError("task failed: unknown exception");
    }
}

bool WaitAwaiter::await_ready() {
    if (token.IsCancellationRequested()) {
        cancelled = true;
        return true;
    }
    return false;
}

void WaitAwaiter::await_suspend(coro::coroutine_handle<> h) {
    handle = h;
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler)
        throw std::logic_error("a task waited with no TaskScheduler alive");
    scheduler->Enqueue(this);
}

} // namespace detail

TaskScheduler::TaskScheduler(FrameLoop& loop) : _loop(&loop) {
    _previous = g_current;
    g_current = this;
    // Before components (order 0) so a resumed wait sees the same frame's state they do.
    _handlerIds.push_back(
        loop.AddHandler(Phase::FixedStep, -100, [this] { RunTiming(Timing::FixedUpdate); }));
    _handlerIds.push_back(loop.AddHandler(Phase::Update, -100, [this] { RunTiming(Timing::Update); }));
}

TaskScheduler::~TaskScheduler() {
    CancelAll();
    for (int id : _handlerIds)
        _loop->RemoveHandler(id);
    if (g_current == this)
        g_current = _previous;
}

TaskScheduler* TaskScheduler::Current() {
    return g_current;
}

void TaskScheduler::Enqueue(detail::WaitAwaiter* awaiter) {
    if (_shuttingDown) {
        // A task that waits again while being cancelled at shutdown: end it too.
        awaiter->cancelled = true;
    }
    _waiting[static_cast<int>(awaiter->timing)].push_back(awaiter);
}

void TaskScheduler::RunTiming(Timing timing) {
    auto& queue = _waiting[static_cast<int>(timing)];
    if (queue.empty())
        return;
    const Time& time = _loop->GetTime();
    const float step = timing == Timing::FixedUpdate ? time.fixedDeltaTime : time.deltaTime;
    const float unscaledStep = timing == Timing::FixedUpdate
                                   ? (time.timeScale > 0 ? time.fixedDeltaTime / time.timeScale : 0.0f)
                                   : time.unscaledDeltaTime;
    // Waits made while resuming go into the fresh queue (the spare buffer, so nothing is allocated
    // once both have grown) and resume at the next occurrence.
    std::vector<detail::WaitAwaiter*>& spare = _spare[static_cast<int>(timing)];
    std::vector<detail::WaitAwaiter*> current;
    current.swap(queue);
    queue.swap(spare);
    queue.clear();
    size_t kept = 0;
    for (size_t i = 0; i < current.size(); ++i) {
        detail::WaitAwaiter* w = current[i];
        bool ready = w->cancelled;
        if (!ready && w->token.IsCancellationRequested()) {
            w->cancelled = true;
            ready = true;
        }
        if (!ready) {
            switch (w->kind) {
            case detail::WaitAwaiter::Kind::NextFrame:
                ready = true;
                break;
            case detail::WaitAwaiter::Kind::Delay:
                w->remaining -= w->unscaled ? unscaledStep : step;
                // A hair of float error must not cost a whole extra frame.
                ready = w->remaining <= 1e-5f;
                break;
            case detail::WaitAwaiter::Kind::Until:
                try {
                    ready = w->until();
                } catch (const std::exception& e) {
                    LogError(std::string("task wait condition failed: ") + e.what());
                    w->cancelled = true;
                    ready = true;
                }
                break;
            }
        }
        if (ready)
            w->handle.resume(); // failures are kept by the task's promise, never thrown here
        else
            current[kept++] = w;
    }
    current.resize(kept);
    // Keep the waits that are not ready ahead of the ones made during this pass.
    current.insert(current.end(), queue.begin(), queue.end());
    queue.swap(current);
    current.clear();
    spare.swap(current);
}

void TaskScheduler::CancelAll() {
    _shuttingDown = true;
    // Resuming a cancelled wait unwinds its task; a task may wait again while unwinding, so repeat.
    for (int round = 0; round < 64 && PendingCount() > 0; ++round) {
        for (auto& queue : _waiting) {
            std::vector<detail::WaitAwaiter*> current;
            current.swap(queue);
            for (auto* w : current) {
                w->cancelled = true;
                w->handle.resume();
            }
        }
    }
    if (PendingCount() > 0)
        LogError("task scheduler: tasks kept waiting after shutdown");
}

detail::WaitAwaiter NextFrame(Timing timing, CancellationToken token) {
    detail::WaitAwaiter w;
    w.kind = detail::WaitAwaiter::Kind::NextFrame;
    w.timing = timing;
    w.token = std::move(token);
    return w;
}

detail::WaitAwaiter Delay(float seconds, CancellationToken token, Timing timing, bool ignoreTimeScale) {
    detail::WaitAwaiter w;
    w.kind = detail::WaitAwaiter::Kind::Delay;
    w.timing = timing;
    w.token = std::move(token);
    w.remaining = seconds;
    w.unscaled = ignoreTimeScale;
    return w;
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token, Timing timing) {
    detail::WaitAwaiter w;
    w.kind = detail::WaitAwaiter::Kind::Until;
    w.timing = timing;
    w.token = std::move(token);
    w.until = std::move(condition);
    return w;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token, Timing timing) {
    return WaitUntil([c = std::move(condition)] { return !c(); }, std::move(token), timing);
}

CancellationToken LinkTokens(const CancellationToken& a, const CancellationToken& b) {
    return CancellationToken::Linked(a, b);
}

namespace {
// The body is a parameter so it lives in this frame: a lambda's captures outlive its call.
Task<> RunOwned(std::function<Task<>(CancellationToken)> body, CancellationToken token) {
    co_await body(token);
}
} // namespace

namespace detail {

bool RoutineStart::Begin(Component& owner, Routine& routine, CancellationToken& token) {
    if (!owner.IsActiveAndEnabled())
        return false;
    routine._source = std::allocate_shared<CancellationSource>(PoolAllocator<CancellationSource>());
    token = LinkTokens(owner.LifetimeToken(), routine._source->Token());
    return true;
}

void RoutineStart::Adopt(Routine& routine, Task<> task) {
    routine._task = std::allocate_shared<Task<>>(PoolAllocator<Task<>>(), std::move(task));
}

} // namespace detail

Routine StartRoutine(Component& owner, const std::function<Task<>(CancellationToken)>& body) {
    return StartRoutineWith(owner,
                            [&body](CancellationToken token) { return RunOwned(body, std::move(token)); });
}

} // namespace engine
