/*
 * Runs a job on its own thread, or keeps it until it is waited for, and splits index loops over
 * several threads. A job's closure and failure live in a heap state that both sides reach, with
 * the join as the only synchronisation between them. Exceptions are caught on the thread where
 * they occur and rethrown on the caller's once the threads are joined.
 */
#include "engine/base/Aside.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define ENGINE_ASIDE_THREADS 1
#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#endif

namespace engine {

bool ThreadsAvailable() {
#ifdef ENGINE_ASIDE_THREADS
    return true;
#else
    return false;
#endif
}

// Held by pointer so that its address stays the same when the AsideJob moves while the thread is
// using it.
struct AsideJob::State {
    std::function<void()> work; // emptied by its thread once run; still set, Wait runs it
    std::exception_ptr failure;
#ifdef ENGINE_ASIDE_THREADS
    std::thread thread;
#endif
};

AsideJob::AsideJob() = default;

AsideJob::AsideJob(std::function<void()> work) : _state(std::make_unique<State>()) {
#ifdef ENGINE_ASIDE_THREADS
    State* state = _state.get();
    state->work = std::move(work);
    // When the thread cannot start, `work` stays set and `thread` is not joinable, which is how
    // Wait knows to run it itself.
    try {
        state->thread = std::thread([state] {
            try {
                state->work();
            } catch (...) {
                state->failure = std::current_exception();
            }
            state->work = nullptr;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work waits for Wait, as without threads.
    }
#else
    _state->work = std::move(work);
#endif
}

AsideJob::~AsideJob() {
    try {
        Wait();
    } catch (...) {
    }
}

AsideJob::AsideJob(AsideJob&&) noexcept = default;

// The old job is finished first, because destroying a joinable std::thread ends the program. Its
// exception is dropped, as in the destructor.
AsideJob& AsideJob::operator=(AsideJob&& other) noexcept {
    if (this != &other) {
        try {
            Wait();
        } catch (...) {
        }
        _state = std::move(other._state);
    }
    return *this;
}

void AsideJob::Wait() {
    if (!_state)
        return;
    // Taking the state out first makes the job no longer pending even if this throws, so a second
    // Wait returns at once.
    std::unique_ptr<State> state = std::move(_state);
#ifdef ENGINE_ASIDE_THREADS
    if (state->thread.joinable())
        state->thread.join();
#endif
    if (state->work) {
        try {
            state->work();
        } catch (...) {
            state->failure = std::current_exception();
        }
    }
    if (state->failure)
        std::rethrow_exception(state->failure);
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn, unsigned maxThreads) {
#ifdef ENGINE_ASIDE_THREADS
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The smallest limit wins: 10 items, 4 allowed and 2 cores give 2 threads. A limit of 0, or an
    // unknown core count, counts as 1.
    const std::size_t threads = std::min<std::size_t>({count, std::max(1u, maxThreads), cores});
    if (threads > 1) {
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureLock;
        auto drain = [&] {
            // The atomic increment gives each index to one thread only, and a slow call does not
            // hold up the rest.
            for (std::size_t i = next++; i < count; i = next++) {
                try {
                    fn(i);
                } catch (...) {
                    std::lock_guard<std::mutex> hold(failureLock);
                    if (!failure)
                        failure = std::current_exception();
                    next = count; // the others stop at their next index
                }
            }
        };
        std::vector<std::thread> helpers;
        try {
            for (std::size_t t = 1; t < threads; ++t)
                helpers.emplace_back(drain);
        } catch (const std::system_error&) {
            // Fewer helpers than asked: the caller's thread drains what they leave.
        }
        // The caller takes indices too, which is why helpers are counted from 1. No exception from
        // `fn` escapes here, so the joins below are reached.
        drain();
        for (std::thread& helper : helpers)
            helper.join();
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
#else
    (void)maxThreads;
#endif
    for (std::size_t i = 0; i < count; ++i)
        fn(i);
}

} // namespace engine
