// engine/tween/Sequence: a timeline of tweens, intervals and callbacks played as one tween — with its
// own delay, easing (applied to the whole timeline), loops and control.
// Owns the tweens placed in it (they stop being controllable on their own); does not own their targets.
// A sequence is laid out before it first plays: additions after that are refused.
// Main thread only; made by TweenManager::CreateSequence.
#pragma once

#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    Sequence(TweenKey, TweenManager& manager);

    // ---- layout. A tween's own delay becomes a gap before it; endless loops inside run once.
    // A tween that has already been applied, is dead, or sits in another sequence is refused.

    // After everything placed so far.
    Sequence& Append(TweenPtr tween);
    // At the same time as the tween placed last.
    Sequence& Join(TweenPtr tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    // Callbacks fire each time the playhead passes them while playing, either way; one at 0 fires when
    // play leaves the start. Jumps (Rewind, Goto) fire none.
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);

    size_t ItemCount() const { return _items.size(); }

protected:
    void Startup() override;
    void Apply(float from, float to, bool isUpdate) override;
    void ReleaseFunctions() override;
    bool LinksAlive() const override;

private:
    struct Item {
        float start;
        float end;
        TweenPtr tween; // null for a callback
        Callback callback;
    };

    static double LocalTime(const Item& item, float at);
    bool CanChange(const char* what) const;
    void Extend(float end);

    std::vector<Item> _items;
    float _timeline = 0;  // the sequence's true length
    float _lastStart = 0; // where the last tween was placed, for Join
    bool _startArmed = true;
};

} // namespace engine
