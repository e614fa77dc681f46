// Staff workers on the shipped farms: a tick comes StateDelay after the first request however many
// follow it; a backpack filled mid-field sends the worker to the barn and back to where it stopped; a
// barn that refuses the crop keeps the worker waiting beside it with its bubble until the barn has
// room; a worker whose plot is not bought waits beside its field. The staff bot plays the whole loop
// through the binary.
#include "game/buildings/Staff.h"
#include "engine/nav/NavComponents.h"
#include "game/buildings/Barn.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/machines/StaffSettings.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace furrow;

namespace {

constexpr float kStep = 0.05f;

class StaffOnAFarm : public testing::Test {
protected:
    // Boots a fresh save at `levelIndex` (0 the tutorial, 1 the first farm past it).
    void Boot(int levelIndex) {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<Game>(options);
        game->Loop().SetFixedFrameDelta(kStep);
        game->Boot();
        game->Container().Resolve<IProgressData>().SetLevelIndex(levelIndex);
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

    // Runs frames until `done` holds or `seconds` of game time pass; false on the time-out.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            game->Loop().Tick(0);
            if (!game->FatalError().empty())
                return false;
            if (done())
                return true;
        }
        return false;
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    bool InState(const std::string& name) const { return staff->StateName() == name; }
    IHarvestBackpack& Store() const { return *staff->HarvestBackpack(); }
    IHarvestBackpack& BarnStore() const { return *staff->TargetBarn()->HarvestBackpack(); }
    HarvestType Crop() const { return staff->TargetField()->HarvestType; }
    int Capacity() const { return game->Container().Resolve<StaffSettings>().StaffBackpackCapacity; }

    testing_support::TempDir data;
    std::unique_ptr<Game> game;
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

TEST_F(StaffOnAFarm, AWorkerWhosePlotIsNotBoughtWaitsBesideItsField) {
    Boot(0); // the tutorial: the second plot is for sale
    ASSERT_FALSE(staff->TargetField()->Object().ActiveInHierarchy());
    Run(40);
    EXPECT_TRUE(InState("IdleAtField")) << staff->StateName();
    EXPECT_EQ(Store().CollectedHarvests().Count(), 0);
}

TEST(StaffBot, AWorkerCultivatesUnloadsStepsAsideAndResumesThroughTheBinary) {
    testing_support::TempDir data;
    {
        // A save past the tutorial: the first farm, with its worker on a bought field.
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        Game game(options);
        game.Loop().SetFixedFrameDelta(0.1f);
        game.Boot();
        game.Container().Resolve<IProgressData>().SetLevelIndex(1);
        for (int frame = 0; frame < 50; ++frame)
            game.Loop().Tick(0);
    }
    const testing_support::CommandResult run = testing_support::RunCommand(
        std::string(FURROW_BINARY) + " --headless --seed 7 --autoplay staff --content " +
        testing_support::ShippedContentDir().string() + " --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t at = 0;
    for (const char* line :
         {"autoplay: staff Worker2 on the", "autoplay: worker Cultivate", "autoplay: worker Deliver",
          "at the barn, which now holds", "the field went through a whole cycle",
          "autoplay: the worker stepped aside", "autoplay: the worker resumed cultivating"}) {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << run.output;
    }
}

namespace {

// How far the worker's footprint stays from a box on the ground (negative: inside it).
float StaffGapToBox(engine::Vec3 p, const engine::NavBox& box, float footprint) {
    const float dx = std::fabs(p.x - box.center.x) - box.halfExtents.x;
    const float dz = std::fabs(p.z - box.center.z) - box.halfExtents.z;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
    return (dx > 0 || dz > 0 ? outside : std::max(dx, dz)) - footprint;
}

} // namespace

TEST_F(StaffOnAFarm, OnTheWayToTheBarnTheWorkerKeepsClearOfThePlayerAndNeverCrossesTheBarn) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Boot(level);
        const auto* barnBox = staff->TargetBarn()->Object().GetComponentInChildren<engine::NavMeshObstacle>();
        ASSERT_NE(barnBox, nullptr) << "the barn is no obstacle of the mesh";
        const engine::NavBox box = barnBox->WorldBox();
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
        EXPECT_GT(leastToBarn, 0.0f) << "walked through the barn";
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
