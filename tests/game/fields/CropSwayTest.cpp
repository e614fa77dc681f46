// The idle sway of ripe crops: back and forth by the authored half-swing, each crop from the moment it
// ripened, stopped by the harvest, and nothing left swinging once the crops are gone.
#include "game/fields/GrowingHarvest.h"
#include "tests/game/fields/FieldTestSupport.h"
#include "tests/game/fields/HarvestTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace fields_test;

namespace {

// The test settings swing about z by 5 degrees over one second, on the default ease-in-out curve,
// whose steepest point moves half as fast again as a linear swing.
constexpr float kSwing = 5;
constexpr int kFramesPerHalfSwing = 60;
constexpr float kSteepestStep = 1.5f * kSwing / kFramesPerHalfSwing;

float Tilt(const Transform& transform) {
    const float z = transform.LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

float Tilt(const SowingTile& tile) {
    return Tilt(*tile.HarvestTransform());
}

struct SwayFarm : ::testing::Test {
    Farm farm;
    PlantingField* field = nullptr;

    PlantingField& Field(int tiles) {
        field = &farm.AddField("Field", tiles);
        farm.PreparePlots({0});
        field->Object().SetActive(true);
        field->Prepare(0);
        farm.Frames(1);
        return *field;
    }
    SowingTile& Tile(int i) { return *field->SowingTiles.at(i); }
    size_t Swaying() const { return farm.tweens.Swings().PlayingCount(); }
    // Each tile's tilt, frame by frame.
    std::vector<std::vector<float>> Record(int frames) {
        std::vector<std::vector<float>> tilts(field->SowingTiles.size());
        for (int f = 0; f < frames; ++f) {
            farm.Frames(1);
            for (size_t i = 0; i < tilts.size(); ++i)
                tilts[i].push_back(Tilt(Tile(static_cast<int>(i))));
        }
        return tilts;
    }
};

} // namespace

TEST_F(SwayFarm, RipeCropsSwayBackAndForthByTheAuthoredHalfSwingUntilTheHarvestStopsThem) {
    Field(3);
    for (int cycle = 0; cycle < 2; ++cycle) {
        Farm::Touch(*field, MachineAttachmentType::Planting);
        farm.Frames(40);
        EXPECT_EQ(Swaying(), 0u) << "sprouts do not sway, cycle " << cycle;
        Farm::Touch(*field, MachineAttachmentType::Irrigating);
        farm.Frames(60); // ripened, wobbled and popped its fruit
        EXPECT_EQ(Swaying(), 3u) << "cycle " << cycle;

        const auto tilts = Record(2 * kFramesPerHalfSwing + 30);
        for (size_t t = 0; t < tilts.size(); ++t) {
            const auto [low, high] = std::minmax_element(tilts[t].begin(), tilts[t].end());
            EXPECT_NEAR(*low, 0, 0.1f) << "back to where it stood, tile " << t << ", cycle " << cycle;
            EXPECT_NEAR(*high, kSwing, 0.1f) << "out by the half-swing, tile " << t << ", cycle " << cycle;
            for (size_t f = 1; f < tilts[t].size(); ++f)
                ASSERT_LE(std::abs(tilts[t][f] - tilts[t][f - 1]), kSteepestStep + 1e-3f)
                    << "a gentle sway never jumps, tile " << t << ", frame " << f;
        }

        Farm::Touch(*field, MachineAttachmentType::Harvesting);
        EXPECT_EQ(Swaying(), 0u) << "the harvest stops every crop at once, cycle " << cycle;
        std::vector<Quat> held;
        for (int t = 0; t < 3; ++t)
            held.push_back(Tile(t).HarvestTransform()->LocalRotation());
        farm.Frames(30);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(Tile(t).HarvestTransform()->LocalRotation(), held[t])
                << "tile " << t << ", cycle " << cycle;
    }
}

TEST_F(SwayFarm, CropsRipenedAtDifferentMomentsEachSwayFromTheirOwnMoment) {
    Field(3); // 2 of 3 tiles do not complete a stage: each is finished by its own touch
    Farm::Touch(*field, MachineAttachmentType::Planting);
    farm.Frames(40);
    for (int t = 0; t < 3; ++t) {
        Tile(t).Interact(MachineAttachmentType::Irrigating);
        farm.Frames(20); // the machine reaching the next tile
    }
    farm.Frames(60);
    ASSERT_EQ(Swaying(), 3u);
    const auto tilts = Record(3 * kFramesPerHalfSwing);
    // The second crop repeats the first one's sway some 20 frames later (fruit delays are drawn per
    // tile, so give or take a few frames); the same frame would mean they swing in step.
    int lag = -1;
    for (int k = 0; k <= 40 && lag < 0; ++k) {
        float worst = 0;
        for (size_t f = static_cast<size_t>(k); f < tilts[1].size(); ++f)
            worst = std::max(worst, std::abs(tilts[1][f] - tilts[0][f - k]));
        if (worst < 1e-3f)
            lag = k;
    }
    EXPECT_GE(lag, 14) << "the later crop lags the earlier one by the time between them";
    EXPECT_LE(lag, 26);
}

TEST_F(SwayFarm, ARestartLeavesNothingSwingingAndTheLoadedRipeFieldSwaysAgain) {
    Field(4);
    Farm::Touch(*field, MachineAttachmentType::Planting);
    Farm::Touch(*field, MachineAttachmentType::Irrigating);
    farm.Frames(60);
    ASSERT_EQ(Swaying(), 4u);

    farm.Restart();
    EXPECT_EQ(Swaying(), 0u) << "the unloaded crops took their sways with them";
    farm.Frames(5);
    Field(4);
    farm.Frames(60);
    EXPECT_EQ(Swaying(), 4u) << "loaded in Harvesting, the crops ripen and sway again";
    const auto tilts = Record(kFramesPerHalfSwing);
    for (size_t t = 0; t < tilts.size(); ++t)
        EXPECT_GT(*std::max_element(tilts[t].begin(), tilts[t].end()), 1.0f) << "tile " << t;
}

// ---------------------------------------------------------------- a crop standing in the scene

namespace {

struct StandingCrop : harvest_test::HarvestFixture {
    StandingCrop() { crop = &scene.CreateObject("Sunflower").AddComponent<GrowingHarvest>(); }
    float Tilt() const { return ::Tilt(crop->GetTransform()); }
    GrowingHarvest* crop = nullptr;
};

} // namespace

TEST_F(StandingCrop, SwaysOnceGrownAndStopsWhenCollectedInPlace) {
    // Half-swing of 8 degrees over 0.5 s in frames of 1/8 s: 2 degrees a frame, out and back.
    crop->Reset();
    Run(0.75f); // the growth and the shake
    ASSERT_EQ(tweens.Swings().PlayingCount(), 1u);
    const float expected[] = {2, 4, 6, 8, 6, 4, 2, 0, 2};
    for (float degrees : expected) {
        Frames();
        EXPECT_NEAR(Tilt(), degrees, 1e-3f);
    }
    crop->Collect(nullptr, Vec3(0), SequenceType::DontMove, [](ICollectable&) {});
    EXPECT_EQ(tweens.Swings().PlayingCount(), 0u);
    const Quat held = crop->GetTransform().LocalRotation();
    Frames(3);
    EXPECT_EQ(crop->GetTransform().LocalRotation(), held);

    crop->Reset();
    Run(0.75f);
    EXPECT_NEAR(Tilt(), 0, 1e-3f) << "regrown, it swings from its rotation at creation, not the one held";
    Frames();
    EXPECT_NEAR(Tilt(), 2, 1e-3f);
}
