// One particle effect kept as a permanent emitter: every particle system of its object and children,
// checked once (hierarchy scaling, world simulation, never playing by itself), emitting on request at
// any world point — all at once, or by the systems' authored bursts over time. Main thread; bursts wait
// on the frame update in scaled time and stop if the effect object is deactivated.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/support/PooledBehaviour.h"

#include <vector>

namespace furrow {

class PooledParticle : public PooledBehaviour {
public:
    // Bursts past this many per system are not played.
    static constexpr size_t MaxBursts = 10;

    PooledParticle() = default;

    // Emits around `targetPosition` (child systems keep their offset from the effect's root):
    // `forceCount` particles per system at once when positive, else each system's bursts.
    void Emit(engine::Vec3 targetPosition, int forceCount);

    const std::vector<engine::Handle<engine::ParticleSystem>>& ParticleSystems() const {
        return _particleSystems;
    }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::ParticleSystem>> _particleSystems;
};

} // namespace furrow
