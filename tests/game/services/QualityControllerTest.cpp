/*
 * Drives the quality controller with simulated time and watches when it turns shadows off and on.
 * The fixture's frame loop advances by a fixed delta, so the chosen frame rate is exactly what the
 * controller measures and two minutes of play take no real waiting. Each loop tick calls the
 * controller, which writes to a fake settings object; that object notes the loop time of each
 * shadow switch. The tests then compare these times, the blended bias and distance, and the shadow
 * map size. The last tests check the rounding of the frame rate against the threshold without a
 * loop.
 */
#include "game/services/QualityController.h"
#include "engine/loop/FrameLoop.h"
#include "engine/task/TaskScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using furrow::QualityController;
using furrow::ShadowQuality;

// Keeps the settings in plain members and starts with the authored values the tests expect back:
// bias 1.5, distance 80 and a 2048 map. It needs the loop to stamp each switch with the simulated
// time.
class FakeQualitySettings final : public furrow::IQualitySettings {
public:
    explicit FakeQualitySettings(const engine::FrameLoop& loop) : _loop(loop) {}

    float ShadowDepthBias() const override { return bias; }
    void SetShadowDepthBias(float value) override { bias = value; }
    float ShadowDistance() const override { return distance; }
    void SetShadowDistance(float value) override { distance = value; }
    void SetShadowQuality(ShadowQuality quality) override {
        switches.push_back({quality, _loop.GetTime().time});
    }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    int ShadowResolution() const override { return resolution; }
    void SetShadowResolution(int texels) override { resolution = texels; }

    struct Switch {
        ShadowQuality quality;
        double time;
    };
    float bias = 1.5f;
    float distance = 80.0f;
    int targetFrameRate = 0;
    int resolution = 2048;
    std::vector<Switch> switches;

private:
    const engine::FrameLoop& _loop;
};

class QualityControllerTest : public ::testing::Test {
protected:
    // The scheduler and the settings both take the loop, so the loop must stay declared ahead of
    // them.
    QualityControllerTest() : scheduler(loop), settings(loop) {
        loop.SetFixedFrameDelta(1.0f / 30.0f);
        controller.Construct(settings, loop);
        controller.Initialize();
        // Controller time passes only through loop ticks: without this handler no frame would be
        // counted and no switch decided.
        loop.AddHandler(engine::Phase::Update, 0, [this] { controller.Tick(); });
    }

    // untilTime is a point on the loop's clock, not a duration, so callers add it to the time of a
    // switch. The frame rate stays in force after the return.
    void RunAt(float fps, double untilTime) {
        loop.SetFixedFrameDelta(1.0f / fps);
        while (loop.GetTime().time < untilTime)
            loop.Tick(0);
    }
    // The limit ends the run when an expected switch does not come, so the test fails on its count
    // instead of looping forever.
    void RunUntilSwitches(float fps, std::size_t count, double limit) {
        loop.SetFixedFrameDelta(1.0f / fps);
        while (settings.switches.size() < count && loop.GetTime().time < limit)
            loop.Tick(0);
    }

    engine::FrameLoop loop;
    engine::TaskScheduler scheduler;
    FakeQualitySettings settings;
    QualityController controller;
};

TEST_F(QualityControllerTest, AsksForSixtyFramesAndKeepsShadowsOnWhileTheDeviceHoldsUp) {
    EXPECT_EQ(settings.targetFrameRate, 60);
    RunAt(60, 120);
    EXPECT_TRUE(controller.IsShadowEnabled());
    EXPECT_TRUE(settings.switches.empty());
    EXPECT_FLOAT_EQ(settings.bias, 1.5f);
}

TEST_F(QualityControllerTest, ASlowDeviceLosesShadowsAfterTheFirstPeriodWithABlendToZero) {
    RunUntilSwitches(30, 1, 20);
    ASSERT_EQ(settings.switches.size(), 1u);
    EXPECT_EQ(settings.switches[0].quality, ShadowQuality::Disable);
    const double switched = settings.switches[0].time;
    // The first decision falls after 5 seconds. At 30 frames a second a tick is about 0.033
    // seconds, so the 0.1 second window leaves room for about three ticks.
    EXPECT_GT(switched, 5.0);
    EXPECT_LT(switched, 5.1);
    EXPECT_FALSE(controller.IsShadowEnabled());

    // After 1.25 seconds both values are near half, 0.75 of 1.5 and 40 of 80. The tolerances allow
    // for the blend moving in whole frames. By 2.7 seconds it must have reached exactly zero.
    RunAt(30, switched + 1.25);
    EXPECT_NEAR(settings.bias, 0.75f, 0.05f);
    EXPECT_NEAR(settings.distance, 40.0f, 2.5f);
    RunAt(30, switched + 2.7);
    EXPECT_EQ(settings.bias, 0.0f);
    EXPECT_EQ(settings.distance, 0.0f);
}

