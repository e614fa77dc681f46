// Staff workers on the shipped farms: a tick comes StateDelay after the first request however many
// follow it; a backpack filled mid-field sends the worker to the barn and back to where it stopped; a
// barn that refuses the crop keeps the worker waiting beside it with its bubble until the barn has
// room; the later farms give every field its own worker, and one whose plot is not bought waits
// beside its field. The staff bot plays the whole loop through the binary.
#include "game/buildings/Staff.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "game/buildings/Barn.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/machines/StaffSettings.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace furrow;

namespace {

constexpr float kStep = 0.05f;

class StaffOnAFarm : public testing_support::ShippedGame {
protected:
    // Boots a fresh save at `levelIndex` (0 the tutorial, 1 the first farm past it).
    void Boot(int levelIndex) {
        StartGame(levelIndex, kStep);
        ASSERT_TRUE(RunUntil([this] { return Worker() && Worker()->StateMachine(); }, 30))
            << game->FatalError();
        staff = Worker();
    }

    Staff* Worker() const {
        engine::Scene* scene = game->Scenes().ActiveScene();
        if (!scene)
            return nullptr;
        auto workers = scene->FindComponents<Staff>();
        return workers.empty() ? nullptr : workers.front();
    }

    bool InState(const std::string& name) const { return staff->StateName() == name; }
    IHarvestBackpack& Store() const { return *staff->HarvestBackpack(); }
    IHarvestBackpack& BarnStore() const { return *staff->TargetBarn()->HarvestBackpack(); }
    HarvestType Crop() const { return staff->TargetField()->HarvestType; }
    int Capacity() const { return game->Container().Resolve<StaffSettings>().StaffBackpackCapacity; }

    Staff* staff = nullptr;
};

} // namespace

TEST_F(StaffOnAFarm, ATickComesStateDelayAfterTheFirstRequestHoweverManyFollow) {
    Boot(1);
    ASSERT_TRUE(RunUntil([this] { return !staff->IsTickPending(); }, 10));
    const float delay = staff->StateDelay;
    ASSERT_GT(delay, 4 * kStep);
    staff->TryTick();
    Run(delay / 2);
    staff->TryTick(); // merged into the pending one, which keeps its time
    EXPECT_TRUE(staff->IsTickPending());
    Run(delay / 2 - 2 * kStep);
    EXPECT_TRUE(staff->IsTickPending());
    Run(3 * kStep);
    EXPECT_FALSE(staff->IsTickPending()) << "the second request did not push the tick back";
}

TEST_F(StaffOnAFarm, AFullBackpackMidFieldSendsTheWorkerToTheBarnAndBackToWhereItStopped) {
    Boot(1);
    ASSERT_TRUE(
        RunUntil([this] { return InState("Cultivate") && staff->Cultivating()->PathIndex() >= 3; }, 60));
    const int barnBefore = BarnStore().GetCount(Crop());
    Store().Collect(Crop(), Capacity() - Store().CollectedHarvests().Count());
    ASSERT_TRUE(RunUntil([this] { return InState("Deliver"); }, staff->StateDelay + 1));
    const int stoppedAt = staff->Cultivating()->PathIndex();
    ASSERT_TRUE(RunUntil([this] { return InState("ToFieldPath"); }, 60)) << staff->StateName();
    EXPECT_EQ(Store().CollectedHarvests().Count(), 0);
    EXPECT_EQ(BarnStore().GetCount(Crop()), barnBefore + Capacity());
    ASSERT_TRUE(RunUntil([this] { return InState("Cultivate"); }, 30)) << staff->StateName();
    EXPECT_EQ(staff->Cultivating()->PathIndex(), stoppedAt) << "it drives on to the point it was heading for";
}

