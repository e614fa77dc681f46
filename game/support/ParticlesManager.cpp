/*
 * Init turns the valid presets into emitter instances under the manager, and Emit looks a kind up
 * and has its instance play at the given point. The map holds weak handles, so a kind whose
 * emitter is gone reads as null, like one never registered.
 */
#include "game/support/ParticlesManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace furrow {

void ParticlesManager::Init() {
    ServiceBehaviour::Init();
    if (_initialized)
        return;
    _initialized = true;
    if (!_particleSettings)
        return;
    for (const ParticleSettings::ParticlePreset& preset : _particleSettings->ParticlePresets)
        if (PoolTemplate source(preset.Particle); source.IsValid())
            AddEmitter(preset.Type, source);
}

void ParticlesManager::AddEmitter(ParticleType type, const PoolTemplate& source) {
    // The first registration of a kind wins: of two presets with the same type, the second is
    // never instantiated.
    if (_particles.count(type))
        return;
    // Made directly, not injected: an emitter needs nothing from the container.
    engine::SceneObject& object = source.Instantiate(Scenes(), Object(), nullptr);
    object.GetTransform().SetPositionAndRotation(engine::Vec3(0.0f), engine::kIdentityRotation);
    // An emitter plays its bursts as routines of its own, so it stays active for good.
    object.SetActive(true);
    auto* particle = object.GetComponent<PooledParticle>();
    if (!particle) {
        // Removed before the throw, so a template without the component leaves no stray object
        // under the manager.
        Scenes().Destroy(object);
        throw std::logic_error("particle template " + source.Name() + " has no PooledParticle");
    }
    _particles[type] = WeakRef(particle);
}

void ParticlesManager::Emit(ParticleType type, engine::Vec3 position) {
    if (PooledParticle* particle = Emitter(type))
        particle->Emit(position, 0);
}

PooledParticle* ParticlesManager::Emitter(ParticleType type) const {
    auto it = _particles.find(type);
    return it == _particles.end() ? nullptr : it->second.Get();
}

} // namespace furrow
