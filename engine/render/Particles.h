// engine/render/Particles: simple CPU particles — emitted at a position, flying under gravity and drag,
// shrinking and fading — drawn as instanced low-poly bits through the DrawList.
// Owns the simulation and its seeded random source; does not own timing (the ParticleSystem component
// or a test calls Update) nor bursts over time (callers schedule those; the settings only describe them).
// Main thread; Update in the frame update, Submit before rendering.
#pragma once

#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
};

// A timed emission, as authored: `maxCount` particles at `time`, repeated `cycles` times.
struct ParticleBurst {
    float time = 0;
    int minCount = 10;
    int maxCount = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class SimulationSpace : uint8_t { Local, World, Custom };
enum class ScalingMode : uint8_t { Hierarchy, Local, Shape };

struct ParticleEmitterSettings {
    FloatRange startLifetime{0.5f, 0.9f}; // seconds
    FloatRange startSpeed{2.0f, 4.0f};
    FloatRange startSize{0.12f, 0.22f};
    Rgba startColor{1, 1, 1, 1};
    Rgba endColor{1, 1, 1, 0};
    float endSize = 0.2f;     // size at the end of life, as a fraction of the start size
    float gravity = 1.0f;     // multiples of 9.81 m/s² downward
    float drag = 0.8f;        // per second
    float shapeRadius = 0.2f; // particles start inside this sphere around the emission point
    Vec3 direction{0, 1, 0};  // the cone they fly out in
    float spreadDegrees = 40.0f;
    float spinDegrees = 360.0f; // up to this many degrees per second of tumbling
    int maxParticles = 256;     // when full, a new particle replaces the one closest to its end
    std::vector<ParticleBurst> bursts;
    SimulationSpace simulationSpace = SimulationSpace::World;
    ScalingMode scalingMode = ScalingMode::Hierarchy;
};

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Vec3 spinAxis{0, 1, 0};
    float spinSpeed = 0; // radians per second
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleEmitterSettings settings = {}, uint32_t seed = 1);

    ParticleEmitterSettings& Settings() { return _settings; }
    const ParticleEmitterSettings& Settings() const { return _settings; }

    void Emit(Vec3 position, int count);
    void Update(float deltaTime);
    void Clear() { _particles.clear(); }
    // Each live particle as one instance of `mesh` (a unit-sized bit), coloured over its life.
    void Submit(DrawList& draws, MeshId mesh, MaterialId material) const;

    const std::vector<Particle>& Particles() const { return _particles; }
    size_t AliveCount() const { return _particles.size(); }
    // The longest a particle of these settings can live.
    float MaxLifetime() const { return _settings.startLifetime.max; }
    Rgba ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

private:
    float Random01();
    float Range(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }

    ParticleEmitterSettings _settings;
    std::vector<Particle> _particles;
    uint64_t _state;
};

} // namespace engine
