// engine/render/ParticleSystem: a particle emitter component over ParticleSimulation. Emits on request
// (Emit/EmitAt, what effect managers do) or continuously while playing; simulates in its Update hook
// and submits its live particles to the RenderWorld. Main thread; emit from any phase.
// The world is injected (Construct) or found through the scene manager. Override hooks: call the base.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class ParticleSystem : public Component, public IRenderable {
public:
    explicit ParticleSystem(ParticleEmitterSettings settings = {}, uint32_t seed = 1)
        : _simulation(settings, seed) {}
    ParticleSystem(const ParticleSystem& other);

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    ParticleEmitterSettings& Settings() { return _simulation.Settings(); }
    const ParticleEmitterSettings& Settings() const { return _simulation.Settings(); }
    ParticleSimulation& Simulation() { return _simulation; }
    const ParticleSimulation& Simulation() const { return _simulation; }

    // Unit-sized look of one particle; defaults to the world's small unlit chunk.
    void SetLook(MeshId mesh, MaterialId material) {
        _mesh = mesh;
        _material = material;
    }

    // At the object's position.
    void Emit(int count);
    void EmitAt(Vec3 position, int count) { _simulation.Emit(position, count); }

    // Continuous emission at `rate` particles per second while playing.
    void SetRateOverTime(float rate) { _rate = rate; }
    float RateOverTime() const { return _rate; }
    void Play() { _playing = true; }
    // Stops continuous emission; particles in flight live out their lives (Clear removes them).
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    void Clear() { _simulation.Clear(); }
    size_t AliveCount() const { return _simulation.AliveCount(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SubmitTo(SubmitContext& context) override;

private:
    RenderWorldRef _world;
    ParticleSimulation _simulation;
    MeshId _mesh;
    MaterialId _material;
    float _rate = 0;
    float _owed = 0;
    bool _playing = false;
};

} // namespace engine
