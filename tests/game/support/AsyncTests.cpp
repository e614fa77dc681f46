/*
 * Runs timed tasks, movement, cancellation tokens and component-bound delays against a hand-driven
 * frame loop. Tests that depend on time fix the frame length with Step, start the work, then
 * advance it with Frames and count callbacks or read transforms. Cancelling shows up in two ways:
 * an interpolation ends as canceled, while an interrupted path walk completes normally and still
 * calls back. Delays bound to a component also depend on its object staying active.
 */
#include "engine/core/SceneManager.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/SceneObjectExtensions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;
using namespace furrow;

namespace {

// The scheduler and the scene manager are both built on loop, so loop must stay declared before
// them. gtest makes a new fixture for each test, so a frame length set in one does not reach the
// next.
struct Loop : ::testing::Test {
    FrameLoop loop;
    TaskScheduler scheduler{loop};
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("S");
    // Tick gets 0, yet time still moves on by the length last given to Step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }
    void Step(float dt) { loop.SetFixedFrameDelta(dt); }
};

// Has no behaviour; its type name is what the failure log prints as the target.
struct Owner : Component {};

} // namespace

using Async = Loop;

TEST_F(Async, LerpStepCountsFollowSinglePrecisionTime) {
    struct Case {
        float step;
        int calls;
        float last;
    };
    // At 0.02 s, t is just below 1 after 50 steps in float arithmetic, so a 51st call lands near 1.02.
    const Case cases[] = {{0.25f, 4, 1.0f}, {0.02f, 51, 1.02f}};
    // The callback holds a reference to seen, so the task must be finished before the iteration
    // ends. Sixty frames outlast the longer case of 51 calls, which would also expose any extra
    // call. The 0.25 step is exact in binary, so its fourth call lands on 1.
    for (const Case& c : cases) {
        Step(c.step);
        std::vector<float> seen;
        Task<> t = AsyncExtensions::Lerp([&](float p) { seen.push_back(p); }, 1.0f);
        Frames(60);
        ASSERT_TRUE(t.IsCompleted());
        ASSERT_EQ(static_cast<int>(seen.size()), c.calls) << "step " << c.step;
        EXPECT_NEAR(seen.back(), c.last, 1e-3);
        // Time is added before the first call, so progress starts at one step, 0.25 or 0.02.
        EXPECT_GT(seen.front(), 0.0f) << "never called at zero";
    }
}

