// engine/loop: the frame loop. Owns time (scaled, unscaled, fixed step, time scale) and the order
// of the phases of one frame: fixed steps (0..n), frame update, late update, end of frame.
// Knows nothing of scenes: the scene runtime, tasks, physics and tweens attach phase handlers.
// Main thread only; Tick must not be called from inside a phase handler.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The two loop timings game code can wait for.
enum class Timing { Update = 0, FixedUpdate = 1 };

enum class Phase { FixedStep = 0, Update = 1, LateUpdate = 2, EndOfFrame = 3 };

struct Time {
    float deltaTime = 0;          // scaled; equals fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0;  // this frame, before time scale
    float fixedDeltaTime = 0.02f; // the physics step length
    float timeScale = 1;
    double time = 0;          // scaled seconds since start (fixed-step time inside a fixed step)
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;     // scaled seconds of completed fixed steps
    int64_t frameCount = 0;   // frames completed
    bool inFixedStep = false; // true while the fixed phase runs

    // The step length for a timing: the fixed step on the physics timing, else this frame's delta.
    float StepFor(Timing timing) const { return timing == Timing::FixedUpdate ? fixedDeltaTime : deltaTime; }
};

class FrameLoop {
public:
    using Handler = std::function<void()>;

    FrameLoop();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }

    // Handlers of a phase run in ascending order; equal orders run in the order added.
    // Returns an id for RemoveHandler. Handlers may not add or remove handlers while running.
    int AddHandler(Phase phase, int order, Handler handler);
    void RemoveHandler(int id);

    // Deterministic mode: every frame lasts exactly `delta` real seconds, whatever Tick is given.
    void SetFixedFrameDelta(std::optional<float> delta) { _fixedFrameDelta = delta; }
    std::optional<float> FixedFrameDelta() const { return _fixedFrameDelta; }

    // A long frame (a hitch, a debugger pause) counts as at most this many seconds.
    void SetMaximumDeltaTime(float seconds) { _maximumDelta = seconds; }

    // Runs one frame that lasted `realDelta` seconds.
    void Tick(float realDelta);

    // ---- a failure the game cannot play on after (engine/base/FatalError.h)
    // Keeps the first error; game hooks stop running and the loop's owner ends the run.
    void Halt(std::string error);
    bool Halted() const { return !_haltError.empty(); }
    const std::string& HaltError() const { return _haltError; }

private:
    struct Entry {
        int id;
        int order;
        Phase phase;
        Handler handler;
    };
    void Run(Phase phase);

    Time _time;
    std::vector<Entry> _entries;
    int _nextId = 1;
    float _accumulator = 0;
    float _maximumDelta = 1.0f / 3.0f;
    std::optional<float> _fixedFrameDelta;
    std::string _haltError;
};

} // namespace engine
