/*
 * Runs navigation through scene objects: ground, obstacle, agent and body components are added to
 * objects, and NavigationSystem bakes a mesh from the boxes and moves the agents as the frame loop
 * ticks. Most tests build boxes, place a Worker, set a destination and tick until the path is
 * gone, then judge the object's transform. Path requests stay pending until a tick handles them,
 * so waiting loops check PathPending as well as HasPath. The NavScene fixture holds the shared
 * loop, scene and system.
 */
#include "engine/nav/NavComponents.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Ignores height, so a destination's y need not match the surface the agent stands on.
float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

// The members depend on each other in declaration order: scenes needs the loop, navigation needs
// scenes. Reordering them would use objects before they are built.
struct NavScene : testing::Test {
    // Fixes every frame at a thirtieth of a second, so results do not depend on the machine's
    // speed.
    NavScene() { loop.SetFixedFrameDelta(1.0f / 30); }

    SceneObject& Box(const std::string& name, Vec3 center, Vec3 size, bool obstacle, bool active = true) {
        SceneObject& o = scene.CreateObject(name, active);
        o.GetTransform().SetPosition(center);
        // The casts give both branches the common base type, which the conditional operator needs
        // here.
        NavMeshBox& box = obstacle ? static_cast<NavMeshBox&>(o.AddComponent<NavMeshObstacle>())
                                   : static_cast<NavMeshBox&>(o.AddComponent<NavMeshGround>());
        box.SetSize(size);
        return o;
    }

    // The yard of the server tests: 40 × 40 with two walls leaving gaps at opposite ends.
    void Yard() {
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, false);
        // This wall spans z from -20 to 10 and the other from -10 to 20. One gap is therefore at
        // the high z end and the other at the low end, and a walk from west to east has to bend
        // twice.
        Box("WestWall", {-5, 1, -5}, {1, 2, 30}, true);
        Box("EastWall", {5, 1, 5}, {1, 2, 30}, true);
    }

    NavMeshAgent& Worker(Vec3 at, float speed = 5) {
        SceneObject& o = scene.CreateObject("Worker");
        o.GetTransform().SetPosition(at);
        NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
        agent.SetSpeed(speed);
        agent.SetAcceleration(20);
        agent.SetAngularSpeed(360);
        return agent;
    }

    // Frames at 30 per second until the agent has no path (as the staff's arrival wait polls).
    int WalkUntilArrived(NavMeshAgent& agent, int maxFrames = 30 * 60) {
        // Returns maxFrames if the agent never finishes, so a caller can tell a hang from an
        // arrival. The default cap is 1800 frames, one minute.
        int frames = 0;
        while (frames < maxFrames && (agent.PathPending() || agent.HasPath())) {
            loop.Tick(1.0f / 30);
            ++frames;
        }
        return frames;
    }

    FrameLoop loop;
    SceneManager scenes{loop};
    NavigationSystem navigation{scenes};
    Scene& scene = scenes.CreateScene("Farm");
};

TEST_F(NavScene, AgentWalksItsObjectAroundTheWallsToTheDestination) {
    Yard();
    NavMeshAgent& agent = Worker({-15, 0, 0});
    // Straight after the scene is set up: the mesh is baked on demand.
    ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
    EXPECT_TRUE(agent.PathPending());
    loop.Tick(1.0f / 30);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // The straight line is 30 long. Around the wall ends at (-5, 10) and (5, -10) the way is about
    // 14 + 22 + 14 = 50, so a value above 45 shows that the path goes around both walls.
    EXPECT_GT(agent.RemainingDistance(), 45.0f);
    bool wentNorthOfWest = false;
    Transform& t = agent.GetTransform();
    int frames = 0;
    while (agent.HasPath() && frames++ < 30 * 60) {
        loop.Tick(1.0f / 30);
        Vec3 p = t.Position();
        // Stays true once the agent has been seen beside the west wall's line at z above 10, which
        // is inside its gap.
        wentNorthOfWest = wentNorthOfWest || (std::fabs(p.x + 5) < 1 && p.z > 10);
        // A velocity near zero has no usable direction to normalize. A dot product above 0.5
        // allows up to 60 degrees of lag while the agent turns at a corner.
        if (glm::length(agent.Velocity()) > 1) {
            // It faces where it goes.
            Vec3 facing = t.Forward();
            EXPECT_GT(glm::dot(glm::normalize(Vec3(facing.x, 0, facing.z)), glm::normalize(agent.Velocity())),
                      0.5f);
        }
    }
    EXPECT_TRUE(wentNorthOfWest);
    EXPECT_LT(FlatDistance(t.Position(), {15, 0, 0}), 0.3f);
    // The three boxes went into a single bake, and walking caused no further one.
    EXPECT_EQ(navigation.RebuildCount(), 1);
}

