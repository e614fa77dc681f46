// Local avoidance of the navigation agents: agents with an avoidance radius keep clear of each other
// and of bodies the navigation does not move, still arrive, and settle beside a destination someone
// already stands on. Agents without a radius walk through everyone, as before.
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr float kAvoidFrame = 1.0f / 30;

float FlatGap(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

class NavAvoidance : public testing::Test {
protected:
    void SetUp() override {
        NavMeshSource source;
        source.ground = {{{0, -0.5f, 0}, {20, 0.5f, 20}}};
        ASSERT_GT(mesh.Bake(source), 0);
    }
    NavAgentParams Params(float radius) const {
        NavAgentParams p;
        p.speed = 4;
        p.acceleration = 16;
        p.angularSpeed = 720;
        p.avoidanceRadius = radius;
        return p;
    }
    // Runs until none of `walking` has a path; the least gap between the two given positions' owners
    // is tracked by `watch`.
    bool RunUntilAllArrived(const std::vector<AgentId>& walking, const std::function<void()>& watch,
                            float seconds = 30) {
        for (int frame = 0; frame < seconds / kAvoidFrame; ++frame) {
            agents.Update(kAvoidFrame);
            watch();
            if (std::none_of(walking.begin(), walking.end(),
                             [&](AgentId a) { return agents.HasPath(a) || agents.PathPending(a); }))
                return true;
        }
        return false;
    }

    NavMesh mesh;
    NavAgents agents{mesh};
};

} // namespace

TEST_F(NavAvoidance, TwoAgentsWalkingHeadOnPassEachOtherAtTheirRadiiAndBothArrive) {
    struct Case {
        float radius;
        float leastGapAtLeast;
        float leastGapBelow;
    };
    // Without a radius they walk straight through each other; with one they keep their two radii apart
    // (a few centimetres of give while the sampled velocities turn).
    for (const Case c : {Case{0.0f, -1.0f, 0.2f}, Case{0.5f, 0.9f, 100.0f}}) {
        SCOPED_TRACE(c.radius);
        NavAgents fresh(mesh);
        AgentId a = fresh.Add({-8, 0, 0}, kIdentityRotation, Params(c.radius));
        AgentId b = fresh.Add({8, 0, 0.05f}, kIdentityRotation, Params(c.radius));
        fresh.SetDestination(a, {8, 0, 0});
        fresh.SetDestination(b, {-8, 0, 0});
        float least = 1e9f;
        bool arrived = false;
        for (int frame = 0; frame < 30 / kAvoidFrame && !arrived; ++frame) {
            fresh.Update(kAvoidFrame);
            least = std::min(least, FlatGap(fresh.Position(a), fresh.Position(b)));
            arrived =
                !fresh.HasPath(a) && !fresh.HasPath(b) && !fresh.PathPending(a) && !fresh.PathPending(b);
        }
        EXPECT_TRUE(arrived);
        EXPECT_GT(least, c.leastGapAtLeast);
        EXPECT_LT(least, c.leastGapBelow);
        EXPECT_LT(FlatGap(fresh.Position(a), {8, 0, 0}), 0.3f);
        EXPECT_LT(FlatGap(fresh.Position(b), {-8, 0, 0}), 0.3f);
    }
}

TEST_F(NavAvoidance, AnAgentGoesAroundABodyInItsWayAndAroundOneThatWalksAtIt) {
    AgentId a = agents.Add({-8, 0, 0}, kIdentityRotation, Params(0.5f));
    NavBodyId player = agents.AddBody({0, 0, 0}, 1.0f);
    agents.SetDestination(a, {8, 0, 0});
    float least = 1e9f;
    ASSERT_TRUE(RunUntilAllArrived({a}, [&] {
        least = std::min(least, FlatGap(agents.Position(a), {0, 0, 0}));
    }));
    EXPECT_GT(least, 1.4f) << "cut through the standing body";
    EXPECT_LT(FlatGap(agents.Position(a), {8, 0, 0}), 0.3f);

    // Now the body walks toward the agent on its line back.
    agents.SetDestination(a, {-8, 0, 0});
    Vec3 body(-6, 0, 0);
    agents.MoveBody(player, body, kAvoidFrame);
    least = 1e9f;
    ASSERT_TRUE(RunUntilAllArrived({a}, [&] {
        body.x = std::min(6.0f, body.x + 3 * kAvoidFrame);
        agents.MoveBody(player, body, kAvoidFrame);
        least = std::min(least, FlatGap(agents.Position(a), body));
    }));
    EXPECT_GT(least, 1.3f) << "ran into the walking body";
    EXPECT_EQ(agents.BodyCount(), 1u);
    agents.RemoveBody(player);
    EXPECT_EQ(agents.BodyCount(), 0u);
}

TEST_F(NavAvoidance, AnAgentSentWhereAnotherStandsArrivesBesideIt) {
    AgentId standing = agents.Add({5, 0, 0}, kIdentityRotation, Params(0.5f));
    AgentId coming = agents.Add({-5, 0, 0}, kIdentityRotation, Params(0.5f));
    agents.SetDestination(coming, {5, 0, 0});
    float least = 1e9f;
    ASSERT_TRUE(RunUntilAllArrived({coming}, [&] {
        least = std::min(least, FlatGap(agents.Position(coming), agents.Position(standing)));
    })) << "circled the taken spot for ever";
    EXPECT_LT(FlatGap(agents.Position(coming), {5, 0, 0}), 2.0f);
    EXPECT_GT(least, 0.8f);
}
