/*
 * Turns a money reward into a floating text drawn by the interface system. The reward type is
 * checked first, so an unsupported one throws even when the interface is already gone.
 */
#include "game/ui/AnnouncerController.h"

#include <stdexcept>
#include <string>

namespace furrow {

UIAnnouncer* AnnouncerController::ShowAnnouncer(RewardType rewardType, engine::Vec3 position,
                                                const std::string& text) {
    if (rewardType != RewardType::Money)
        throw std::invalid_argument("AnnouncerController: no announcer colour for reward type " +
                                    std::to_string(static_cast<int>(rewardType)));
    InGameUISystem* system = _inGameUISystem.Get();
    return system ? system->ShowAnnouncer(position, text, _coinColor) : nullptr;
}

} // namespace furrow
