/*
 * Bakes small worlds made of boxes into a navigation mesh, then checks paths, nearest points, tile
 * rebuilds and agent movement against distances worked out from those boxes. The mesh tests bake a
 * source of their own, while most agent tests share a fixture whose two-wall yard is baked before
 * the test body runs. Agents are driven in fixed time steps: setting a destination leaves a
 * request pending, a later Update plans it, and further updates walk the path until it is dropped.
 * The tolerances leave room for voxel rounding and for the agent radius that the mesh keeps from
 * walls and edges.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavAgents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace engine;

namespace {

// A flat ground whose top is at y = 0.
NavBox Ground(float minX, float maxX, float minZ, float maxZ) {
    // The centre lies half a unit down and the half height is 0.5, which puts the top at exactly
    // 0. Ground(-20, 0, -10, 10) gives centre (-10, -0.5, 0) and half extents (10, 0.5, 10).
    return {{(minX + maxX) / 2, -0.5f, (minZ + maxZ) / 2}, {(maxX - minX) / 2, 0.5f, (maxZ - minZ) / 2}};
}

// A wall standing on the ground, 2 high.
NavBox Wall(float minX, float maxX, float minZ, float maxZ) {
    // Centre and half height are both 1, so the base rests on the ground's top at y = 0.
    // Wall(-5.5, -4.5, -20, 10) gives centre (-5, 1, -5) and half extents (0.5, 1, 15).
    return {{(minX + maxX) / 2, 1.0f, (minZ + maxZ) / 2}, {(maxX - minX) / 2, 1.0f, (maxZ - minZ) / 2}};
}

// Distance on the ground plane: agents stand on the mesh surface, which voxels put up to a cell high.
float GroundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

// Does the segment p-q (on the ground plane) pass through the rectangle grown by `margin`?
bool SegmentCrossesRect(Vec3 p, Vec3 q, const NavBox& box, float margin) {
    // The margin widens the rectangle on each side: a wall 1 thick with margin 0.3 is tested as
    // 1.6 thick.
    float minX = box.center.x - box.halfExtents.x - margin, maxX = box.center.x + box.halfExtents.x + margin;
    float minZ = box.center.z - box.halfExtents.z - margin, maxZ = box.center.z + box.halfExtents.z + margin;
    // Samples 201 points, both ends included. A segment 30 long is probed every 0.15, much finer
    // than the 1.6 of a grown wall, so a path straight through one cannot slip between samples.
    for (int i = 0; i <= 200; ++i) {
        Vec3 s = p + (q - p) * (static_cast<float>(i) / 200.0f);
        // The comparisons are strict, so a point exactly on the grown border does not count as
        // crossing.
        if (s.x > minX && s.x < maxX && s.z > minZ && s.z < maxZ)
            return true;
    }
    return false;
}

// A 40 × 40 yard with two walls that leave a gap at opposite ends, so a path from west to east
// has to snake: north round the first wall, south round the second.
struct TwoWallYard {
    NavMeshSource source;
    // Runs from the south edge of the yard to z = 10, which leaves 10 units open in the north; the
    // east wall mirrors it. Both stay members so that tests can measure against the same boxes
    // that were baked.
    NavBox west = Wall(-5.5f, -4.5f, -20, 10);
    NavBox east = Wall(4.5f, 5.5f, -10, 20);
    // The walls have their values before this body runs, because default member initialisers are
    // applied first.
    TwoWallYard() {
        source.ground = {Ground(-20, 20, -20, 20)};
        source.obstacles = {west, east};
    }
};

TEST(NavMeshPaths, GoAroundTwoObstacles) {
    TwoWallYard yard;
    NavMesh mesh;
    ASSERT_GT(mesh.Bake(yard.source), 0);
    NavPath path = mesh.FindPath({-15, 0, 0}, {15, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one turn at each of the two walls make four corners.
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(path.corners.front().x, -15, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 15, 0.3f);
    // Even a line through the wall ends, (-15, 0) to (-5, 10) to (5, -10) to (15, 0), measures
    // about 14.1 + 22.4 + 14.1 = 50.6, so the bound of 48 leaves some slack while ruling out a
    // shortcut.
    EXPECT_GT(path.Length(), 30.0f + 2 * 9.0f); // at least out to z = ±10 and back, twice
    bool passedNorth = false, passedSouth = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vec3 a = path.corners[i - 1], b = path.corners[i];
        // The mesh keeps an agent radius (0.5) from walls; allow a little voxel slack.
        EXPECT_FALSE(SegmentCrossesRect(a, b, yard.west, 0.3f)) << "segment " << i << " cuts the west wall";
        EXPECT_FALSE(SegmentCrossesRect(a, b, yard.east, 0.3f)) << "segment " << i << " cuts the east wall";
    }
    for (const Vec3& c : path.corners) {
        // A corner close to the wall's x and beyond its open end shows that the path turned there,
        // rather than only being long enough.
        passedNorth = passedNorth || (std::fabs(c.x + 5) < 1.5f && c.z > 10);
        passedSouth = passedSouth || (std::fabs(c.x - 5) < 1.5f && c.z < -10);
        EXPECT_NEAR(c.y, 0.0f, 0.3f); // on the ground, never on a wall top
    }
    EXPECT_TRUE(passedNorth);
    EXPECT_TRUE(passedSouth);
}

TEST(NavMeshPaths, ObstacleTopsAreNotWalkable) {
    TwoWallYard yard;
    NavMesh mesh;
    mesh.Bake(yard.source);
    // The query starts just above the wall's top at y = 2, so a walkable top would be the closest
    // answer. The reach of 4 in y takes in the ground at 0, and the reach of 2 in x takes in the
    // ground beside the wall.
    auto onWall = mesh.NearestPoint({-5, 2.1f, 0}, {2, 4, 2});
    ASSERT_TRUE(onWall.has_value());
    EXPECT_NEAR(onWall->y, 0.0f, 0.3f);
    // The wall is 0.5 from its middle to its face and the agent radius adds 0.5; 0.1 is given up
    // to voxel rounding, so the point must be more than 0.9 from x = -5.
    EXPECT_GT(std::fabs(onWall->x + 5), 0.5f + 0.4f); // beside the wall, an agent radius off it
}

// A closed building (a barn: a box 3.5 high) on the ground, square or turned: no ground inside it is
// walkable, and a destination inside it is reached at its wall, never inside.
TEST(NavMeshPaths, NoGroundInsideABuildingIsWalkable) {
    // The turned barn covers a different footprint from the straight one, so the second round
    // fails if the bake ignores a box's rotation.
    for (float yaw : {0.0f, 30.0f}) {
        SCOPED_TRACE("turned " + std::to_string(yaw));
        NavMeshSource source;
        source.ground = {Ground(-15, 15, -15, 15)};
        // Its half height equals its centre height, so it stands on the ground. The footprint is 5
        // by 4.5.
        NavBox barn{{2, 1.75f, 1}, {2.5f, 1.75f, 2.25f}, EulerDegrees(Vec3(0, yaw, 0))};
        source.obstacles = {barn};
        NavMesh mesh;
        ASSERT_GT(mesh.Bake(source), 0);
        // Undoing the barn's rotation turns the question into a plain per-axis comparison in the
        // barn's own frame. Exceeding the half extent on one axis is enough to be outside, and
        // height is left out because the points lie on the ground.
        auto outside = [&barn](Vec3 p) {
            const Vec3 local = glm::inverse(barn.rotation) * (p - barn.center);
            return std::fabs(local.x) > barn.halfExtents.x || std::fabs(local.z) > barn.halfExtents.z;
        };
        // Asks from the middle of the barn's floor. The reach of 5 goes past the walls, which are
        // 2.5 and 2.25 away, so there is ground outside to be found.
        const std::optional<Vec3> nearest = mesh.NearestPoint({2, 0, 1}, {5, 1, 5});
        ASSERT_TRUE(nearest.has_value());
        EXPECT_TRUE(outside(*nearest)) << "ground at (" << nearest->x << ", " << nearest->z << ")";
        // The wide reach lets a destination in the middle of the barn be matched to ground outside
        // it. Whether the path counts as complete or partial is left open; it just must not be
        // invalid.
        const NavPath path = mesh.FindPath({-10, 0, 1}, {2, 0, 1}, {5, 4, 5});
        // Has to stop the test on failure, since an invalid path has no corners and back() on an
        // empty list is undefined.
        ASSERT_NE(path.status, NavPathStatus::Invalid);
        EXPECT_TRUE(outside(path.corners.back())) << "the way ends inside the barn";
    }
}

// One destination with the status it must give. The name becomes the last part of the test's name,
// so it may hold only letters, digits and underscores.
struct UnreachablePathCase {
    std::string name;
    Vec3 target;
    NavPathStatus status;
};

class NavMeshUnreachable : public testing::TestWithParam<UnreachablePathCase> {};

TEST_P(NavMeshUnreachable, ReportsInsteadOfFailing) {
    // A field with an island beyond a 4-unit gap and a walled-in pen in the middle.
    NavMeshSource source;
    // The main ground ends at x = 0 and the island starts at x = 4.
    source.ground = {Ground(-20, 0, -10, 10), Ground(4, 10, -3, 3)};
    // The short walls run the full width between the outer faces of the long ones and overlap them
    // at the corners, so the ring has no opening. The floor left inside spans x -14 to -6 and z -4
    // to 4.
    source.obstacles = {Wall(-15, -14, -5, 5), Wall(-6, -5, -5, 5), Wall(-15, -5, -5, -4),
                        Wall(-15, -5, 4, 5)};
    NavMesh mesh;
    ASSERT_GT(mesh.Bake(source), 0);
    // Starts in a corner of the main ground, outside the pen, so that both the pen and the island
    // are cut off from it.
    NavPath path = mesh.FindPath({-18, 0, 8}, GetParam().target);
    EXPECT_EQ(path.status, GetParam().status);
    // An invalid result must come without corners, while a partial one must still carry a usable
    // path that ends more than 1 unit from the target.
    if (path.status == NavPathStatus::Invalid) {
        EXPECT_TRUE(path.corners.empty());
    } else {
        ASSERT_FALSE(path.corners.empty());
        EXPECT_GT(glm::length(path.corners.back() - GetParam().target), 1.0f); // stops short
    }
}

// The first two targets have walkable ground under them that is not connected to the start, which
// gives a partial path. The last two have no mesh near them, one being far to the side and one 30
// units up, which gives an invalid one.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshUnreachable,
    testing::Values(UnreachablePathCase{"IslandAcrossAGap", {7, 0, 0}, NavPathStatus::Partial},
                    UnreachablePathCase{"InsideAWalledPen", {-10, 0, 0}, NavPathStatus::Partial},
                    UnreachablePathCase{"FarOffTheMesh", {100, 0, 100}, NavPathStatus::Invalid},
                    UnreachablePathCase{"HighAboveTheMesh", {-15, 30, 0}, NavPathStatus::Invalid}),
    [](const testing::TestParamInfo<UnreachablePathCase>& info) { return info.param.name; });

TEST(NavMeshPaths, PartialPathEndsAtTheNearestReachableEdge) {
    NavMeshSource source;
    source.ground = {Ground(-20, 0, -10, 10), Ground(4, 10, -3, 3)};
    NavMesh mesh;
    mesh.Bake(source);
    // Start and target share z = 0, so the closest reachable point lies straight ahead on the edge
    // at x = 0.
    NavPath path = mesh.FindPath({-18, 0, 0}, {7, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_NEAR(path.corners.back().x, -0.5f, 0.4f); // the main ground's edge, less the agent radius
}

TEST(NavMeshBake, RebakeAddsNewGroundByRebuildingOnlyTheTilesItTouches) {
    NavMeshSettings settings;
    settings.tileCells = 32; // 9.6 units per tile
    NavMesh mesh(settings);
    NavMeshSource source;
    // The ground measures 60 by 30 and so spans many tiles of 9.6, which leaves some that a local
    // rebuild has no need to touch.
    source.ground = {Ground(-30, 30, -30, 0)};
    int first = mesh.Bake(source);
    ASSERT_GT(first, 0);
    int tilesBefore = mesh.TileCount();
    uint64_t versionBefore = mesh.Version();
    // The target lies 10 units past the northern edge at z = 0, where there is no mesh yet.
    EXPECT_EQ(mesh.FindPath({0, 0, -10}, {0, 0, 10}).status, NavPathStatus::Invalid);

    // A bought plot adds ground north of the yard.
    NavBox plot = Ground(-5, 5, 0, 15);
    // The plot starts at z = 0, exactly where the yard ends, so the two must join into one
    // walkable surface.
    source.ground.push_back(plot);
    // Centre plus and minus half extents gives the true bounds only because the plot is not
    // rotated: here (-5, -1, 0) to (5, 0, 15).
    Vec3 min = plot.center - plot.halfExtents, max = plot.center + plot.halfExtents;
    int rebuilt = mesh.Rebake(source, min, max);
    EXPECT_GT(rebuilt, 0);
    EXPECT_LT(rebuilt, tilesBefore); // the far corners of the yard were left alone
    EXPECT_GT(mesh.TileCount(), tilesBefore);
    // The version has to differ after a rebake, so that a holder of the mesh can tell that it
    // changed.
    EXPECT_NE(mesh.Version(), versionBefore);
    NavPath path = mesh.FindPath({0, 0, -10}, {0, 0, 10});
    EXPECT_EQ(path.status, NavPathStatus::Complete);

    // And leaves again when the plot is taken away.
    source.ground.pop_back();
    // The plot is already gone from the source, so the old bounds must be passed to say which
    // tiles to build again. Tiles left without ground must disappear, or the count would not
    // return to its first value.
    mesh.Rebake(source, min, max);
    EXPECT_EQ(mesh.TileCount(), tilesBefore);
    EXPECT_EQ(mesh.FindPath({0, 0, -10}, {0, 0, 10}).status, NavPathStatus::Invalid);
}

TEST(NavMeshBake, ReportsTheGroundHeightWhereverTheGroundIs) {
    NavMeshSource source;
    // Three separate patches with their tops at 0, 1.37 and -3. The centre is set half a
    // thickness, 0.25, below the wanted top.
    source.ground = {Ground(-10, 0, -5, 5),
                     {{8, 1.37f - 0.25f, 0}, {3, 0.25f, 5}, kIdentityRotation},
                     {{-5, -3.0f - 0.25f, 20}, {3, 0.25f, 3}, kIdentityRotation}};
    NavMesh mesh;
    mesh.Bake(source);
    const float cell = mesh.Settings().cellHeight;
    // Each query starts at most 0.5 above its own patch and well to the side of the others, so
    // each answer can come from one patch only.
    auto level = mesh.NearestPoint({-5, 0.5f, 0});
    auto raised = mesh.NearestPoint({8, 1.5f, 0});
    auto sunken = mesh.NearestPoint({-5, -2.5f, 20});
    ASSERT_TRUE(level && raised && sunken);
    EXPECT_NEAR(level->y, 0.0f, 0.01f);
    EXPECT_NEAR(sunken->y, -3.0f, 0.01f);
    // A height such as 1.37 may be rounded up to the next voxel layer, so the answer may lie up to
    // one cell above the true top, but not below it beyond the 0.01 tolerance.
    EXPECT_GE(raised->y, 1.37f - 0.01f);
    EXPECT_LE(raised->y, 1.37f + cell);
}

TEST(NavMeshBake, EmptySourceBakesNothingAndAnswersInvalid) {
    NavMesh mesh;
    // An empty source is a valid input: the bake reports 0 and the queries that follow must still
    // answer instead of failing.
    EXPECT_EQ(mesh.Bake({}), 0);
    EXPECT_EQ(mesh.TileCount(), 0);
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}).has_value());
}

// ---------------------------------------------------------------- agents

class NavAgentsTest : public testing::Test {
protected:
    // A failed assertion here makes the test framework skip the test body, so no test runs on an
    // empty mesh.
    void SetUp() override { ASSERT_GT(mesh.Bake(yard.source), 0); }

    // Updates at 30 frames per second until the agent has no path, or the time runs out.
    int RunUntilArrived(AgentId agent, float seconds = 60) {
        // The count does not include the update on which the agent arrived. On a timeout it equals
        // seconds * 30, 1800 by default, so callers detect one by comparing with a limit.
        int frames = 0;
        for (; frames < seconds * 30; ++frames) {
            agents.Update(1.0f / 30);
            // Both conditions are needed: an agent that still waits for its plan has no path
            // either and would be taken for one that has arrived.
            if (!agents.PathPending(agent) && !agents.HasPath(agent))
                break;
        }
        return frames;
    }

    TwoWallYard yard;
    NavMesh mesh;
    // Must be declared after the mesh it is built from. It is created before SetUp bakes, yet
    // agents find the baked ground, so it works on this very mesh and not on a snapshot of it.
    NavAgents agents{mesh};
};

TEST_F(NavAgentsTest, PlansOnTheNextUpdateThenWalksAroundTheWalls) {
    // The values are speed, angular speed in degrees per second, acceleration and stopping
    // distance.
    AgentId a = agents.Add({-15, 0, 0}, kIdentityRotation, {5, 360, 20, 0});
    ASSERT_TRUE(agents.IsOnNavMesh(a));
    ASSERT_TRUE(agents.SetDestination(a, {15, 0, 0}));
    EXPECT_TRUE(agents.PathPending(a));
    // While the plan is pending the distance is infinite, so code that compares it with a
    // threshold cannot mistake a waiting agent for one that has arrived.
    EXPECT_EQ(agents.RemainingDistance(a), std::numeric_limits<float>::infinity());
    agents.Update(1.0f / 30);
    EXPECT_FALSE(agents.PathPending(a));
    EXPECT_TRUE(agents.HasPath(a));
    EXPECT_EQ(agents.PathStatus(a), NavPathStatus::Complete);
    // The straight line is just 30 long, so this shows that the distance is measured along the
    // planned path.
    EXPECT_GT(agents.RemainingDistance(a), 45.0f);

    float leastDistanceToWalls = 1e9f;
    for (int frame = 0; frame < 60 * 30 && agents.HasPath(a); ++frame) {
        agents.Update(1.0f / 30);
        Vec3 p = agents.Position(a);
        for (const NavBox* wall : {&yard.west, &yard.east}) {
            // Distance from a point to a rectangle: on each axis only the part beyond the wall
            // counts, and 0 within its span. From (-3, 0) to the west wall, dx is 2 - 0.5 = 1.5
            // and dz is 0, so the distance is 1.5.
            float dx = std::max(0.0f, std::fabs(p.x - wall->center.x) - wall->halfExtents.x);
            float dz = std::max(0.0f, std::fabs(p.z - wall->center.z) - wall->halfExtents.z);
            leastDistanceToWalls = std::min(leastDistanceToWalls, std::sqrt(dx * dx + dz * dz));
        }
        EXPECT_LE(glm::length(agents.Velocity(a)), 5.0f + 1e-3f);
    }
    EXPECT_FALSE(agents.HasPath(a));
    EXPECT_LT(GroundDistance(agents.Position(a), Vec3(15, 0, 0)), 0.3f);
    // The mesh keeps the agent's centre 0.5 from walls; 0.2 of that is allowed for voxel rounding
    // and for cutting corners while turning.
    EXPECT_GT(leastDistanceToWalls, 0.3f);
}

struct ArrivalCase {
    std::string name;
    float stoppingDistance;
    bool autoBraking;
};

// Takes the parameter interface instead of TestWithParam, because the fixture already derives from
// testing::Test and a second copy of that base would be ambiguous.
class NavAgentsArrival : public NavAgentsTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavAgentsArrival, StopsWithinItsStoppingDistanceAndDropsThePath) {
    const ArrivalCase& c = GetParam();
    NavAgentParams params;
    params.speed = 4;
    params.acceleration = 8;
    params.stoppingDistance = c.stoppingDistance;
    params.autoBraking = c.autoBraking;
    AgentId a = agents.Add({-15, 0, -5}, kIdentityRotation, params);
    // Five units straight ahead along the strip west of the first wall, so no turn affects the
    // stopping distance.
    Vec3 target(-10, 0, -5);
    agents.SetDestination(a, target);
    int frames = RunUntilArrived(a);
    // The run gives up after 60 seconds; arriving must take less than half of that.
    ASSERT_LT(frames, 30 * 30);
    float distance = GroundDistance(agents.Position(a), target);
    EXPECT_LE(distance, c.stoppingDistance + 0.06f);
    // Guards against stopping too far inside the circle. It matters for the stops of 1.5, where
    // the agent must be at least 1.2 away; for the shorter stops the bound is negative.
    EXPECT_GE(distance, c.stoppingDistance - 0.3f);
    EXPECT_LE(agents.RemainingDistance(a), c.stoppingDistance + 0.06f);
    // One more second lets an agent that does not brake lose its speed: shedding 4 at a rate of 8
    // takes 0.5 seconds, over which it may coast about 1 unit.
    for (int i = 0; i < 30; ++i)
        agents.Update(1.0f / 30);
    EXPECT_LT(glm::length(agents.Velocity(a)), 1e-3f); // settled
    if (c.autoBraking) {
        // Braked in: it never left the stopping circle on the far side.
        EXPECT_LE(GroundDistance(agents.Position(a), target), c.stoppingDistance + 0.06f);
    }
}

INSTANTIATE_TEST_SUITE_P(NavAgents, NavAgentsArrival,
                         testing::Values(ArrivalCase{"OnTheSpot", 0.0f, true},
                                         ArrivalCase{"ShortOfIt", 1.5f, true},
                                         // Braking toward a short stop ends a rounding error short of it.
                                         ArrivalCase{"JustShortOfIt", 0.1f, true},
                                         ArrivalCase{"WithoutBraking", 1.5f, false}),
                         [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F(NavAgentsTest, UnreachableDestinationsNeverHang) {
    AgentId a = agents.Add({-15, 0, 0}, kIdentityRotation);
    agents.SetDestination(a, {100, 0, 100});
    agents.Update(1.0f / 30);
    // A plan that fails must still clear the pending flag, or code that waits for it would wait
    // for ever.
    EXPECT_FALSE(agents.PathPending(a));
    EXPECT_FALSE(agents.HasPath(a));
    EXPECT_EQ(agents.PathStatus(a), NavPathStatus::Invalid);
    EXPECT_LT(GroundDistance(agents.Position(a), Vec3(-15, 0, 0)), 0.1f);

    // Adding an agent away from the mesh still gives a usable id, but its requests are refused
    // through the return value.
    AgentId offMesh = agents.Add({200, 0, 200}, kIdentityRotation);
    EXPECT_FALSE(agents.IsOnNavMesh(offMesh));
    EXPECT_FALSE(agents.SetDestination(offMesh, {0, 0, 0}));
    EXPECT_EQ(agents.PathStatus(offMesh), NavPathStatus::Invalid);
    EXPECT_FALSE(agents.Warp(offMesh, {300, 0, 300}));
}

TEST_F(NavAgentsTest, StopBrakesAndResumeCarriesOn) {
    AgentId a = agents.Add({-15, 0, -15}, kIdentityRotation, {4, 360, 8, 0});
    agents.SetDestination(a, {-15, 0, 15});
    // One second at a speed of at most 4 covers a small part of the 30 units, so the agent is
    // stopped in mid-walk.
    for (int i = 0; i < 30; ++i)
        agents.Update(1.0f / 30);
    agents.SetStopped(a, true);
    // Braking from 4 at a rate of 8 takes about half of this second, so the position read next
    // belongs to an agent at rest.
    for (int i = 0; i < 30; ++i)
        agents.Update(1.0f / 30);
    Vec3 held = agents.Position(a);
    for (int i = 0; i < 30; ++i)
        agents.Update(1.0f / 30);
    // Compared exactly, since a stopped agent must not drift at all.
    EXPECT_EQ(agents.Position(a), held);
    // Stopping keeps the path, which is why the walk can go on below without a new destination.
    EXPECT_TRUE(agents.HasPath(a));
    agents.SetStopped(a, false);
    RunUntilArrived(a);
    EXPECT_LT(GroundDistance(agents.Position(a), Vec3(-15, 0, 15)), 0.3f);
}

TEST_F(NavAgentsTest, AccelerationAndAngularSpeedLimitTheFirstFrame) {
    AgentId a = agents.Add({-15, 0, 0}, kIdentityRotation, {5, 90, 6, 0});
    agents.SetDestination(a, {-15, 0, -10}); // straight behind it (facing +Z)
    // The same update plans and takes the first step: 6 * 0.1 gives a speed of 0.6, and 90 * 0.1
    // gives a turn of 9 degrees.
    agents.Update(0.1f);
    EXPECT_NEAR(glm::length(agents.Velocity(a)), 0.6f, 0.05f);
    // The angle of a unit quaternion is twice the arc cosine of w. The absolute value is taken
    // because q and -q are the same rotation, and the cap at 1 keeps rounding from making acos
    // return NaN.
    float turned = glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(agents.Rotation(a).w))));
    EXPECT_NEAR(turned, 9.0f, 0.5f);
}

TEST_F(NavAgentsTest, WarpDropsThePathAndPlacesOnTheMesh) {
    AgentId a = agents.Add({-15, 0, 0}, kIdentityRotation);
    agents.SetDestination(a, {15, 0, 0});
    agents.Update(1.0f / 30);
    // The point lies 1.5 above the ground, and the agent must be put down on the mesh below it.
    ASSERT_TRUE(agents.Warp(a, {10, 1.5f, 10}));
    EXPECT_FALSE(agents.HasPath(a));
    EXPECT_NEAR(agents.Position(a).y, 0.0f, 0.3f);
    EXPECT_NEAR(agents.Position(a).x, 10.0f, 0.1f);
    // A further update shows that nothing of the old route pulls the agent away.
    agents.Update(1.0f / 30);
    EXPECT_NEAR(agents.Position(a).x, 10.0f, 0.1f);
}

TEST_F(NavAgentsTest, AFloodOfRequestsIsPlannedAFewPerUpdate) {
    // With ten requests and four plans per update, 6 are left after the first update, 2 after the
    // second and none after the third.
    agents.SetPlansPerUpdate(4);
    std::vector<AgentId> crowd;
    for (int i = 0; i < 10; ++i) {
        crowd.push_back(agents.Add({-15, 0, -15.0f + 3 * i}, kIdentityRotation));
        agents.SetDestination(crowd.back(), {15, 0, 0});
    }
    auto pending = [&] {
        int n = 0;
        for (AgentId a : crowd)
            n += agents.PathPending(a) ? 1 : 0;
        return n;
    };
    agents.Update(1.0f / 30);
    EXPECT_EQ(pending(), 6);
    agents.Update(1.0f / 30);
    EXPECT_EQ(pending(), 2);
    agents.Update(1.0f / 30);
    EXPECT_EQ(pending(), 0);
}

TEST(NavAgentsRebake, AgentsReplanWhenNewGroundAppears) {
    NavMeshSource source;
    source.ground = {Ground(-20, 20, -20, 0)};
    NavMesh mesh;
    mesh.Bake(source);
    NavAgents agents(mesh);
    AgentId a = agents.Add({0, 0, -10}, kIdentityRotation, {6, 360, 20, 0});
    agents.SetDestination(a, {0, 0, 8});
    agents.Update(1.0f / 30);
    EXPECT_EQ(agents.PathStatus(a), NavPathStatus::Invalid);

    NavBox plot = Ground(-4, 4, 0, 12);
    source.ground.push_back(plot);
    // The source given to Rebake holds the whole world, old ground included; the bounds only say
    // where it changed.
    mesh.Rebake(source, plot.center - plot.halfExtents, plot.center + plot.halfExtents);
    // Asked for again because the first request has already ended as invalid.
    agents.SetDestination(a, {0, 0, 8});
    // The way is 18 long, about 3 seconds at speed 6, so 10 seconds is ample.
    for (int i = 0; i < 30 * 10 && (agents.PathPending(a) || agents.HasPath(a)); ++i)
        agents.Update(1.0f / 30);
    EXPECT_EQ(agents.PathStatus(a), NavPathStatus::Complete);
    EXPECT_LT(GroundDistance(agents.Position(a), Vec3(0, 0, 8)), 0.3f);
}

TEST(NavAgentsRebake, AWalkingAgentKeepsGoingAcrossARebake) {
    NavMeshSource source;
    source.ground = {Ground(-20, 20, -20, 20)};
    NavMesh mesh;
    mesh.Bake(source);
    NavAgents agents(mesh);
    AgentId a = agents.Add({-15, 0, 0}, kIdentityRotation, {5, 360, 20, 0});
    agents.SetDestination(a, {15, 0, 0});
    // After one second at a speed of at most 5 the agent is no further than x = -10, far from
    // where the fence will stand.
    for (int i = 0; i < 30; ++i)
        agents.Update(1.0f / 30);
    source.obstacles.push_back(Wall(10, 11, -20, 20)); // a fence goes up across its way
    // The bounds match the fence's own box. It spans the whole ground from south to north, so no
    // way round it is left.
    mesh.Rebake(source, {10, 0, -20}, {11, 2, 20});
    // No destination is set again: this one update must notice the changed mesh and plan anew by
    // itself.
    agents.Update(1.0f / 30);
    EXPECT_FALSE(agents.PathPending(a));
    EXPECT_EQ(agents.PathStatus(a), NavPathStatus::Partial);
    for (int i = 0; i < 30 * 20 && agents.HasPath(a); ++i)
        agents.Update(1.0f / 30);
    EXPECT_LT(agents.Position(a).x, 10.0f);
    // The fence's face is at x = 10 and the radius takes 0.5 off, so the walk should end near 9.5.
    EXPECT_GT(agents.Position(a).x, 8.5f);
}

} // namespace
