// The straight-line navigation of the browser build keeps the contract game code relies on: an agent
// walks to its destination over the ground and arrives (no path left, stopped at its stopping
// distance), a destination off the ground gives no path, and bodies are counted and checked by id.
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// Seconds per update, used both to step the agents and to turn a time limit into a number of
// frames.
constexpr float kStraightFrame = 1.0f / 30;

class NavStraight : public testing::Test {
protected:
    void SetUp() override {
        NavMeshSource source;
        // A slab of 40 by 40 with its top at y = 0.
        source.ground = {{{0, -0.5f, 0}, {20, 0.5f, 20}}};
        ASSERT_GT(mesh.Bake(source), 0);
    }
    bool RunUntilArrived(AgentId agent, float seconds = 30) {
        // Gives up after 30 seconds, which is 900 updates, and returns false, so a test fails
        // instead of hanging.
        for (int frame = 0; frame < seconds / kStraightFrame; ++frame) {
            agents.Update(kStraightFrame);
            if (!agents.HasPath(agent) && !agents.PathPending(agent))
                return true;
        }
        return false;
    }

    NavMesh mesh;
    // Built from the mesh and so declared after it; the ground is baked later, in SetUp.
    NavAgents agents{mesh};
};

} // namespace

TEST_F(NavStraight, AnAgentArrivesAtItsStoppingDistanceAndStands) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (const Case& c : {Case{0, true}, Case{1.5f, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "stopping " << c.stoppingDistance << ", braking " << c.autoBraking);
        NavAgentParams params;
        params.stoppingDistance = c.stoppingDistance;
        params.autoBraking = c.autoBraking;
        const AgentId agent = agents.Add({-10, 0, -10}, kIdentityRotation, params);
        // The way is 20 along x and 15 along z, so the straight line measures 25.
        ASSERT_TRUE(agents.SetDestination(agent, {10, 0, 5}));
        ASSERT_TRUE(RunUntilArrived(agent));
        const Vec3 at = agents.Position(agent);
        // Checks both sides at once: with a stopping distance of 1.5 the agent must stand between
        // 1.4 and 1.6 from the target.
        EXPECT_NEAR(glm::length(Vec3(10, 0, 5) - at), c.stoppingDistance, 0.1f);
        EXPECT_LE(agents.RemainingDistance(agent), c.stoppingDistance + 0.1f);
        for (int frame = 0; frame < 30; ++frame)
            agents.Update(kStraightFrame);
        // Without braking the agent may coast on after its path is dropped, so standing still is
        // asked only of the others.
        if (c.autoBraking) {
            EXPECT_LT(glm::length(agents.Position(agent) - at), 0.05f) << "it stands where it arrived";
        }
        // The cases share one set of agents, so each agent is removed before the next starts from
        // the same spot.
        agents.Remove(agent);
    }
}

TEST_F(NavStraight, ADestinationOffTheGroundHasNoPath) {
    const AgentId agent = agents.Add({0, 0, 0}, kIdentityRotation);
    ASSERT_TRUE(agents.IsOnNavMesh(agent));
    agents.SetDestination(agent, {200, 0, 200});
    // The request is judged during an update, so the status is read after one.
    agents.Update(kStraightFrame);
    EXPECT_EQ(agents.PathStatus(agent), NavPathStatus::Invalid);
    EXPECT_FALSE(agents.HasPath(agent));
}

TEST_F(NavStraight, BodiesAreCountedAndAStaleIdIsRefused) {
    const NavBodyId first = agents.AddBody({1, 0, 1}, 0.5f);
    const NavBodyId second = agents.AddBody({2, 0, 2}, 0.5f);
    EXPECT_EQ(agents.BodyCount(), 2u);
    agents.MoveBody(first, {1.5f, 0, 1}, kStraightFrame);
    agents.SetBodyRadius(second, 1);
    agents.RemoveBody(first);
    EXPECT_EQ(agents.BodyCount(), 1u);
    // Moving a body through an id that has been removed throws, unlike removing it a second time,
    // which is quietly ignored below.
    EXPECT_THROW(agents.MoveBody(first, {0, 0, 0}, kStraightFrame), std::out_of_range);
    // The new body may take over the freed slot, so the ids must differ by more than the slot, or
    // the old id would steer the new body.
    const NavBodyId reused = agents.AddBody({0, 0, 0}, 0.5f);
    EXPECT_FALSE(reused == first) << "a freed slot comes back with a new generation";
    agents.RemoveBody(first); // a stale id removes nothing
    // The two left are the second body and the new one; had the stale id matched the reused slot,
    // the count would be 1.
    EXPECT_EQ(agents.BodyCount(), 2u);
}
