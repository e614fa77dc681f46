/*
 * Lays tweens and callbacks out on one timeline and plays them by moving each child to its own
 * local time. The layout calls lead to Insert, InsertCallback or Extend, which record items and
 * grow the length; Startup then sorts the items, and Apply walks them forwards or backwards for
 * every step of the playhead. Layout therefore has to be finished before the first play. Once
 * placed, a child is driven, checked for lost targets and released through its sequence.
 */
#include "engine/tween/Sequence.h"

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
// NaN, infinity and negative times all become 0, so no bad time reaches the timeline or the sort.
float NonNegative(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}
} // namespace

double Sequence::LocalTime(const Item& item, float at) {
    // Past the end means exactly the end: start + length - start need not give length back in floats.
    if (at >= item.end)
        return item.tween->Total();
    if (at <= item.start)
        return 0.0;
    return std::min(static_cast<double>(at - item.start), item.tween->Total());
}

Sequence::Sequence(TweenKey, TweenManager& manager) : Tween(manager, 0) {
    SetEase(Ease::Linear);
}

// A nested sequence must not grow because its parent stored the item's end when it was inserted,
// and a started one because Startup has already sorted the items.
bool Sequence::CanChange(const char* what) const {
    if (_killed) {
        LogError(std::string("tween: ") + what + " on a killed sequence is ignored");
        return false;
    }
    if (StartedUp() || _position > 0) {
        LogError(std::string("tween: ") + what + " on a sequence that has already played is ignored");
        return false;
    }
    if (_parent) {
        LogError(std::string("tween: ") + what + " on a sequence nested in another is ignored");
        return false;
    }
    return true;
}

void Sequence::Extend(float end) {
    _timeline = std::max(_timeline, end);
    SetDuration(_timeline);
}

Sequence& Sequence::Append(TweenPtr tween) {
    return Insert(_timeline, std::move(tween));
}

// Uses the place before the last tween's delay: after a tween placed at 2 with delay 0.5, the
// joined one goes to 2. Intervals and callbacks do not move this mark.
Sequence& Sequence::Join(TweenPtr tween) {
    return Insert(_lastStart, std::move(tween));
}

Sequence& Sequence::Insert(float time, TweenPtr tween) {
    if (!CanChange("adding a tween"))
        return *this;
    const char* refusal = nullptr;
    if (!tween)
        refusal = "no tween";
    else if (tween->_killed)
        refusal = "the tween is dead";
    else if (tween->_parent)
        refusal = "the tween already sits in a sequence";
    else if (tween->_manager != Manager())
        refusal = "the tween belongs to another manager";
    else if (tween->_startupDone || tween->_position > 0)
        refusal = "the tween has already played";
    else
        for (const Tween* t = this; t; t = t->_parent)
            if (t == tween.get())
                refusal = "a sequence cannot contain itself";
    if (refusal) {
        LogError(std::string("tween: Sequence refused a tween: ") + refusal);
        return *this;
    }
    // Must come before Total() is read below, since an endless tween has no finite end to place on
    // the timeline.
    if (tween->_loops < 0) {
        LogWarning("tween: endless loops inside a sequence run once");
        tween->_loops = 1;
    }

    const float at = NonNegative(time);
    // With time 2, delay 0.5 and a total of 3, the item covers 2.5 to 5.5.
    const float start = at + tween->_delay;
    const float end = start + static_cast<float>(tween->Total());
    tween->_parent = this;
    tween->_isPlaying = false;
    // The delay now lives in the item's start, so it is marked as spent; otherwise it would count
    // twice.
    tween->_delayComplete = true;
    tween->_elapsedDelay = tween->_delay;
    _items.push_back({start, end, std::move(tween), nullptr});
    _lastStart = at;
    Extend(end);
    // The manager stops updating the tween on its own.
    if (Manager())
        Manager()->NoteDead();
    return *this;
}

// Adds no item, only length, so the next Append starts later and a trailing interval still takes
// time.
Sequence& Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval"))
        Extend(_timeline + NonNegative(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    return InsertCallback(_timeline, std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    if (!CanChange("adding a callback") || !callback)
        return *this;
    const float at = NonNegative(time);
    _items.push_back({at, at, nullptr, std::move(callback)});
    Extend(at);
    return *this;
}

void Sequence::Startup() {
    // Later in time wins where tweens overlap on one value; equal starts keep the order they were added.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
}

void Sequence::Apply(float from, float to, bool isUpdate) {
    if (!HasPlainLinearEase()) {
        // An ease that overshoots would leave the timeline, so a progress of 1.1 over a span of 4
        // is held at 4. An ease can also fall back while time advances, which takes the backward
        // branch below.
        from = std::clamp(Progress(from) * Span(), 0.0f, Span());
        to = std::clamp(Progress(to) * Span(), 0.0f, Span());
    }
    // Children and callbacks may run code that changes or kills this sequence, so the version is
    // compared after each one, before the list is touched again.
    const uint32_t version = RootVersion();
    if (to >= from) {
        const bool leavingStart = isUpdate && from == 0 && to > 0;
        for (Item& item : _items) {
            if (item.tween) {
                // A tween that ends inside the step is still moved, which puts it exactly on its
                // last value.
                if (item.start > to || item.end < from)
                    continue;
                item.tween->MoveTo(LocalTime(item, to), isUpdate);
            } else {
                // The start of the step is excluded and its end included, so steps 0.9 to 1.0 to
                // 1.1 fire a callback at 1.0 once. One at 0 can never pass this test, hence
                // atStart.
                const bool passed = item.start > from && item.start <= to;
                const bool atStart = item.start == 0 && leavingStart && _startArmed;
                if (!isUpdate || !(passed || atStart))
                    continue;
                item.callback();
            }
            if (Interrupted(version))
                return;
        }
        if (leavingStart)
            _startArmed = false;
    } else {
        // Reverse order lets the earlier of two tweens on one value write last, undoing the
        // forward order.
        for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
            Item& item = *it;
            if (item.tween) {
                if (item.start > from || item.end < to)
                    continue;
                item.tween->MoveTo(LocalTime(item, to), isUpdate);
            } else {
                if (!isUpdate || item.start < to || item.start >= from)
                    continue;
                item.callback();
            }
            if (Interrupted(version))
                return;
        }
    }
    // A jump back to the start re-arms the start callbacks; a backwards play arriving there has fired them.
    if (!isUpdate && to == 0)
        _startArmed = true;
}

// One lost target in any child, at any depth, counts for the whole sequence.
bool Sequence::LinksAlive() const {
    if (!Tween::LinksAlive())
        return false;
    for (const Item& item : _items)
        if (item.tween && !item.tween->LinksAlive())
            return false;
    return true;
}

void Sequence::ReleaseFunctions() {
    Tween::ReleaseFunctions();
    for (Item& item : _items) {
        if (!item.tween)
            continue;
        // Handles held elsewhere can outlive this list, so each child is marked dead and cut off
        // from the manager before it is dropped.
        item.tween->MarkDead();
        item.tween->_manager = nullptr;
        item.tween->ReleaseFunctions();
    }
    _items.clear();
}

} // namespace engine
