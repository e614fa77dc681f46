// game/ui/CameraStates: the camera rig's states the game asks for, as the trigger ids CameraController
// sets (each the animator hash of the state's name, so a trigger is named after the state it enters).
#pragma once

#include "engine/anim/AnimatorController.h"

#include <array>
#include <string_view>

namespace furrow {

struct CameraStates {
    static constexpr std::string_view IdleTractorName = "Idle_Tractor";
    static constexpr std::string_view IdleCharacterName = "Idle_Character";
    static constexpr std::string_view FarmBaseName = "FarmBase";
    static constexpr std::string_view UpgradeName = "Upgrade";
    static constexpr std::string_view ClientsName = "Clients";
    static constexpr std::string_view ShowObjectName = "ShowObject";

    static constexpr int IdleTractorCamera = engine::AnimatorHash(IdleTractorName);
    static constexpr int IdleCharacterCamera = engine::AnimatorHash(IdleCharacterName);
    static constexpr int FarmBaseCamera = engine::AnimatorHash(FarmBaseName);
    static constexpr int UpgradeCamera = engine::AnimatorHash(UpgradeName);
    static constexpr int ClientsCamera = engine::AnimatorHash(ClientsName);
    static constexpr int ShowObjectCamera = engine::AnimatorHash(ShowObjectName);

    // Every state some caller triggers or resets: a rig must have them all.
    static constexpr std::array<std::string_view, 6> Names{
        IdleTractorName, IdleCharacterName, FarmBaseName, UpgradeName, ClientsName, ShowObjectName};
};

} // namespace furrow
