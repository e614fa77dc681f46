/*
 * Drives coroutine tasks by ticking a frame loop by hand and checks in which frame they resume,
 * finish, fail or stop. Time moves only through Tick with a fixed delta, so the expected counts
 * are exact and nothing sleeps. Tasks are not handed a scheduler when they wait, so one must exist
 * on the loop before the first task starts. Cancellation, whether from a token, a stopped routine
 * or a disabled owner, shows as a counter that no longer rises.
 */
#include "engine/core/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    // Declared first because the scheduler and the scene manager are built on it; members are
    // destroyed in reverse, so the loop outlives both.
    FrameLoop loop;
    TaskScheduler scheduler{loop};
    SceneManager scenes{loop};
    Fixture() { loop.SetFixedFrameDelta(0.02f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }
};

Task<> CountFrames(int& count, int frames, Timing timing = Timing::Update, CancellationToken token = {}) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame(timing, token);
        // Reached only when the wait ends normally. A cancelled wait throws instead, so count is
        // the number of completed waits.
        ++count;
    }
}

Task<int> Add(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// Each Add takes one frame, so the sum needs two: 1 + 2 = 3 in the first and 3 + 10 = 13 in the
// second.
Task<int> Sum() {
    int x = co_await Add(1, 2);
    int y = co_await Add(x, 10);
    co_return y;
}

Task<> Fail() {
    co_await NextFrame();
    throw std::runtime_error("harvest went wrong");
}

} // namespace

using Tasks = Fixture;

