/*
 * Drives FrameLoop through Tick with chosen frame times and watches, from handlers registered per
 * phase, what runs and which time values are visible. One Tick runs the fixed steps due, then
 * Update, LateUpdate and EndOfFrame. Scaled frame time builds up between ticks and is spent in
 * fixed steps, so a tick may run none or several.
 */
#include "engine/loop/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(FrameLoop, RunsPhasesInOrderAndHandlersByOrderThenInsertion) {
    FrameLoop loop;
    // With step and frame both 0.02, exactly one fixed step falls due and "fixed" appears once.
    loop.GetTime().fixedDeltaTime = 0.02f;
    std::vector<std::string> seen;
    loop.AddHandler(Phase::EndOfFrame, 0, [&] { seen.push_back("end"); });
    // Registered before the two handlers of order 0 but expected after them; those two keep their
    // insertion order.
    loop.AddHandler(Phase::Update, 5, [&] { seen.push_back("update5"); });
    loop.AddHandler(Phase::Update, 0, [&] { seen.push_back("update0a"); });
    loop.AddHandler(Phase::Update, 0, [&] { seen.push_back("update0b"); });
    loop.AddHandler(Phase::LateUpdate, 0, [&] { seen.push_back("late"); });
    loop.AddHandler(Phase::FixedStep, 0, [&] { seen.push_back("fixed"); });
    loop.Tick(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "update0a", "update0b", "update5", "late", "end"}));
}

TEST(FrameLoop, FixedStepsCatchUpWithScaledTime) {
    struct Case {
        float frame;
        float scale;
        int frames;
        int expectedSteps;
    };
    // The counts assume a default step of 0.02 s. For example, 4 frames of 0.05 s make 0.2 s,
    // which is 10 steps.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50}, // 1 s of frames at 60 fps → 50 steps of 0.02 s
        {0.05f, 1.0f, 4, 10},         // long frames run several steps each
        {0.02f, 0.5f, 10, 5},         // half time scale halves the steps
        {0.02f, 0.0f, 10, 0},         // paused
    };
    for (const Case& c : cases) {
        // A fresh loop for each case, so no unspent time carries over.
        FrameLoop loop;
        loop.GetTime().timeScale = c.scale;
        int steps = 0;
        loop.AddHandler(Phase::FixedStep, 0, [&] { ++steps; });
        for (int i = 0; i < c.frames; ++i)
            loop.Tick(c.frame);
        // Float accumulation may leave the last step a hair short.
        EXPECT_NEAR(steps, c.expectedSteps, 1) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST(FrameLoop, DeltaTimeIsFixedInsideStepsAndScaledInUpdate) {
    FrameLoop loop;
    loop.GetTime().timeScale = 2.0f;
    // The starting values are the opposite of the expected ones, so a handler that never ran is
    // noticed.
    float inFixed = -1, inUpdate = -1;
    bool flagInFixed = false, flagInUpdate = true;
    loop.AddHandler(Phase::FixedStep, 0, [&] {
        inFixed = loop.GetTime().deltaTime;
        flagInFixed = loop.GetTime().inFixedStep;
    });
    loop.AddHandler(Phase::Update, 0, [&] {
        inUpdate = loop.GetTime().deltaTime;
        flagInUpdate = loop.GetTime().inFixedStep;
    });
    loop.Tick(0.05f);
    EXPECT_FLOAT_EQ(inFixed, 0.02f);
    EXPECT_TRUE(flagInFixed);
    // 0.05 s of real time at scale 2 gives 0.1, while the unscaled value stays 0.05.
    EXPECT_FLOAT_EQ(inUpdate, 0.1f);
    EXPECT_FALSE(flagInUpdate);
    EXPECT_FLOAT_EQ(loop.GetTime().unscaledDeltaTime, 0.05f);
    EXPECT_EQ(loop.GetTime().frameCount, 1);
}

TEST(FrameLoop, DeterministicModeIgnoresRealTimeAndHitchesAreCapped) {
    FrameLoop loop;
    loop.SetFixedFrameDelta(0.025f);
    // The 5 seconds passed in have no effect once a fixed frame delta is set.
    loop.Tick(5.0f);
    EXPECT_FLOAT_EQ(loop.GetTime().deltaTime, 0.025f);

    FrameLoop hitch;
    hitch.SetMaximumDeltaTime(0.1f);
    int steps = 0;
    hitch.AddHandler(Phase::FixedStep, 0, [&] { ++steps; });
    hitch.Tick(10.0f);
    EXPECT_FLOAT_EQ(hitch.GetTime().deltaTime, 0.1f);
    // A capped frame of 0.1 s holds 5 steps of 0.02 s; one extra is allowed for rounding.
    EXPECT_LE(steps, 6);
}

TEST(FrameLoop, RemovedHandlerNoLongerRuns) {
    FrameLoop loop;
    int calls = 0;
    int id = loop.AddHandler(Phase::Update, 0, [&] { ++calls; });
    loop.Tick(0.01f);
    loop.RemoveHandler(id);
    loop.Tick(0.01f);
    EXPECT_EQ(calls, 1);
}
