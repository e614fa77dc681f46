// game/ui/AnnouncerController: turns a reward at a world point into a floating text in the reward's
// colour (coins: _coinColor). Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/RewardType.h"
#include "game/ui/InGameUISystem.h"

#include <string>

namespace furrow {

class AnnouncerController : public engine::Component {
public:
    AnnouncerController() = default;

    // The announcer that shows it (null: none free, or no interface). Throws std::invalid_argument for a
    // reward type without a colour.
    UIAnnouncer* ShowAnnouncer(RewardType rewardType, engine::Vec3 position, const std::string& text);

    void SetInGameUISystem(InGameUISystem* system) { _inGameUISystem = WeakRef(system); }

    static void Describe(engine::ContentFields<AnnouncerController>& fields) {
        fields.Field("_inGameUISystem", &AnnouncerController::_inGameUISystem).Required();
        fields.Field("_coinColor", &AnnouncerController::_coinColor);
    }

private:
    engine::Handle<InGameUISystem> _inGameUISystem;
    engine::Rgba _coinColor{1.0f, 0.85f, 0.2f, 1.0f};
};

} // namespace furrow