TEST_F(NavScene, AgentArrivesWithinItsStoppingDistance) {
    Yard();
    NavMeshAgent& agent = Worker({-15, 0, -15});
    agent.SetStoppingDistance(2);
    agent.SetDestination({-15, 0, 5});
    WalkUntilArrived(agent);
    float left = FlatDistance(agent.GetTransform().Position(), {-15, 0, 5});
    // The upper bound leaves a little slack for the last frame, which covers up to 5 / 30, about
    // 0.17. The lower bound shows the agent stopped short instead of walking on.
    EXPECT_LE(left, 2.06f);
    EXPECT_GT(left, 1.7f);
    EXPECT_FALSE(agent.HasPath());
}

struct UnreachableCase {
    std::string name;
    Vec3 destination;
    NavPathStatus status;
    bool moves;
};

// NavScene already derives from testing::Test, so the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class NavSceneUnreachable : public NavScene, public testing::WithParamInterface<UnreachableCase> {};

TEST_P(NavSceneUnreachable, EndsWithoutHangingOrThrowing) {
    // The ground ends at x = 0 and the island begins at x = 4, so no walkable surface joins them.
    Box("Ground", {-10, -0.5f, 0}, {20, 1, 20}, false);
    Box("Island", {7, -0.5f, 0}, {6, 1, 6}, false);
    NavMeshAgent& agent = Worker({-15, 0, 0});
    agent.SetDestination(GetParam().destination);
    int frames = WalkUntilArrived(agent);
    // Half of the default cap, so a walk that runs into the cap fails here.
    EXPECT_LT(frames, 30 * 30);
    EXPECT_EQ(agent.PathStatus(), GetParam().status);
    EXPECT_EQ(FlatDistance(agent.GetTransform().Position(), {-15, 0, 0}) > 1, GetParam().moves);
    EXPECT_GT(FlatDistance(agent.GetTransform().Position(), GetParam().destination), 1.0f);
}

// The island has mesh but no connection, so the agent walks part of the way. Far off the map there
// is nothing to head for and it stays put.
INSTANTIATE_TEST_SUITE_P(NavigationSystem, NavSceneUnreachable,
                         testing::Values(UnreachableCase{"Island", {7, 0, 0}, NavPathStatus::Partial, true},
                                         UnreachableCase{
                                             "OffTheMap", {80, 0, 80}, NavPathStatus::Invalid, false}),
                         [](const testing::TestParamInfo<UnreachableCase>& info) { return info.param.name; });

TEST_F(NavScene, APlotsGroundJoinsTheMeshWhenItAppears) {
    Box("Yard", {0, -0.5f, -15}, {60, 1, 30}, false);
    // Created inactive, so its ground is not in the mesh yet. The plot spans z from 0 to 12, next
    // to the yard, which ends at z = 0; the destination at z = 8 lies on it.
    SceneObject& plot = Box("Plot", {0, -0.5f, 6}, {10, 1, 12}, false, false);
    NavMeshAgent& agent = Worker({0, 0, -10});
    agent.SetDestination({0, 0, 8});
    WalkUntilArrived(agent);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    int tilesBefore = navigation.Mesh().TileCount();
    int rebuildsBefore = navigation.RebuildCount();

    plot.SetActive(true);
    // Activating the object is not enough by itself: the count is checked after a tick, and must
    // have grown by exactly one.
    loop.Tick(1.0f / 30);
    EXPECT_EQ(navigation.RebuildCount(), rebuildsBefore + 1);
    EXPECT_LT(navigation.LastRebuiltTiles(), tilesBefore); // only the tiles under the plot
    // The earlier request ended as Invalid, so the destination is set again once the ground
    // exists.
    agent.SetDestination({0, 0, 8});
    WalkUntilArrived(agent);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {0, 0, 8}), 0.3f);

    // Sold again (or a level reset): the plot's tiles go back.
    plot.SetActive(false);
    loop.Tick(1.0f / 30);
    EXPECT_EQ(navigation.Mesh().TileCount(), tilesBefore);
}

