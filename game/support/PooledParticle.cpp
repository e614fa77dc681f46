/*
 * Prepares an effect's particle systems once at wake-up, then emits from them on request. Awake
 * collects the systems into _particleSystems and Emit walks that list, either emitting at once or
 * starting routines that play the authored bursts. The list holds weak handles, so a system
 * destroyed later is skipped.
 */
#include "game/support/PooledParticle.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"

#include <algorithm>

namespace furrow {

void PooledParticle::Awake() {
    PooledBehaviour::Awake();
    _particleSystems.clear();
    for (engine::ParticleSystem* system : Object().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        engine::ParticleEmitterSettings& settings = system->Settings();
        if (settings.scalingMode != engine::ScalingMode::Hierarchy) {
            // A wrong setting is corrected as well as logged, so the effect still scales with its
            // parents.
            settings.scalingMode = engine::ScalingMode::Hierarchy;
            engine::LogError("[ParticlesManager] protoform:" + Name() +
                             "; particles system: " + system->Name() + ". Must be scaled mode Hierarchy");
        }
        if (settings.simulationSpace != engine::SimulationSpace::World) {
            settings.simulationSpace = engine::SimulationSpace::World;
            engine::LogError("[ParticlesManager] protoform:" + Name() +
                             "; particle system: " + system->Name() + ". Must be in sumulation space World");
        }
        system->Stop();
        _particleSystems.push_back(WeakRef(system));
    }
}

void PooledParticle::Emit(engine::Vec3 targetPosition, int forceCount) {
    // Subtracting the root keeps each system's offset: with the root at (10, 0, 0), a child at
    // (10, 2, 0) and a target of (3, 0, 5), the child emits at (3, 2, 5).
    const engine::Vec3 root = GetTransform().Position();
    for (const auto& handle : _particleSystems) {
        engine::ParticleSystem* system = handle.Get();
        if (!system)
            continue;
        // Every system simulates in world space (checked at creation), so the point needs no conversion.
        const engine::Vec3 point = targetPosition + (system->GetTransform().Position() - root);
        if (forceCount > 0) {
            system->EmitAt(point, forceCount);
            continue;
        }
        const auto& bursts = system->Settings().bursts;
        const size_t count = std::min(bursts.size(), MaxBursts);
        for (size_t i = 0; i < count; ++i) {
            // Copied, because the routine runs on after this loop has ended.
            const engine::ParticleBurst burst = bursts[i];
            engine::Handle<engine::ParticleSystem> target = handle;
            // One routine per burst, so the burst times count from the same moment and do not add
            // up.
            engine::StartRoutine(*this,
                                 [target, point, burst](engine::CancellationToken token) -> engine::Task<> {
                                     co_await engine::Delay(burst.time, token);
                                     // With time 0.5, 3 cycles and interval 0.2, it emits at about
                                     // 0.5, 0.7 and 0.9 seconds.
                                     for (int cycle = 0; cycle < burst.cycles; ++cycle) {
                                         if (engine::ParticleSystem* s = target.Get())
                                             s->EmitAt(point, burst.maxCount);
                                         co_await engine::Delay(burst.interval, token);
                                     }
                                 });
        }
    }
}

} // namespace furrow
