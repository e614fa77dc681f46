/*
 * Drives a particle simulation from component hooks. Update turns the emission rate into whole
 * particles and then advances the simulation, and SubmitTo hands the live ones to the draw list
 * while the component is registered with its world.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"

#include <cmath>

namespace engine {

// Only the settings go into the new simulation, so a copy starts without particles and with the
// default seed.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), IRenderable(other), _world(other._world), _simulation(other._simulation.Settings()),
      _mesh(other._mesh), _material(other._material), _rate(other._rate), _playing(other._playing) {}

void ParticleSystem::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void ParticleSystem::OnEnable() {
    if (_world)
        _world->Register(*this);
}

void ParticleSystem::OnDisable() {
    if (_world)
        _world->Unregister(*this);
    // A disabled effect shows nothing when it comes back.
    _simulation.Clear();
    _owed = 0;
}

void ParticleSystem::Emit(int count) {
    EmitAt(Object().GetTransform().Position(), count);
}

void ParticleSystem::Update() {
    const float dt = GetTime().deltaTime;
    if (_playing && _rate > 0) {
        // Fractions carry over between frames: 10 per second over 0.25 s owes 2.5, emits 2 and
        // keeps 0.5.
        _owed += _rate * dt;
        int whole = static_cast<int>(std::floor(_owed));
        if (whole > 0) {
            Emit(whole);
            _owed -= static_cast<float>(whole);
        }
    }
    _simulation.Update(dt);
}

void ParticleSystem::SubmitTo(SubmitContext& context) {
    if (!_simulation.AliveCount())
        return;
    // An unset mesh or material falls back to the world's, each independently.
    MeshId mesh = _mesh ? _mesh : _world->ParticleMesh();
    MaterialId material = _material ? _material : _world->ParticleMaterial();
    _simulation.Submit(context.draws, mesh, material);
}

} // namespace engine
