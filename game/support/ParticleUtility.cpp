/*
 * Reduces an effect's particle systems to the largest upper bound among their start lifetimes; the
 * object overload gathers the systems, inactive ones included, and hands them to the list
 * overload.
 */
#include "game/support/ParticleUtility.h"

#include "engine/core/Inject.h"

#include <algorithm>
#include <stdexcept>

namespace furrow {

float ParticleUtility::CalculateMaxLifetime(const engine::SceneObject& object) {
    return CalculateMaxLifetime(object.GetComponentsInChildren<engine::ParticleSystem>(true));
}

float ParticleUtility::CalculateMaxLifetime(const std::vector<engine::ParticleSystem*>& systems) {
    if (systems.empty())
        throw std::invalid_argument(engine::DemangledName(typeid(ParticleUtility)) +
                                    " CalculateMaxLifetime: particle systems is null or empty");
    float longest = 0;
    bool any = false;
    for (const engine::ParticleSystem* system : systems) {
        if (!system)
            continue;
        // The first non-null system sets the value outright, so the starting 0 never competes with
        // it. A list of nothing but null entries gives 0.
        longest = any ? std::max(longest, GetMaxLifetime(*system)) : GetMaxLifetime(*system);
        any = true;
    }
    return longest;
}

} // namespace furrow