TEST_F(QualityControllerTest, AfterSwitchingOffNothingIsDecidedForThirtySecondsThenShadowsReturn) {
    RunUntilSwitches(30, 1, 20);
    const double off = settings.switches.at(0).time;
    // The device runs at 60 from here on, yet the switch back has to wait for the pause to end.
    RunUntilSwitches(60, 2, 100);
    ASSERT_EQ(settings.switches.size(), 2u);
    EXPECT_EQ(settings.switches[1].quality, ShadowQuality::HardOnly);
    EXPECT_GE(settings.switches[1].time - off, 30.0);
    EXPECT_LT(settings.switches[1].time - off, 30.1);
    EXPECT_TRUE(controller.IsShadowEnabled());
    // The blend goes back to the authored values.
    RunAt(60, settings.switches[1].time + 2.7);
    EXPECT_FLOAT_EQ(settings.bias, 1.5f);
    EXPECT_FLOAT_EQ(settings.distance, 80.0f);
}

TEST_F(QualityControllerTest, EachLossOfShadowsHalvesTheMapTheyComeBackOnDownToItsFloor) {
    // Starting from 2048, the losses give 1024, then 512, and the third stays at 512.
    const std::vector<int> expected = {1024, 512, 512};
    for (std::size_t loss = 0; loss < expected.size(); ++loss) {
        // Switches alternate, so odd counts are losses and even ones returns: the second loss is
        // switch 3 and its return switch 4.
        RunUntilSwitches(30, 2 * loss + 1, 1000);
        EXPECT_EQ(settings.resolution, expected[loss]) << "after loss " << loss + 1;
        RunUntilSwitches(60, 2 * loss + 2, 1000);
        EXPECT_EQ(settings.resolution, expected[loss]) << "shadows returning keep the smaller map";
    }
}

TEST_F(QualityControllerTest, AfterSwitchingOnNothingIsDecidedForFifteenSeconds) {
    RunUntilSwitches(30, 1, 20);
    RunUntilSwitches(60, 2, 100);
    const double on = settings.switches.at(1).time;
    // The device is slow again at once, so the 15 seconds measured below are the pause after
    // switching on.
    RunUntilSwitches(30, 3, 200);
    ASSERT_EQ(settings.switches.size(), 3u);
    EXPECT_EQ(settings.switches[2].quality, ShadowQuality::Disable);
    EXPECT_GE(settings.switches[2].time - on, 15.0);
    EXPECT_LT(settings.switches[2].time - on, 15.1);
}

struct FpsCase {
    int frames;
    float seconds;
    // Empty when no time has passed, since a rate cannot be computed from zero seconds.
    std::optional<long> expected;
};

class RoundedFps : public ::testing::TestWithParam<FpsCase> {};

TEST_P(RoundedFps, RoundsTiesToTheEvenNumber) {
    EXPECT_EQ(QualityController::RoundedFps(GetParam().frames, GetParam().seconds), GetParam().expected);
}

// 79 frames in 2 seconds are 39.5 and round up to 40, while 81 are 40.5 and round down to the same
// 40: a tie goes to the even neighbour. Ordinary half-up rounding would give 41 and 39 for the 81
// and 77 cases.
INSTANTIATE_TEST_SUITE_P(Cases, RoundedFps,
                         ::testing::Values(FpsCase{79, 2.0f, 40},  // 39.5 keeps shadows on
                                           FpsCase{77, 2.0f, 38},  // 38.5 switches them off
                                           FpsCase{81, 2.0f, 40},  // 40.5
                                           FpsCase{199, 5.0f, 40}, // 39.8
                                           FpsCase{1, 0.0f, std::nullopt}, FpsCase{0, 0.0f, std::nullopt}));

TEST(QualityControllerDecision, ThirtyNineAndAHalfKeepsShadowsOnButThirtyEightAndAHalfDoesNot) {
    EXPECT_GE(*QualityController::RoundedFps(79, 2.0f), QualityController::MinAvailableFpsToTarget);
    EXPECT_LT(*QualityController::RoundedFps(77, 2.0f), QualityController::MinAvailableFpsToTarget);
}

} // namespace
