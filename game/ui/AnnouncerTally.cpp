#include "game/ui/AnnouncerTally.h"

#include "game/ui/AnnouncerController.h"
#include "game/ui/UIAnnouncer.h"

#include <string>

namespace furrow {

void AnnouncerTally::Add(AnnouncerController* controller, RewardType type, engine::Vec3 position,
                         std::int64_t count) {
    if (!controller)
        return;
    // Still ours only while it shows the tally: a hidden announcer goes back to the pool's other users.
    UIAnnouncer* shown = _text.Get();
    const engine::Text* label = shown ? shown->Label() : nullptr;
    if (shown && shown->IsActive() && label && label->GetText() == "+" + std::to_string(_total)) {
        _total += count;
        shown->Prolong("+" + std::to_string(_total));
        return;
    }
    _total = count;
    _text = WeakRef(controller->ShowAnnouncer(type, position, "+" + std::to_string(count)));
}

} // namespace furrow