TEST_F(StaffOnAFarm, ABarnThatRefusesTheCropKeepsTheWorkerWaitingWithItsBubbleUntilItHasRoom) {
    Boot(1);
    const int barnCapacity = game->Container().Resolve<StaffSettings>().BarnBackpackSingleHarvestCapacity;
    BarnStore().Collect(Crop(), barnCapacity - BarnStore().GetCount(Crop()));
    ASSERT_FALSE(BarnStore().CanCollect(Crop()));
    ASSERT_TRUE(RunUntil([this] { return InState("Cultivate"); }, 30));
    Store().Collect(Crop(), Capacity());
    ASSERT_TRUE(RunUntil([this] { return InState("IdleAtBarn"); }, 90));
    EXPECT_EQ(Store().GetCount(Crop()), Capacity()) << "the refused crop stays with the worker";
    engine::SceneObject* bubble = staff->Object().Find("Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->ActiveSelf());

    BarnStore().Get(Crop(), barnCapacity); // the player takes everything
    ASSERT_TRUE(RunUntil([this] { return InState("Deliver"); }, staff->StateDelay + 0.5f));
    ASSERT_TRUE(RunUntil([this] { return InState("ToFieldPath"); }, 60));
    EXPECT_EQ(BarnStore().GetCount(Crop()), Capacity());
    EXPECT_FALSE(bubble->ActiveSelf());
}

// The later farms give every field a worker of its own; on any farm, a worker whose plot is not bought
// waits beside its field, and no two workers end up standing on each other.
TEST_F(StaffOnAFarm, EveryFieldHasItsOwnWorkerAndOneWhosePlotIsNotBoughtWaitsBesideIt) {
    struct Case {
        int level;
        bool workerPerField;
    };
    for (const Case c : {Case{0, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Boot(c.level);
        const engine::Scene& scene = *game->Scenes().ActiveScene();
        const std::vector<Staff*> workers = scene.FindComponents<Staff>(true);
        if (c.workerPerField)
            for (const PlantingField* field : scene.FindComponents<PlantingField>(true))
                EXPECT_EQ(std::count_if(workers.begin(), workers.end(),
                                        [field](const Staff* w) { return w->TargetField() == field; }),
                          1)
                    << field->Object().Name() << " has not exactly one worker";
        Run(40);
        int waiting = 0;
        for (Staff* worker : workers) {
            if (worker->TargetField()->Object().ActiveInHierarchy())
                continue;
            ++waiting;
            EXPECT_STREQ(worker->StateName(), "IdleAtField") << worker->Object().Name();
            EXPECT_EQ(worker->HarvestBackpack()->CollectedHarvests().Count(), 0) << worker->Object().Name();
        }
        EXPECT_GT(waiting, 0) << "every plot is bought from the start";
        for (size_t i = 0; i < workers.size(); ++i)
            for (size_t j = i + 1; j < workers.size(); ++j) {
                const engine::Vec3 gap =
                    workers[i]->GetTransform().Position() - workers[j]->GetTransform().Position();
                EXPECT_GT(std::hypot(gap.x, gap.z), 1.0f)
                    << workers[i]->Object().Name() << " stands on " << workers[j]->Object().Name();
            }
    }
}

namespace {

// Every line in `lines` appears in `output`, in that order, and the player took its place to watch.
void StaffExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    ASSERT_TRUE(testing_support::PrintedInOrder(output, lines));
    // Walking to its place beside the field takes as long as the worker's walk: either may arrive first.
    EXPECT_NE(output.find("autoplay: the player stands aside"), std::string::npos) << output;
}

testing_support::CommandResult StaffBotRun(const testing_support::TempDir& data) {
    return testing_support::RunCommand(
        std::string(FURROW_BINARY) + " --headless --seed 7 --autoplay staff --content " +
        testing_support::ShippedContentDir().string() + " --data-dir " + data.Path().string());
}

} // namespace

TEST(StaffBot, AWorkerCultivatesUnloadsStepsAsideAndResumesThroughTheBinary) {
    testing_support::TempDir data;
    // A save past the tutorial: the first farm, with its worker on a bought field.
    testing_support::SaveAtLevel(data.Path(), 1);
    const testing_support::CommandResult run = StaffBotRun(data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    StaffExpectInOrder(run.output,
                       {"autoplay: staff Worker2 on the", "autoplay: worker Cultivate",
                        "autoplay: worker Deliver", "at the barn, which now holds",
                        "the field went through a whole cycle", "autoplay: the worker stepped aside",
                        "autoplay: the worker resumed cultivating"});
}

// A new farm: the tutorial's worker waits beside its field until the bot has earned and bought its plot.
TEST(StaffBot, OnANewFarmTheBotBuysTheWorkersFieldAndThenWatchesTheWholeLoop) {
    testing_support::TempDir data;
    const testing_support::CommandResult run = StaffBotRun(data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    StaffExpectInOrder(run.output,
                       {"autoplay: staff Worker2's Corn field is for sale", "autoplay: worker IdleAtField",
                        "autoplay: sold 60 Wheat", "autoplay: to plot 1 (/Farm/Fields/Plot2)",
                        "autoplay: plot 1 bought for ", "money, its field is in play",
                        "autoplay: staff Worker2 on the Corn field", "autoplay: worker Cultivate",
                        "autoplay: worker Deliver", "at the barn, which now holds",
                        "the field went through a whole cycle", "autoplay: the worker stepped aside",
                        "autoplay: the worker resumed cultivating"});
}

namespace {

// Where `p` is in the box's own frame, on the ground.
engine::Vec2 StaffOnFootprint(engine::Vec3 p, const engine::NavBox& box) {
    const engine::Vec3 local = glm::inverse(box.rotation) * (p - box.center);
    return {local.x, local.z};
}

// How far the worker's footprint stays from a box on the ground (negative: inside it).
float StaffGapToBox(engine::Vec3 p, const engine::NavBox& box, float footprint) {
    const engine::Vec2 q = StaffOnFootprint(p, box);
    const float dx = std::fabs(q.x) - box.halfExtents.x;
    const float dz = std::fabs(q.y) - box.halfExtents.z;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
    return (dx > 0 || dz > 0 ? outside : std::max(dx, dz)) - footprint;
}

// Whether the straight line from `a` to `b` passes over the box's footprint (clipped slab by slab).
bool StaffSegmentCrossesBox(engine::Vec3 a, engine::Vec3 b, const engine::NavBox& box) {
    const engine::Vec2 from = StaffOnFootprint(a, box);
    const engine::Vec2 along = StaffOnFootprint(b, box) - from;
    const float half[2] = {box.halfExtents.x, box.halfExtents.z};
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(along[axis]) < 1e-6f) {
            if (std::fabs(from[axis]) >= half[axis])
                return false;
            continue;
        }
        float t0 = (-half[axis] - from[axis]) / along[axis];
        float t1 = (half[axis] - from[axis]) / along[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter < leave;
}

// The barn's walls as the player bumps into them: the solid box among its colliders, in the world.
std::optional<engine::NavBox> StaffBarnFootprint(const Barn& barn) {
    for (const engine::BoxCollider* wall : barn.Object().GetComponentsInChildren<engine::BoxCollider>()) {
        if (wall->IsTrigger())
            continue;
        const engine::Transform& t = wall->GetTransform();
        return engine::NavBox{t.TransformPoint(wall->Center()), wall->Size() * t.LossyScale() * 0.5f,
                              t.Rotation()};
    }
    return std::nullopt;
}

} // namespace

// The barn is carved out of the mesh: no walkable ground under it, and the ways the mesh finds from one
// side of it to the other (west to east, front to back) go round it.
TEST_F(StaffOnAFarm, TheBarnIsCarvedOutOfTheMeshSoEveryWayPastItGoesRound) {
    for (int level : {0, 1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Boot(level);
        const std::optional<engine::NavBox> walls = StaffBarnFootprint(*staff->TargetBarn());
        ASSERT_TRUE(walls.has_value()) << "the barn has no walls";
        const engine::NavBox box = *walls;
        engine::NavigationSystem* navigation = engine::NavigationSystem::For(game->Scenes());
        ASSERT_NE(navigation, nullptr);
        navigation->RebuildNow();
        const engine::NavMesh& mesh = navigation->Mesh();
        const engine::Vec3 ground(box.center.x, 0, box.center.z);
        const std::optional<engine::Vec3> nearest = mesh.NearestPoint(ground, box.halfExtents + 2.0f);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_GT(StaffGapToBox(*nearest, box, 0.0f), 0.0f)
            << "walkable ground under the barn at (" << nearest->x << ", " << nearest->z << ")";

        const engine::Vec3 across = box.rotation * engine::Vec3(box.halfExtents.x + 2, 0, 0);
        const engine::Vec3 behind = box.rotation * engine::Vec3(0, 0, box.halfExtents.z + 2);
        const std::pair<engine::Vec3, engine::Vec3> ways[] = {
            {ground - across, ground + across},
            {ground - behind, ground + behind},
        };
        for (const auto& [from, to] : ways) {
            const engine::NavPath path = mesh.FindPath(from, to);
            ASSERT_EQ(path.status, engine::NavPathStatus::Complete)
                << "no way from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")";
            ASSERT_GE(path.corners.size(), 2u);
            for (size_t i = 0; i + 1 < path.corners.size(); ++i)
                EXPECT_FALSE(StaffSegmentCrossesBox(path.corners[i], path.corners[i + 1], box))
                    << "the way from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z
                    << ") runs through the barn at corner " << i;
        }
    }
}

TEST_F(StaffOnAFarm, OnTheWayToTheBarnTheWorkerKeepsClearOfThePlayerAndOfTheBarn) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Boot(level);
        const std::optional<engine::NavBox> walls = StaffBarnFootprint(*staff->TargetBarn());
        ASSERT_TRUE(walls.has_value()) << "the barn has no walls";
        const engine::NavBox box = *walls;
        PlayerController* player = game->Container().Resolve<GlobalData>().PlayerController().Value().Get();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(RunUntil([this] { return InState("Cultivate"); }, 60));
        Store().Collect(Crop(), Capacity() - Store().CollectedHarvests().Count());
        ASSERT_TRUE(RunUntil([this] { return InState("Deliver"); }, staff->StateDelay + 1));
        // The player stands still halfway along the worker's way to the barn.
        const engine::Vec3 from = staff->GetTransform().Position();
        const engine::Vec3 to = staff->Agent().Destination();
        player->GetTransform().SetPosition((from + to) * 0.5f);
        Run(0.2f);
        ASSERT_LT(glm::length(player->GetTransform().Position() - (from + to) * 0.5f), 0.5f);
        float leastToPlayer = 1e9f, leastToBarn = 1e9f;
        ASSERT_TRUE(RunUntil(
            [&] {
                const engine::Vec3 p = staff->GetTransform().Position();
                const engine::Vec3 q = player->GetTransform().Position();
                leastToPlayer = std::min(leastToPlayer, std::hypot(p.x - q.x, p.z - q.z));
                leastToBarn = std::min(leastToBarn, StaffGapToBox(p, box, 0.4f));
                return InState("ToFieldPath") && Store().CollectedHarvests().Count() == 0;
            },
            120))
            << staff->StateName();
        EXPECT_GT(leastToPlayer, 1.2f) << "walked into the player standing on its way";
        EXPECT_GT(leastToBarn, 0.0f) << "unloaded from inside the barn's footprint";
    }
}

TEST_F(StaffOnAFarm, AWalkingWorkerBobsAndSwaysThroughItsWalkBlendAndStandsStillWhenItWaits) {
    Boot(1);
    engine::SceneObject* farmer = staff->Object().Find("Model/Farmer");
    ASSERT_NE(farmer, nullptr);
    auto swing = [&](float seconds) {
        float low = 1e9f, high = -1e9f;
        RunUntil(
            [&] {
                const float y = farmer->GetTransform().LocalPosition().y;
                low = std::min(low, y);
                high = std::max(high, y);
                return false;
            },
            seconds);
        return high - low;
    };
    // On its way to the field: walking, the blend eased up to 1.
    ASSERT_TRUE(RunUntil([this] { return InState("ToFieldPath") && staff->FarmerMove() > 0.99f; }, 10));
    ASSERT_TRUE(staff->Agent().HasPath());
    EXPECT_GT(swing(0.6f), 0.03f) << "the walk blend does not move the farmer";
    // Waiting beside the barn that refuses its crop: the blend back at 0, the farmer at rest.
    BarnStore().Collect(Crop(), game->Container().Resolve<StaffSettings>().BarnBackpackSingleHarvestCapacity -
                                    BarnStore().GetCount(Crop()));
    ASSERT_TRUE(RunUntil([this] { return InState("Cultivate"); }, 60));
    Store().Collect(Crop(), Capacity());
    ASSERT_TRUE(RunUntil([this] { return InState("IdleAtBarn") && staff->FarmerMove() < 0.01f; }, 90));
    EXPECT_LT(swing(0.6f), 0.005f);
}
