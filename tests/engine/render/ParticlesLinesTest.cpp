/*
 * Drives the particle simulation and the line ribbon builder directly, with no window or scene.
 * Particle tests set up an emitter, emit a burst, step time by hand and read the pool back, so
 * spread, ageing and replacement can be checked against the settings. Line tests append ribbons to
 * a plain mesh and check vertex counts, widths and colours.
 */
#include "engine/render/Lines.h"
#include "engine/render/Particles.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Particles, EmitAroundThePointAndFlyWithinTheCone) {
    ParticleEmitterSettings s;
    s.shapeRadius = 0.5f;
    s.direction = {0, 1, 0};
    s.spreadDegrees = 30;
    ParticleSimulation sim(s, 7);
    sim.Emit({5, 0, 5}, 50);
    ASSERT_EQ(sim.AliveCount(), 50u);
    for (const Particle& p : sim.Particles()) {
        EXPECT_LE(glm::length(p.position - Vec3(5, 0, 5)), 0.5f + 1e-4f);
        Vec3 d = glm::normalize(p.velocity);
        // The cone's axis is +Y, so the Y part of the unit velocity is the cosine of the angle to
        // it; 30 degrees gives at least 0.866.
        EXPECT_GE(d.y, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_GE(p.lifetime, s.startLifetime.min);
        EXPECT_LE(p.lifetime, s.startLifetime.max);
    }
}

TEST(Particles, TheSameSeedGivesTheSamePuff) {
    ParticleSimulation a({}, 3), b({}, 3), c({}, 4);
    a.Emit({}, 5);
    b.Emit({}, 5);
    c.Emit({}, 5);
    // The fifth particle is compared, so the random sequence must agree through the whole burst
    // and not just at its start.
    EXPECT_EQ(a.Particles()[4].velocity, b.Particles()[4].velocity);
    EXPECT_NE(a.Particles()[4].velocity, c.Particles()[4].velocity);
}

TEST(Particles, GravityPullsDownAndEveryParticleDiesByItsLifetime) {
    ParticleEmitterSettings s;
    s.startLifetime = {0.5f, 1.0f};
    s.direction = {1, 0, 0};
    // A level direction with no spread and no drag starts every particle with no vertical speed,
    // which leaves gravity as the cause of any fall.
    s.spreadDegrees = 0;
    s.drag = 0;
    ParticleSimulation sim(s);
    sim.Emit({}, 20);
    sim.Update(0.1f);
    for (const Particle& p : sim.Particles())
        EXPECT_LT(p.velocity.y, 0.0f);
    float lived = 0.1f;
    // The 2 second cap ends the loop if some particle never dies; the count check below then fails
    // instead of the test hanging.
    while (sim.AliveCount() && lived < 2.0f) {
        sim.Update(0.05f);
        lived += 0.05f;
    }
    EXPECT_EQ(sim.AliveCount(), 0u);
    // Deaths are seen only after a whole step, so the measured time may overshoot by one step of
    // 0.05 plus rounding.
    EXPECT_LE(lived, sim.MaxLifetime() + 0.051f);
}

TEST(Particles, FadeAndShrinkOverLife) {
    ParticleEmitterSettings s;
    s.startColor = {1, 0.5f, 0, 1};
    s.endColor = {1, 0.5f, 0, 0};
    s.endSize = 0.5f;
    s.startLifetime = {1, 1};
    ParticleSimulation sim(s);
    sim.Emit({}, 1);
    // A copy, so its age can be set by hand without touching the pool.
    Particle p = sim.Particles()[0];
    EXPECT_FLOAT_EQ(sim.ColorAt(p).a, 1.0f);
    p.age = 0.5f;
    EXPECT_FLOAT_EQ(sim.ColorAt(p).a, 0.5f);
    // Halfway from full size to 0.5 is 0.75.
    EXPECT_FLOAT_EQ(sim.SizeAt(p), p.size * 0.75f);
}

