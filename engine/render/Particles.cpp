/*
 * Simulates short-lived particles on the CPU. Emit fills a particle with random values drawn from
 * the settings, Update ages and moves the particles and drops the expired ones, and Submit derives
 * each one's matrix, size and colour from its age. Colour, end size, gravity and drag are read
 * from the settings as they are used, so changing them also affects particles already in flight.
 */
#include "engine/render/Particles.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The added 1 keeps seed 0 from producing a zero state, which xorshift could never leave.
ParticleSimulation::ParticleSimulation(ParticleEmitterSettings settings, uint32_t seed)
    : _settings(std::move(settings)), _state(seed * 0x9E3779B97F4A7C15ull + 1) {}

float ParticleSimulation::Random01() {
    // xorshift64*: deterministic per seed, so tests and replays see the same puffs.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return static_cast<float>((_state * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSimulation::Emit(Vec3 position, int count) {
    const int capacity = std::max(1, _settings.maxParticles);
    Vec3 axis =
        glm::length(_settings.direction) > 1e-6f ? glm::normalize(_settings.direction) : Vec3(0, 1, 0);
    // Near vertical, the cross product with the up axis shrinks towards zero and cannot be
    // normalized reliably, so X stands in.
    Vec3 side = std::fabs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    Vec3 other = glm::cross(axis, side);
    const float cosSpread = std::cos(glm::radians(std::clamp(_settings.spreadDegrees, 0.0f, 180.0f)));
    // Every particle uses the same number of random draws. Adding or removing one changes all
    // later particles for a given seed.
    for (int i = 0; i < count; ++i) {
        Particle p;
        // A direction uniformly inside the cone.
        float cosTheta = 1.0f - Random01() * (1.0f - cosSpread);
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap.
        // The max guards the root against rounding below zero.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = Random01() * 2.0f * glm::pi<float>();
        Vec3 dir = axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
        Vec3 offset(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        if (glm::length(offset) > 1.0f)
            offset = glm::normalize(offset);
        p.position = position + offset * _settings.shapeRadius;
        p.velocity = dir * Range(_settings.startSpeed);
        // The floor keeps the age / lifetime divisions away from zero.
        p.lifetime = std::max(0.01f, Range(_settings.startLifetime));
        p.size = Range(_settings.startSize);
        Vec3 spin(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        p.spinAxis = glm::length(spin) > 1e-3f ? glm::normalize(spin) : Vec3(0, 1, 0);
        p.spinSpeed = glm::radians(_settings.spinDegrees) * Random01();
        if (static_cast<int>(_particles.size()) < capacity) {
            _particles.push_back(p);
        } else {
            // Compares the share of life used, not the age: 0.4 s of 0.5 s is replaced before 0.6
            // s of 0.9 s.
            auto oldest = std::max_element(
                _particles.begin(), _particles.end(),
                [](const Particle& a, const Particle& b) { return a.age / a.lifetime < b.age / b.lifetime; });
            *oldest = p;
        }
    }
}

void ParticleSimulation::Update(float dt) {
    if (dt <= 0.0f)
        return;
    const Vec3 gravity(0, -9.81f * _settings.gravity, 0);
    // Exponential damping makes the drag independent of frame rate: two half steps multiply to the
    // same factor as one full step.
    const float damping = std::exp(-std::max(0.0f, _settings.drag) * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

Rgba ParticleSimulation::ColorAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Rgba &a = _settings.startColor, &b = _settings.endColor;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float ParticleSimulation::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With an end size of 0.2, a particle halfway through its life is drawn at 0.6 of its start
    // size.
    return p.size * (1.0f + (_settings.endSize - 1.0f) * t);
}

void ParticleSimulation::Submit(DrawList& draws, MeshId mesh, MaterialId material) const {
    for (const Particle& p : _particles) {
        Mat4 m = glm::translate(Mat4(1.0f), p.position);
        // The angle follows from age, so no orientation is stored. The mesh is scaled first, then
        // turned, then moved into place.
        m = glm::rotate(m, p.spinSpeed * p.age, p.spinAxis);
        m = glm::scale(m, Vec3(SizeAt(p)));
        draws.Submit(mesh, material, m, ColorAt(p), false);
    }
}

} // namespace engine