TEST_F(NavScene, MovingTheObjectByHandWarpsTheAgent) {
    Yard();
    NavMeshAgent& agent = Worker({-15, 0, 0});
    agent.SetDestination({-15, 0, 15});
    for (int i = 0; i < 10; ++i)
        loop.Tick(1.0f / 30);
    ASSERT_TRUE(agent.HasPath());
    // Bypasses the agent and writes the transform directly. The next tick must take this as a
    // warp, dropping the path and leaving the object where it was put.
    agent.GetTransform().SetPosition({12, 0, -12});
    loop.Tick(1.0f / 30);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {12, 0, -12}), 0.05f);
    // The point lies 3 above the ground but is accepted, and the transform is updated without a
    // tick. A point far from any mesh is refused.
    EXPECT_TRUE(agent.Warp({-12, 3, 12}));
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {-12, 0, 12}), 0.05f);
    EXPECT_FALSE(agent.Warp({500, 0, 500}));
}

TEST_F(NavScene, StopHoldsTheAgentAndResumeCarriesOn) {
    Yard();
    NavMeshAgent& agent = Worker({-15, 0, -15}, 4);
    agent.SetDestination({-15, 0, 15});
    for (int i = 0; i < 20; ++i)
        loop.Tick(1.0f / 30);
    agent.Stop();
    EXPECT_TRUE(agent.IsStopped());
    // These frames let the agent come to rest before its position is recorded; from then on it
    // must not move at all.
    for (int i = 0; i < 20; ++i)
        loop.Tick(1.0f / 30);
    Vec3 held = agent.GetTransform().Position();
    for (int i = 0; i < 20; ++i)
        loop.Tick(1.0f / 30);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    // No new destination is given, so arriving proves that Stop kept the old one.
    agent.Resume();
    WalkUntilArrived(agent);
    EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {-15, 0, 15}), 0.3f);
}

TEST_F(NavScene, ADisabledAgentRefusesDestinationsAndKeepsItsSettingsInCopies) {
    Yard();
    NavMeshAgent& agent = Worker({-15, 0, 0});
    agent.SetStoppingDistance(1.25f);
    // Disabling comes after the settings, which must survive into the copy even though the source
    // is inactive.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.HasPath());
    SceneObject& copy = scenes.Instantiate(agent.Object());
    NavMeshAgent* copied = copy.GetComponent<NavMeshAgent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->StoppingDistance(), 1.25f);
    EXPECT_FLOAT_EQ(copied->Speed(), 5.0f);
}

// Uses TEST and not the fixture, because NavScene would already have created a NavigationSystem.
TEST(NavigationSystemJoining, WithoutASystemComponentsWarnAndStayInert) {
    // Constructed first, so that it is listening when AddComponent logs the warning.
    testing_support::LogCapture log;
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Farm");
    SceneObject& o = scene.CreateObject("Worker");
    NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "/Worker"), 1);
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    NavigationSystem navigation(scenes);
    // The agent was added before the system and still gets a valid id once the system exists.
    EXPECT_TRUE(agent.Id());
    // One SceneManager accepts a single system at a time.
    EXPECT_THROW(NavigationSystem second(scenes), std::logic_error);
}

} // namespace

TEST_F(NavScene, AgentsKeepClearOfABodyOnlyWhileItIsEnabled) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, false);
    SceneObject& player = scene.CreateObject("Player");
    player.GetTransform().SetPosition({0, 0, 0});
    NavMeshBody& body = player.AddComponent<NavMeshBody>();
    // Together with the agent's 0.5 this asks for a gap of 1.5; the checks accept anything above
    // 1.4 because avoidance gives a little.
    body.SetRadius(1.0f);
    NavMeshAgent& agent = Worker({-8, 0, 0}, 4);
    agent.SetAvoidanceRadius(0.5f);
    // Walks to a point and returns the smallest gap to the player on the way. The player stands at
    // the origin, in the middle of each walk, so an agent that does not avoid it passes nearly
    // through it. The loop gives up after 600 frames, and the check on HasPath then reports the
    // failure.
    auto leastGapWalkingTo = [&](Vec3 to) {
        agent.SetDestination(to);
        float least = 1e9f;
        for (int frame = 0; frame < 30 * 20 && (agent.PathPending() || agent.HasPath()); ++frame) {
            loop.Tick(1.0f / 30);
            least = std::min(least,
                             FlatDistance(agent.GetTransform().Position(), player.GetTransform().Position()));
        }
        EXPECT_FALSE(agent.HasPath());
        return least;
    };
    EXPECT_GT(leastGapWalkingTo({8, 0, 0}), 1.4f);
    body.SetEnabled(false);
    EXPECT_LT(leastGapWalkingTo({-8, 0, 0}), 0.3f) << "a disabled body is still avoided";
    // Enabling the body again must restore avoidance, not just leave its last state behind.
    body.SetEnabled(true);
    EXPECT_GT(leastGapWalkingTo({8, 0, 0}), 1.4f);
}
