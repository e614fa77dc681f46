// Movement tuning of the player's bodies, one record per body type.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/CharacterControllerType.h"

#include <vector>

namespace furrow {

// Rates are per second and used as t = rate × step, clamped to 0..1.
class CharacterConfig {
public:
    CharacterConfig() = default;
    explicit CharacterConfig(CharacterControllerType type) : _type(type) {}

    CharacterControllerType Type() const { return _type; }

    float Acceleration = 0;            // how fast the speed eases toward the top speed
    float PushMaxDistanceDelta = 0;    // per-second decay of a push
    float RotationSpeed = 0;           // the yaw rate, and how fast the current yaw rate eases toward it
    float MaxWheelRotationSpeed = 0;   // Machine: wheel spin, degrees per second at full stick
    float WheelAngleRotationSpeed = 0; // Machine: how fast the steering wheels turn toward the heading

    // Run-time tuning; nothing in the game calls them.
    void SetAcceleration(float value) { Acceleration = value; }
    void SetPushMaxDistanceDelta(float value) { PushMaxDistanceDelta = value; }
    void SetRotationSpeed(float value) { RotationSpeed = value; }
    void SetWheelAngleRotationSpeed(float value) { WheelAngleRotationSpeed = value; }

    static void Describe(engine::ContentFields<CharacterConfig>& fields);

private:
    CharacterControllerType _type = CharacterControllerType::Person;
};

class CharacterSettings {
public:
    CharacterSettings() = default;
    explicit CharacterSettings(std::vector<CharacterConfig> configs) : MachineConfigs(std::move(configs)) {}

    // The first record of `type`, or null.
    const CharacterConfig* GetMachineConfig(CharacterControllerType type) const;

    std::vector<CharacterConfig> MachineConfigs;

    static void Describe(engine::ContentFields<CharacterSettings>& fields);
};

} // namespace furrow
