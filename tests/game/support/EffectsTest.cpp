/*
 * Checks how particle effects are registered by kind and then emit at world positions. MakeEffect
 * builds an inactive prototype, MakeParticles creates the manager, and AddEmitter gives the
 * manager one emitter per kind, which later requests share. Particles come either from an explicit
 * count or from bursts that play as frames pass, and the tests read them back through SystemOf.
 * Correction of wrong settings and the lifetime helpers are covered as well.
 */
#include "game/support/ParticleUtility.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PooledParticle.h"
#include "tests/game/support/PoolTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace furrow;
using namespace pool_test;

namespace {

// Particles live 5 s, longer than any test here runs, so a falling count means they were cleared,
// not that they expired. With no speed and no gravity they stay within 0.2 of where they were
// emitted.
ParticleEmitterSettings LongLived() {
    ParticleEmitterSettings s;
    s.startLifetime = {5, 5};
    s.startSpeed = {0, 0};
    s.gravity = 0;
    s.shapeRadius = 0.2f;
    return s;
}

class Effects : public PoolFixture {
protected:
    // An inactive effect object built in code: a root system and, 1 unit above, a child system.
    SceneObject& MakeEffect(const char* name, ParticleEmitterSettings root = LongLived(),
                            ParticleEmitterSettings child = LongLived()) {
        SceneObject& o = scene.CreateObject(name);
        // Switched off before the systems are added, so the prototype is never active while it is
        // being built.
        o.SetActive(false);
        o.AddComponent<ParticleSystem>(root);
        SceneObject& up = o.CreateChild("Sparks");
        up.GetTransform().SetLocalPosition(Vec3(0, 1, 0));
        up.AddComponent<ParticleSystem>(child);
        o.AddComponent<PooledParticle>();
        return o;
    }

    // The settings go into the container before the component is added, so they are already there
    // when the manager is created.
    ParticlesManager& MakeParticles() {
        container.BindInstance(particleSettings);
        SceneObject& o = scenes.PersistentScene().CreateObject("ParticlesManager");
        return o.AddComponent<ParticlesManager>();
    }

    ParticleSettings particleSettings;

    // Index 0 is the root system and 1 the child that MakeEffect adds.
    static const ParticleSystem& SystemOf(PooledParticle& effect, size_t index) {
        return *effect.ParticleSystems().at(index).Get();
    }
};

// The small slack absorbs float rounding. An empty system passes, so check the particle count
// first.
bool AllWithin(const ParticleSystem& system, Vec3 centre, float radius) {
    for (const Particle& p : system.Simulation().Particles())
        if (glm::distance(p.position, centre) > radius + 1e-4f)
            return false;
    return true;
}

} // namespace

TEST_F(Effects, AnEmitterSitsAtTheOriginAndChildSystemsKeepTheirOffset) {
    ParticlesManager& particles = MakeParticles();
    // With the manager at x = 100, an emitter that merely kept a zero local offset would stand
    // there too and fail the origin check below.
    particles.GetTransform().SetPosition(Vec3(100, 0, 0));
    particles.AddEmitter(ParticleType::CropSowDirt, MakeEffect("Dirt"));
    PooledParticle* effect = particles.Emitter(ParticleType::CropSowDirt);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Object().Parent(), &particles.Object());
    EXPECT_LT(glm::length(effect->GetTransform().Position()), 1e-5f);
    ASSERT_EQ(effect->ParticleSystems().size(), 2u);

    // The count applies to each system, not to the effect as a whole: 6 in the root and 6 in the
    // child.
    effect->Emit(Vec3(5, 0, 5), 6);
    EXPECT_EQ(SystemOf(*effect, 0).AliveCount(), 6u);
    EXPECT_EQ(SystemOf(*effect, 1).AliveCount(), 6u);
    EXPECT_TRUE(AllWithin(SystemOf(*effect, 0), Vec3(5, 0, 5), 0.2f));
    EXPECT_TRUE(AllWithin(SystemOf(*effect, 1), Vec3(5, 1, 5), 0.2f)) << "around (5, 1, 5)";
}

TEST_F(Effects, TwoRequestsInOneFrameAddTwoSetsToTheSameEmitter) {
    ParticleEmitterSettings burst = LongLived();
    // The fields are start time, minimum, maximum, cycles and interval: 4 particles at once, in a
    // single cycle.
    burst.bursts = {ParticleBurst{0, 4, 4, 1, 0.01f}};
    ParticlesManager& particles = MakeParticles();
    particles.AddEmitter(ParticleType::FruitCutter, MakeEffect("Cut", burst, burst));
    particles.AddEmitter(ParticleType::FruitCutter, MakeEffect("Other"));
    EXPECT_EQ(particles.Object().ChildCount(), 1u) << "a kind keeps its first emitter";

    // Both requests come before a frame runs, so the second must not move or replace the first: 2
    // x 4 = 8 particles. The two spots are 6 units apart, so no particle can count for both sides.
    particles.Emit(ParticleType::FruitCutter, Vec3(-3, 0, 0));
    particles.Emit(ParticleType::FruitCutter, Vec3(3, 0, 0));
    Frames();
    const ParticleSystem& root = SystemOf(*particles.Emitter(ParticleType::FruitCutter), 0);
    ASSERT_EQ(root.AliveCount(), 8u);
    int left = 0, right = 0;
    for (const Particle& p : root.Simulation().Particles()) {
        left += glm::distance(p.position, Vec3(-3, 0, 0)) <= 0.2001f;
        right += glm::distance(p.position, Vec3(3, 0, 0)) <= 0.2001f;
    }
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 4);
}