TEST_F(Tasks, RunsEagerlyUntilFirstWaitThenOnePerFrame) {
    int count = 0;
    Task<> t = CountFrames(count, 3);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(t.IsCompleted());
    Frames(1);
    EXPECT_EQ(count, 1);
    Frames(2);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(Tasks, PhysicsTimingResumesOncePerFixedStep) {
    loop.SetFixedFrameDelta(0.05f); // 2.5 steps per frame on average
    int fixed = 0;
    // The limit of 100 is well above the steps run here, so the task is still waiting when fixed
    // is read.
    CountFrames(fixed, 100, Timing::FixedUpdate).Forget();
    Frames(4); // 0.2 s → 10 fixed steps
    // One step of tolerance, because adding up fractions of a step can land on either side of a
    // boundary.
    EXPECT_NEAR(fixed, 10, 1);
}

TEST_F(Tasks, AwaitedTasksReturnValuesAndPropagateFailures) {
    Task<int> sum = Sum();
    Frames(2);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 13);

    Task<> failing = Fail();
    Frames(1);
    EXPECT_TRUE(failing.IsFaulted());
    // The exception is stored in the task and thrown again when the result is asked for.
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(Tasks, ForgottenFailureIsLoggedAndCancellationIsNot) {
    testing_support::LogCapture log;
    Fail().Forget();
    CancellationSource source;
    int count = 0;
    CountFrames(count, 10, Timing::Update, source.Token()).Forget();
    Frames(1);
    source.Cancel();
    Frames(2);
    EXPECT_EQ(count, 1) << "cancellation is observed at the next wait";
    EXPECT_EQ(log.Count(LogLevel::Error, "harvest went wrong"), 1);
    // The single line is the failure, so the cancelled task logged nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Tasks, DelayCountsScaledTimeUnlessTold) {
    struct Case {
        float delay;
        float scale;
        bool unscaled;
        int expectedFrames;
    };
    const Case cases[] = {
        {0.1f, 1.0f, false, 5},  // 0.1 s at 0.02 s per frame
        {0.1f, 0.5f, false, 10}, // half speed: twice the frames
        {0.1f, 0.5f, true, 5},   // unscaled ignores the time scale
        {0.0f, 1.0f, false, 1},  // zero still waits for the next frame
    };
    for (const Case& c : cases) {
        FrameLoop l;
        // The fixture's scheduler is alive too, but only l is ticked, so the wait must land on
        // this newer one.
        TaskScheduler s(l);
        l.SetFixedFrameDelta(0.02f);
        l.GetTime().timeScale = c.scale;
        bool done = false;
        // A coroutine lambda reads its captures from the lambda object, so wait needs a name and
        // must outlive the task.
        auto wait = [&]() -> Task<> {
            co_await Delay(c.delay, {}, Timing::Update, c.unscaled);
            done = true;
        };
        Task<> t = wait();
        int frames = 0;
        // The cap ends the loop if the delay never finishes, and the count then fails the
        // comparison.
        while (!done && frames < 100) {
            l.Tick(0);
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames) << "delay " << c.delay << " scale " << c.scale;
    }
}

TEST_F(Tasks, WaitUntilChecksAtEachOccurrence) {
    int value = 0;
    bool done = false;
    auto wait = [&]() -> Task<> {
        co_await WaitUntil([&] { return value >= 3; });
        done = true;
    };
    Task<> t = wait();
    for (int i = 0; i < 5 && !done; ++i) {
        ++value;
        Frames(1);
    }
    EXPECT_TRUE(done);
    // The loop could go on to 5; stopping at 3 shows the condition was checked in the very frame
    // it became true.
    EXPECT_EQ(value, 3);
}

TEST_F(Tasks, AlreadyCancelledTokenThrowsAtTheFirstWait) {
    CancellationSource source;
    source.Cancel();
    int count = 0;
    Task<> t = CountFrames(count, 3, Timing::Update, source.Token());
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(count, 0);
}

TEST_F(Tasks, LinkedTokenFollowsEitherInput) {
    CancellationSource a, b;
    CancellationToken linked = LinkTokens(a.Token(), b.Token());
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST_F(Tasks, RoutineStopsWhenItsComponentIsDisabledOrDestroyed) {
    struct Owner : Component {};
    Scene& scene = scenes.CreateScene("S");
    SceneObject& o = scene.CreateObject("Owner");
    auto& owner = o.AddComponent<Owner>();
    int ticks = 0;
    Routine r = StartRoutine(owner, [&](CancellationToken token) -> Task<> {
        for (;;) {
            co_await NextFrame(Timing::Update, token);
            ++ticks;
        }
    });
    EXPECT_TRUE(r.IsRunning());
    Frames(2);
    EXPECT_EQ(ticks, 2);
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(r.IsRunning());

    o.SetActive(true);
    int second = 0;
    Routine stopped = StartRoutine(owner, [&](CancellationToken token) -> Task<> {
        // At 0.02 s per frame this would end in the third frame, so the five frames run below
        // would reveal a routine that had not stopped.
        co_await Delay(0.05f, token);
        ++second;
    });
    stopped.Stop();
    Frames(5);
    EXPECT_EQ(second, 0);

    o.SetActive(false);
    Routine none = StartRoutine(owner, [&](CancellationToken) -> Task<> { co_return; });
    EXPECT_FALSE(none) << "a disabled owner starts nothing";
}

TEST(TaskShutdown, DestroyingTheSchedulerUnwindsWaitingTasks) {
    FrameLoop loop;
    bool unwound = false;
    {
        TaskScheduler scheduler(loop);
        // Its destructor is the only thing that sets the flag, so the flag shows that the
        // coroutine's frame was destroyed. It holds a pointer of its own because the lambda is
        // destroyed before the scheduler.
        struct Flag {
            bool* f;
            ~Flag() { *f = true; }
        };
        auto forever = [&]() -> Task<> {
            Flag flag{&unwound};
            for (;;)
                co_await NextFrame();
        };
        // Forget leaves no handle behind, so the waiting task can be cleaned up only by the
        // scheduler when the block ends.
        forever().Forget();
        loop.Tick(0.01f);
    }
    EXPECT_TRUE(unwound) << "the frame's locals were destroyed, nothing leaks";
}