TEST(Particles, AFullPoolReplacesTheOldestAndSubmitsOneInstanceEach) {
    ParticleEmitterSettings s;
    s.maxParticles = 10;
    s.startLifetime = {1, 1};
    ParticleSimulation sim(s);
    sim.Emit({}, 10);
    // Ages the first ten to half their life: still alive, but told apart from the new ones, whose
    // age is exactly 0. Three more then have to push out three old ones.
    sim.Update(0.5f);
    sim.Emit({0, 100, 0}, 3);
    EXPECT_EQ(sim.AliveCount(), 10u);
    int fresh = 0;
    for (const Particle& p : sim.Particles())
        fresh += p.age == 0.0f;
    EXPECT_EQ(fresh, 3);

    RenderResources res;
    MeshId mesh = res.AddMesh(MakeBox(Vec3(1)));
    MaterialId mat = res.AddMaterial({"p", {}, Shading::Unlit, false, false, true});
    DrawList draws;
    sim.Submit(draws, mesh, mat);
    EXPECT_EQ(draws.SubmissionCount(), 10u);
}

TEST(Lines, GroundRibbonHasTheWidthAndFacesUp) {
    MeshData m;
    LineStyle style;
    style.width = 0.5f;
    style.alignment = LineAlignment::Ground;
    // Three points give two vertices each, and two segments give two triangles each. At this
    // right-angled corner a mitre is 0.5·√2, about 0.71 across.
    AppendLine(m, {{0, 0.1f, 0}, {0, 0.1f, 4}, {4, 0.1f, 4}}, style, {});
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.TriangleCount(), 4u);
    EXPECT_NEAR(glm::length(m.vertices[0].position - m.vertices[1].position), 0.5f, 1e-4f);
    for (const Vertex& v : m.vertices) {
        EXPECT_FLOAT_EQ(v.position.y, 0.1f);
        EXPECT_FLOAT_EQ(v.normal.y, 1.0f);
    }
    // The corner is mitred: wider than the line, so both legs keep their width.
    EXPECT_GT(glm::length(m.vertices[2].position - m.vertices[3].position), 0.5f);
}

TEST(Lines, ViewRibbonTurnsToTheViewerAndColoursRunAlongIt) {
    MeshData m;
    LineStyle style;
    style.width = 1;
    style.color = {1, 0, 0, 1};
    style.endColor = {0, 0, 1, 1};
    AppendLine(m, {{0, 0, 0}, {10, 0, 0}}, style, {5, 0, -10});
    ASSERT_EQ(m.vertices.size(), 4u);
    // Seen from -Z the ribbon spreads along Y.
    EXPECT_NEAR(std::fabs(m.vertices[0].position.y - m.vertices[1].position.y), 1.0f, 0.05f);
    // Vertices come in pairs along the line, so 0 lies at the red start and 3 at the blue end.
    EXPECT_EQ(m.vertices[0].color.r, 255);
    EXPECT_EQ(m.vertices[3].color.b, 255);
}

TEST(Lines, DegenerateInputMakesNothing) {
    MeshData m;
    // The calls share one mesh, so a single check at the end covers no points, one point,
    // coincident points and zero width.
    AppendLine(m, {}, {}, {});
    AppendLine(m, {{1, 1, 1}}, {}, {});
    AppendLine(m, {{1, 1, 1}, {1, 1, 1}}, {}, {});
    LineStyle thin;
    thin.width = 0;
    AppendLine(m, {{0, 0, 0}, {1, 0, 0}}, thin, {0, 5, 0});
    EXPECT_TRUE(m.vertices.empty());
}

TEST(Lines, LoopsCloseTheShape) {
    MeshData open, closed;
    LineStyle style;
    style.alignment = LineAlignment::Ground;
    std::vector<Vec3> square = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    AppendLine(open, square, style, {});
    style.loop = true;
    AppendLine(closed, square, style, {});
    // Four points make three segments when open and a fourth when looped, at two triangles each.
    EXPECT_EQ(open.TriangleCount(), 6u);
    EXPECT_EQ(closed.TriangleCount(), 8u);
}