TEST_F(Async, LerpWithZeroTimeCompletesWithoutCallsAndCurveShapesProgress) {
    Step(0.25f);
    int calls = 0;
    // No frame has run yet: a zero duration has to finish inside the call itself.
    Task<> none = AsyncExtensions::Lerp([&](float) { ++calls; }, 0.0f);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_EQ(calls, 0);

    // A cubic with these end slopes equals t squared, so the first step, at 0.25, gives about
    // 0.06.
    Curve square({{0, 0, 0, 0}, {1, 1, 2, 2}}); // ends at value 1 with slope 2
    std::vector<float> seen;
    Task<> shaped = AsyncExtensions::Lerp([&](float p) { seen.push_back(p); }, 1.0f, &square);
    Frames(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_LT(seen.front(), 0.25f) << "an ease-in curve starts below linear";
}

TEST_F(Async, LerpCancellationStopsBetweenSteps) {
    Step(0.1f);
    CancellationSource source;
    int calls = 0;
    Task<> t = AsyncExtensions::Lerp([&](float) { ++calls; }, 1.0f, nullptr, source.Token());
    Frames(3);
    source.Cancel();
    Frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(t.IsCanceled());
}

TEST_F(Async, InvokeWithDelayRunsOnceUnlessCancelled) {
    Step(0.1f);
    int ran = 0;
    AsyncExtensions::InvokeWithDelay(0.3f, [&] { ++ran; }).Forget();
    CancellationSource source;
    int cancelled = 0;
    AsyncExtensions::InvokeWithDelay(
        0.3f, [&] { ++cancelled; }, source.Token())
        .Forget();
    // Two frames make 0.2 s of the 0.3 s, so both calls are still pending when one is cancelled.
    // The next two frames reach 0.4 s, which leaves a spare frame for rounding.
    Frames(2);
    EXPECT_EQ(ran, 0);
    source.Cancel();
    Frames(2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Async, MoveToPointArrivesExactlyAndFacesTravel) {
    Step(0.1f);
    SceneObject& o = scene.CreateObject("Mover");
    Task<> t = AsyncExtensions::MoveToPoint(o.GetTransform(), {10, 0, 0}, 20.0f, 100.0f);
    Frames(10);
    ASSERT_TRUE(t.IsCompleted());
    // Compared exactly: the last step has to land on the target, not merely near it.
    EXPECT_EQ(o.GetTransform().Position(), Vec3(10, 0, 0));
    EXPECT_NEAR(o.GetTransform().Forward().x, 1.0f, 1e-3);

    SceneObject& back = scene.CreateObject("Reverse");
    Task<> r = AsyncExtensions::MoveToPoint(back.GetTransform(), {0, 0, 10}, 50.0f, 100.0f, {},
                                            Timing::Update, true);
    Frames(5);
    EXPECT_NEAR(back.GetTransform().Forward().z, -1.0f, 1e-3) << "reverted movement faces away from travel";
}

TEST_F(Async, MoveToCurrentPositionCompletesAtOnceWithoutTurning) {
    SceneObject& o = scene.CreateObject("Still");
    // A move of zero length has no direction to face. The 33 degree turn makes a reset to the
    // default rotation show up.
    o.GetTransform().SetLocalEulerAngles({0, 33, 0});
    Quat before = o.GetTransform().Rotation();
    Task<> t = AsyncExtensions::MoveToPoint(o.GetTransform(), o.GetTransform().Position(), 5, 5);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(o.GetTransform().Rotation(), before);
}

TEST_F(Async, CancelledPathWalkStillCallsBack) {
    Step(0.1f);
    SceneObject& o = scene.CreateObject("Walker");
    CancellationSource source;
    bool called = false;
    Task<> t = AsyncExtensions::MoveByPath(o.GetTransform(), {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 10, 10,
                                           source.Token(), Timing::Update, false, [&] { called = true; });
    // The walker is stopped on the first leg. The callback therefore means that the walk has
    // ended, not that the path was completed.
    Frames(3);
    source.Cancel();
    Frames(5);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.IsCanceled()) << "interrupted moves complete normally";
    EXPECT_TRUE(called);
    EXPECT_LT(o.GetTransform().Position().x, 10.0f) << "stays where it was stopped";
}

TEST_F(Async, RefreshTokenCancelsThePreviousRun) {
    std::unique_ptr<CancellationSource> field;
    // The field owns the current source. A refresh cancels the source it held and stores a new
    // one, and the old token can still be asked afterwards.
    CancellationToken first = AsyncTokenUtil::RefreshToken(field);
    CancellationToken second = AsyncTokenUtil::RefreshToken(field);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    AsyncTokenUtil::CancelToken(field);
    EXPECT_TRUE(second.IsCancellationRequested());
    EXPECT_EQ(field, nullptr);
    AsyncTokenUtil::CancelToken(field); // harmless on an empty field
}

TEST_F(Async, ComponentDelayedCallsStopWithTheirObjectAndRefuseDisabledOwners) {
    Step(0.1f);
    testing_support::LogCapture log;
    SceneObject& o = scene.CreateObject("Tile");
    auto& owner = o.AddComponent<Owner>();
    int ran = 0;
    SceneObjectExtensions::InvokeWithDelay(owner, 0.2f, [&] { ++ran; });
    SceneObjectExtensions::InvokeWithFrameDelay(owner, [&] { ++ran; });
    // The first frame runs only the frame-delayed call; the 0.2 s call follows within the next
    // two.
    Frames(1);
    EXPECT_EQ(ran, 1);
    Frames(2);
    EXPECT_EQ(ran, 2);

    SceneObjectExtensions::InvokeWithDelay(owner, 0.2f, [&] { ++ran; });
    o.SetActive(false);
    Frames(5);
    EXPECT_EQ(ran, 2) << "deactivating the object stops the call";

    // The object is still inactive here, so the request yields an empty routine and logs one error
    // instead of waiting.
    Routine refused = SceneObjectExtensions::InvokeWithDelay(owner, 0.1f, [&] { ++ran; });
    EXPECT_FALSE(refused);
    EXPECT_EQ(log.Count(LogLevel::Error, "scenenode is disabled"), 1);
}

TEST_F(Async, FailingDelayedActionIsLoggedInTheFixedFormat) {
    Step(0.1f);
    testing_support::LogCapture log;
    SceneObject& o = scene.CreateObject("Merchant");
    auto& owner = o.AddComponent<Owner>();
    // The exception has to be caught around the action: if it escaped through the loop, Frames
    // would throw and the test would fail.
    SceneObjectExtensions::InvokeWithFrameDelay(owner, [] { throw std::runtime_error("no coins"); });
    Frames(2);
    EXPECT_TRUE(log.Contains("[InvokeWithDelay] - exception on action : name: Merchant, method: "));
    EXPECT_TRUE(log.Contains("target: Owner; ex: no coins"));
}
