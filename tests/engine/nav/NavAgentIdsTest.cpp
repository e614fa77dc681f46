// Ids of the navigation's agents and bodies: a removed one's id is refused for good, and the slot it
// freed starts its next agent afresh rather than carrying on the old one's walk.
#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

constexpr float kIdsFrame = 1.0f / 30;

class NavAgentIds : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on an empty mesh.
    void SetUp() override {
        NavMeshSource source;
        source.ground = {{{0, -0.5f, 0}, {20, 0.5f, 20}}};
        ASSERT_GT(mesh.Bake(source), 0);
    }
    NavMesh mesh;
    // Built from mesh, so it must stay declared after it; it is then also destroyed first.
    NavAgents agents{mesh};
};

} // namespace

TEST_F(NavAgentIds, ARemovedAgentsSlotStartsItsNextAgentAfresh) {
    const AgentId walker = agents.Add({-5, 0, 0}, kIdentityRotation);
    ASSERT_TRUE(agents.SetDestination(walker, {5, 0, 0}));
    // Ten frames are a third of a second, enough to have a path and speed but not to arrive. The
    // two assertions below confirm there is state to leak.
    for (int frame = 0; frame < 10; ++frame)
        agents.Update(kIdsFrame);
    ASSERT_TRUE(agents.HasPath(walker));
    ASSERT_GT(glm::length(agents.Velocity(walker)), 0.1f);
    // Adds a stopped flag to what the next agent could inherit.
    agents.SetStopped(walker, true);
    agents.Remove(walker);

    const AgentId next = agents.Add({3, 0, 3}, kIdentityRotation);
    // The index is reused, so something besides the index must tell the two ids apart.
    EXPECT_EQ(next.index, walker.index);
    EXPECT_FALSE(agents.IsValid(walker));
    EXPECT_THROW(agents.Position(walker), std::out_of_range);
    agents.Remove(walker); // refused: the new agent stays
    EXPECT_EQ(agents.Count(), 1u);

    EXPECT_FALSE(agents.HasPath(next));
    EXPECT_FALSE(agents.PathPending(next));
    EXPECT_FALSE(agents.IsStopped(next));
    EXPECT_EQ(agents.Velocity(next), Vec3(0.0f));
    EXPECT_EQ(agents.RemainingDistance(next), 0.0f);
    // One second of updates would reveal a destination left over in the slot.
    for (int frame = 0; frame < 30; ++frame)
        agents.Update(kIdsFrame);
    EXPECT_LT(glm::length(agents.Position(next) - Vec3(3, 0, 3)), 0.01f) << "walked the old agent's path";
}

TEST_F(NavAgentIds, ARemovedBodysIdIsRefusedOnceItsSlotIsReused) {
    const NavBodyId gone = agents.AddBody({1, 0, 1}, 0.5f);
    agents.RemoveBody(gone);
    const NavBodyId body = agents.AddBody({2, 0, 2}, 0.5f);
    EXPECT_EQ(body.index, gone.index);
    EXPECT_THROW(agents.MoveBody(gone, {0, 0, 0}, kIdsFrame), std::out_of_range);
    EXPECT_THROW(agents.SetBodyRadius(gone, 1), std::out_of_range);
    agents.RemoveBody(gone);
    // The stale id must not remove the body now in that slot.
    EXPECT_EQ(agents.BodyCount(), 1u);
    // The current id still works after the refused calls.
    agents.MoveBody(body, {2.5f, 0, 2}, kIdsFrame);
    agents.RemoveBody(body);
    EXPECT_EQ(agents.BodyCount(), 0u);
}
