/*
 * Advances the clock one frame at a time and calls handlers phase by phase. Tick banks scaled time
 * in an accumulator, spends it in whole fixed steps, then runs the three per-frame phases once
 * each. Handlers share one sorted vector, which Run filters by phase.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

namespace engine {

FrameLoop::FrameLoop() = default;

int FrameLoop::AddHandler(Phase phase, int order, Handler handler) {
    int id = _nextId++;
    Entry entry{id, order, phase, std::move(handler)};
    // upper_bound lands after equal entries, which keeps ties in the order added.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry, [](const Entry& a, const Entry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _entries.insert(at, std::move(entry));
    return id;
}

void FrameLoop::RemoveHandler(int id) {
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

void FrameLoop::Run(Phase phase) {
    for (Entry& entry : _entries)
        if (entry.phase == phase)
            entry.handler();
}

void FrameLoop::Tick(float realDelta) {
    float unscaled = _fixedFrameDelta ? *_fixedFrameDelta : realDelta;
    // The clamp also binds a fixed frame delta, and a negative delta becomes zero.
    unscaled = std::clamp(unscaled, 0.0f, _maximumDelta);
    float scaled = unscaled * _time.timeScale;

    _time.unscaledDeltaTime = unscaled;
    _time.unscaledTime += unscaled;

    // Fixed steps catch up with scaled time; the cap keeps a slow machine out of a spiral.
    _accumulator += scaled;
    // With the defaults, 0.333 / 0.02 truncates to 16, plus 1 gives 17 steps.
    const int maxSteps = std::max(1, static_cast<int>(_maximumDelta / _time.fixedDeltaTime) + 1);
    int steps = 0;
    double frameStartTime = _time.time;
    while (_accumulator >= _time.fixedDeltaTime && steps < maxSteps) {
        _accumulator -= _time.fixedDeltaTime;
        ++steps;
        _time.inFixedStep = true;
        _time.deltaTime = _time.fixedDeltaTime;
        _time.time = _time.fixedTime;
        Run(Phase::FixedStep);
        _time.fixedTime += _time.fixedDeltaTime;
        _time.inFixedStep = false;
    }
    // At the cap, backlog beyond one step is dropped, so fixedTime falls behind time for good.
    if (steps == maxSteps)
        _accumulator = std::min(_accumulator, _time.fixedDeltaTime);

    _time.deltaTime = scaled;
    // Fixed steps overwrote time, so it is rebuilt from the saved frame start.
    _time.time = frameStartTime + scaled;
    Run(Phase::Update);
    Run(Phase::LateUpdate);
    Run(Phase::EndOfFrame);
    ++_time.frameCount;
}

void FrameLoop::Halt(std::string error) {
    // Halted tests for a non-empty string, so an empty error needs substitute text.
    if (_haltError.empty())
        _haltError = error.empty() ? "halted" : std::move(error);
}

} // namespace engine
