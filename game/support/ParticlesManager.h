// One emitter per particle effect kind, built at start-up from the particle settings and kept at the
// origin under the manager; Emit plays a kind's effect at any world point, so no effect object is
// created during play. One process-wide service. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "game/frame/ParticleType.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/support/ParticleSettings.h"
#include "game/support/PoolTemplate.h"
#include "game/support/PooledParticle.h"

#include <map>

namespace furrow {

class ParticlesManager : public ServiceBehaviour<ParticlesManager> {
public:
    ParticlesManager() = default;

    void Construct(ParticleSettings& particleSettings) { _particleSettings = &particleSettings; }

    // Nothing for a kind without an emitter.
    void Emit(ParticleType type, engine::Vec3 position);
    // Registers `source` as the kind's emitter unless the kind has one (settings do this at start-up).
    void AddEmitter(ParticleType type, const PoolTemplate& source);

    PooledParticle* Emitter(ParticleType type) const;

protected:
    void Init() override;

private:
    std::map<ParticleType, engine::Handle<PooledParticle>> _particles;
    ParticleSettings* _particleSettings = nullptr;
    bool _initialized = false;
};

} // namespace furrow