TEST_F(Effects, BurstsEmitTheirMaximumEachCycleOnScaledTime) {
    loop.SetFixedFrameDelta(0.05f);
    ParticleEmitterSettings burst = LongLived();
    // The first burst may give 2 to 8 particles, and the maximum is expected every time. The
    // second would add one on the first frame if zero cycles were taken as one or as endless.
    burst.bursts = {ParticleBurst{0.1f, 2, 8, 3, 0.2f}, ParticleBurst{0.0f, 1, 1, 0, 0.1f}};
    ParticleEmitterSettings quiet = LongLived();
    ParticlesManager& particles = MakeParticles();
    particles.AddEmitter(ParticleType::FruitCutter, MakeEffect("Cut", burst, quiet));
    PooledParticle& effect = *particles.Emitter(ParticleType::FruitCutter);
    // A count of 0 adds nothing by itself but still starts the bursts.
    effect.Emit(Vec3(0), 0);

    struct Step {
        int frames;
        size_t alive;
    };
    // 8 at 0.1 s, 0.3 s and 0.5 s; a burst of zero cycles adds nothing; the child has no bursts.
    const Step steps[] = {{1, 0}, {1, 8}, {3, 8}, {1, 16}, {4, 24}, {10, 24}};
    // At 0.05 s a frame the rows end at frames 1, 2, 5, 6, 10 and 20, that is 0.05, 0.1, 0.25,
    // 0.3, 0.5 and 1 s. The counts therefore rise at frames 2, 6 and 10, and the last row shows
    // that no fourth cycle follows.
    int frame = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i)
            Frames();
        frame += s.frames;
        EXPECT_EQ(SystemOf(effect, 0).AliveCount(), s.alive) << "after frame " << frame;
    }
    EXPECT_EQ(SystemOf(effect, 1).AliveCount(), 0u);
}

TEST_F(Effects, BurstsStopWhenTheEffectIsDeactivated) {
    ParticleEmitterSettings burst = LongLived();
    burst.bursts = {ParticleBurst{0.25f, 3, 3, 5, 0.25f}};
    ParticlesManager& particles = MakeParticles();
    particles.AddEmitter(ParticleType::FruitCutter, MakeEffect("Cut", burst));
    PooledParticle& effect = *particles.Emitter(ParticleType::FruitCutter);
    effect.Emit(Vec3(0), 0);
    Run(0.25f);
    EXPECT_EQ(SystemOf(effect, 0).AliveCount(), 3u);
    // Four of the five cycles are still to come. Had they resumed, the following second would
    // bring up to 12 new particles; without the clearing, the first 3 would still be alive.
    effect.Object().SetActive(false);
    effect.Object().SetActive(true);
    Run(1.0f);
    EXPECT_EQ(SystemOf(effect, 0).AliveCount(), 0u) << "cleared on deactivation, no more cycles";
}

TEST_F(Effects, WronglyAuthoredSystemsAreCorrectedReportedAndNeverPlayByThemselves) {
    testing_support::LogCapture log;
    ParticleEmitterSettings wrong = LongLived();
    wrong.scalingMode = ScalingMode::Local;
    wrong.simulationSpace = SimulationSpace::Local;
    SceneObject& prototype = MakeEffect("Dust", wrong);
    // Play is called on the prototype to show that its playing state does not carry over to the
    // emitter.
    prototype.GetComponent<ParticleSystem>()->Play();
    ParticlesManager& particles = MakeParticles();
    particles.AddEmitter(ParticleType::CropSowDirt, prototype);

    PooledParticle& effect = *particles.Emitter(ParticleType::CropSowDirt);
    const ParticleSystem& system = SystemOf(effect, 0);
    EXPECT_EQ(system.Settings().scalingMode, ScalingMode::Hierarchy);
    EXPECT_EQ(system.Settings().simulationSpace, SimulationSpace::World);
    EXPECT_FALSE(system.IsPlaying());
    // The messages are matched letter for letter, odd spellings included, so changing the wording
    // in the manager breaks these checks.
    EXPECT_TRUE(log.Contains(
        "[ParticlesManager] protoform:Dust; particles system: Dust. Must be scaled mode Hierarchy"));
    EXPECT_TRUE(log.Contains(
        "[ParticlesManager] protoform:Dust; particle system: Dust. Must be in sumulation space World"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the child system was authored right";
}

TEST_F(Effects, MaxLifetimeIsTheLongestStartLifetime) {
    ParticleEmitterSettings a = LongLived(), b = LongLived();
    // The upper end of the range counts: 1.2 from the root beats the child's fixed 0.8. The effect
    // is inactive, so its systems must be found even then.
    a.startLifetime = {0.5f, 1.2f};
    b.startLifetime = {0.8f, 0.8f};
    SceneObject& effect = MakeEffect("Upgrade", a, b);
    EXPECT_FLOAT_EQ(ParticleUtility::CalculateMaxLifetime(effect), 1.2f);
    EXPECT_FLOAT_EQ(ParticleUtility::GetMaxLifetime(*effect.GetComponent<ParticleSystem>()), 1.2f);

    SceneObject& bare = scene.CreateObject("Bare");
    // Written as try and catch because the message text is checked too, not only the exception
    // type.
    try {
        ParticleUtility::CalculateMaxLifetime(bare);
        FAIL() << "no systems";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "furrow::ParticleUtility CalculateMaxLifetime: particle systems is null or empty");
    }
}
