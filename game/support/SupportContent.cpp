/*
 * Registers the support classes with the content registry, components through Register and
 * settings through RegisterSettings.
 */
#include "game/support/SupportContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticleSettings.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolSettings.h"
#include "game/support/PooledAudio.h"
#include "game/support/PooledParticle.h"

namespace furrow {

// A further class that content should name from this group needs its own call here, of the kind
// that fits it.
void RegisterSupportContent(engine::ComponentRegistry& registry) {
    registry.Register<PoolManager>();
    registry.Register<AudioManager>();
    registry.Register<ParticlesManager>();
    registry.Register<PooledAudio>();
    registry.Register<PooledParticle>();
    registry.RegisterSettings<PoolSettings>();
    registry.RegisterSettings<ParticleSettings>();
}

} // namespace furrow
