/*
 * Stores tweens and advances them in passes. _all owns each root tween, while _pending and the
 * running lists hold raw pointers; a pass files the pending tweens by update type, advances the
 * list of its own type, and sweeps the dead once no pass is running. _all shrinks only in that
 * sweep and new tweens join _pending, not a running list, so the loops here can survive callbacks
 * that create or kill tweens. The passes come from a frame loop after Attach, or from direct calls
 * to Update.
 */
#include "engine/tween/TweenManager.h"

#include "engine/loop/FrameLoop.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager(uint32_t randomSeed) : _random(randomSeed) {}

// Detach comes first because the loop's handlers capture this manager. Clearing _manager keeps a
// handle still held by the game from reaching back into it.
TweenManager::~TweenManager() {
    Detach();
    for (TweenPtr& tween : _all) {
        tween->MarkDead();
        tween->_manager = nullptr;
        tween->ReleaseFunctions();
    }
}

void TweenManager::Attach(FrameLoop& loop, int order) {
    // Drops the handlers of an earlier Attach, which would otherwise advance the tweens a second
    // time each frame.
    Detach();
    _loop = &loop;
    _handlers[0] = loop.AddHandler(Phase::Update, order, [this] {
        const Time& time = _loop->GetTime();
        Update(UpdateType::Normal, time.deltaTime, time.unscaledDeltaTime);
    });
    _handlers[1] = loop.AddHandler(Phase::LateUpdate, order, [this] {
        const Time& time = _loop->GetTime();
        Update(UpdateType::Late, time.deltaTime, time.unscaledDeltaTime);
    });
    // A physics-step tween moves by whole steps, whatever the time scale did to the frame.
    _handlers[2] = loop.AddHandler(Phase::FixedStep, order, [this] {
        const Time& time = _loop->GetTime();
        Update(UpdateType::Fixed, time.fixedDeltaTime, time.fixedDeltaTime);
    });
}

void TweenManager::Detach() {
    if (!_loop)
        return;
    for (int& id : _handlers) {
        _loop->RemoveHandler(id);
        id = 0;
    }
    _loop = nullptr;
}

std::shared_ptr<Sequence> TweenManager::CreateSequence() {
    return Register(std::make_shared<Sequence>(TweenKey(), *this));
}

// Files each waiting tween under its current _updateType, whichever pass is running. One that
// stopped being runnable while it waited is dropped, and _inRunList is cleared to match.
void TweenManager::TakePending() {
    for (size_t i = 0; i < _pending.size(); ++i) {
        Tween* t = _pending[i];
        if (!t->Runnable()) {
            t->_inRunList = false;
            continue;
        }
        _running[static_cast<int>(t->_updateType)].push_back(t);
    }
    _pending.clear();
}

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    ++_updating;
    // First, so a swing played by a tween's callback this frame starts moving next frame, like a tween.
    if (type == UpdateType::Normal)
        _swings.Advance(deltaTime);
    TakePending();
    // This reference survives callbacks: new tweens go to _pending, so the vector does not grow
    // during the loop.
    std::vector<Tween*>& list = _running[static_cast<int>(type)];
    size_t kept = 0;
    // Stable compaction: tweens advance in the order they started, so the later of two tweens on one
    // value wins every frame.
    for (size_t i = 0; i < list.size(); ++i) {
        Tween* t = list[i];
        if (t->Runnable() && t->_updateType == type)
            t->Advance(t->_unscaled ? unscaledDeltaTime : deltaTime);
        // Tested again because Advance may have ended, paused or retimed the tween. With A, B, C
        // in the list and B finished, A stays at 0, C moves to 1 and kept ends at 2. A retimed
        // tween keeps _inRunList set, as it is still queued.
        if (!t->Runnable()) {
            t->_inRunList = false;
        } else if (t->_updateType != type) {
            _pending.push_back(t);
        } else {
            list[kept++] = t;
        }
    }
    list.resize(kept);
    if (type == UpdateType::Normal)
        ReapSome();
    --_updating;
    // Only the outermost pass sweeps; an outer loop would still hold raw pointers to what a sweep
    // frees.
    if (_updating == 0 && _dirty)
        Sweep();
}

void TweenManager::Sweep() {
    // Cleared first, so a death noted while the sweep itself runs is kept for the next one.
    _dirty = false;
    auto drop = [](Tween* t) {
        if (t->Runnable())
            return false;
        t->_inRunList = false;
        return true;
    };
    // The raw lists are purged while _all still owns the tweens; in the other order, drop could
    // read freed ones.
    for (auto& list : _running)
        std::erase_if(list, drop);
    std::erase_if(_pending, drop);
    // Handles the game still holds stay valid (dead); the functions go now so captures cannot cycle.
    std::erase_if(_all, [](const TweenPtr& t) {
        // A tween with a parent leaves this list of roots with its functions intact.
        if (t->_parent)
            return true;
        if (!t->_killed)
            return false;
        t->ReleaseFunctions();
        return true;
    });
}

void TweenManager::ReapSome() {
    // Playing tweens check their link every frame; held ones are visited a few at a time.
    constexpr size_t kPerFrame = 32;
    const size_t count = _all.size();
    for (size_t k = 0; k < kPerFrame && k < count; ++k) {
        // A sweep may have shrunk _all since the last visit. With 100 tweens the cursor covers
        // 0-31, 32-63, 64-95, then 96-99 and 0-27, so a full round takes four Normal passes.
        if (_reapCursor >= count)
            _reapCursor = 0;
        Tween* t = _all[_reapCursor++].get();
        if (!t->_killed && !t->_parent && !t->LinksAlive())
            t->Kill();
    }
}

// The bound n is fixed at the start, so a tween that a callback makes on the same target is not
// killed by this call.
int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    // By index: callbacks may make new tweens (appended, never reordered while this runs).
    for (size_t i = 0, n = _all.size(); i < n; ++i) {
        Tween* t = _all[i].get();
        if (t->_target == target && !t->_killed && !t->_parent) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::Pause(const void* target) {
    int count = 0;
    for (size_t i = 0, n = _all.size(); i < n; ++i) {
        Tween* t = _all[i].get();
        if (t->_target == target && t->Runnable()) {
            t->Pause();
            ++count;
        }
    }
    return count;
}

int TweenManager::Play(const void* target) {
    int count = 0;
    for (size_t i = 0, n = _all.size(); i < n; ++i) {
        Tween* t = _all[i].get();
        if (t->_target == target && !t->_killed && !t->_parent && !t->_isPlaying) {
            t->Play();
            count += t->_isPlaying ? 1 : 0;
        }
    }
    return count;
}

int TweenManager::Complete(const void* target) {
    int count = 0;
    for (size_t i = 0, n = _all.size(); i < n; ++i) {
        Tween* t = _all[i].get();
        // Tweens with negative loops have no end to jump to, so they are skipped and not counted.
        if (t->_target == target && !t->_killed && !t->_parent && !t->_isComplete && t->_loops >= 0) {
            t->Complete();
            ++count;
        }
    }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(_all.begin(), _all.end(),
                       [target](const TweenPtr& t) { return t->_target == target && t->Runnable(); });
}

void TweenManager::KillAll(bool complete) {
    for (size_t i = 0, n = _all.size(); i < n; ++i)
        _all[i]->Kill(complete);
    _swings.StopAll();
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_all.begin(), _all.end(),
                                             [](const TweenPtr& t) { return !t->_killed && !t->_parent; }));
}

size_t TweenManager::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(_all.begin(), _all.end(), [](const TweenPtr& t) { return t->Runnable(); }));
}

} // namespace engine
