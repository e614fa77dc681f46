// engine/base/Aside: work that runs beside the main thread while it waits on something slow (the
// window and its GL context opening), and loops split over a few threads. Where the platform has no
// threads (the browser build) the work runs on the caller's thread when it is waited for, so callers
// write one path. The work must not touch what the caller uses until Wait returns.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// False in a build without threads: aside work then runs inside Wait.
bool ThreadsAvailable();

class AsideJob {
public:
    AsideJob();
    // Starts `work` on a thread of its own (or keeps it for Wait).
    explicit AsideJob(std::function<void()> work);
    // Waits for the work; what it threw is dropped here (call Wait to hear of it).
    ~AsideJob();
    AsideJob(AsideJob&&) noexcept;
    AsideJob& operator=(AsideJob&&) noexcept;

    // Blocks until the work has finished, then rethrows what it threw, once. Nothing to wait for: returns.
    void Wait();
    bool Pending() const { return _state != nullptr; }

private:
    struct State;
    std::unique_ptr<State> _state;
};

// fn(i) for every i in [0, count), on up to `maxThreads` threads counting the caller's; in index order
// on the caller's thread without threads. Rethrows the first exception a call threw, after all stopped.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn, unsigned maxThreads = 4);

} // namespace engine
