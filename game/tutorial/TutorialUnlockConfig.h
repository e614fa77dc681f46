// What one tutorial step brings with it: the scene objects it unlocks (kept from that step on) and
// the instruction it shows. Authored on the level's tutorial controller in ascending step order.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/frame/TutorialStep.h"

#include <string>
#include <vector>

namespace furrow {

struct TutorialUnlockConfig {
    TutorialStep Step = TutorialStep::Start;
    std::vector<engine::Handle<engine::SceneObject>> UnlockedObjects;
    // Empty: the step says nothing.
    std::string StepDescription;
    // The message hides itself after its show time; otherwise it stays, dimmed, until the next one.
    bool IsHideNeeded = false;

    static void Describe(engine::ContentFields<TutorialUnlockConfig>& fields) {
        fields.Field("Step", &TutorialUnlockConfig::Step);
        fields.Field("UnlockedObjects", &TutorialUnlockConfig::UnlockedObjects);
        fields.Field("StepDescription", &TutorialUnlockConfig::StepDescription);
        fields.Field("IsHideNeeded", &TutorialUnlockConfig::IsHideNeeded);
    }
};

} // namespace furrow
