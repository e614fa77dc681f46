// game/ui/AnnouncerTally: one source's "+N" floating texts that add up while the last one still shows
// (one text counting up, +16 +32 +48, instead of a pile of texts on top of each other). Each source that
// pays out in quick runs (the reward warehouse, the merchant's sales) keeps one. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "game/frame/RewardType.h"

#include <cstdint>

namespace furrow {

class AnnouncerController;
class UIAnnouncer;

class AnnouncerTally {
public:
    // Adds `count` to the text still showing this tally, or shows "+count" at `position` on a new one.
    void Add(AnnouncerController* controller, RewardType type, engine::Vec3 position, std::int64_t count);

private:
    engine::Handle<UIAnnouncer> _text; // the last "+N" shown
    std::int64_t _total = 0;           // what it shows
};

} // namespace furrow
