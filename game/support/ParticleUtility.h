// How long a particle effect lives: the longest start lifetime among its systems (delays and system
// durations not added), so callers can hide or free the effect afterwards. Main thread.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace furrow {

struct ParticleUtility {
    // Over the systems of `object` and its children (inactive ones too).
    static float CalculateMaxLifetime(const engine::SceneObject& object);
    // Throws std::invalid_argument for an empty list.
    static float CalculateMaxLifetime(const std::vector<engine::ParticleSystem*>& systems);
    // The upper bound of the system's start lifetime.
    static float GetMaxLifetime(const engine::ParticleSystem& system) {
        return system.Settings().startLifetime.max;
    }
};

} // namespace furrow
