/*
 * Covers the components that play an object's tween animations: on request, after a delay, on
 * activation or in a loop. Each test puts a scale animation on an object, adds a controller and
 * drives time with Run or Frames. Scales grow linearly from 1, so a scale read at a given moment
 * shows how far the animation has come, whether it was restarted and whether a delay was waited.
 * The loop tests look at start times instead, gathered by StartsOver.
 */
#include "game/ui/ChildLoopedTweenController.h"
#include "game/ui/ChildStartTweenController.h"
#include "game/ui/ChildTweenController.h"
#include "game/ui/SelfLoopedTweenController.h"
#include "game/ui/SelfSingleStartTweenController.h"
#include "game/ui/SelfTweenController.h"
#include "game/ui/TweenExtensions.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

#include <vector>

using namespace engine;
using namespace furrow;

namespace {

class TweenControllers : public ui_test::UiFixture {
protected:
    float ScaleOf(SceneObject& o) const { return o.GetTransform().LocalScale().x; }

    // Frame times at which `tween` went from not playing to playing, over `seconds`.
    std::vector<double> StartsOver(Tween& tween, float seconds) {
        std::vector<double> starts;
        bool was = tween.IsPlaying();
        // Adding 0.5 rounds to the nearest whole number of frames instead of cutting a fraction
        // off.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            Frames();
            if (tween.IsPlaying() && !was)
                starts.push_back(Now());
            was = tween.IsPlaying();
        }
        return starts;
    }
};

} // namespace

TEST_F(TweenControllers, PlayIsIgnoredWhileTheFirstAnimationRunsAndRestartsOnceItEnded) {
    SceneObject& o = scene.CreateObject("Label");
    AddScale(o, 2, 1);
    auto& controller = o.AddComponent<SelfTweenController>();

    controller.Play();
    Run(0.5f);
    EXPECT_NEAR(ScaleOf(o), 1.5f, 1e-4);
    controller.Play(); // still running: no restart
    Run(0.25f);
    // 0.75 s in, so 1.75; a restart at 0.5 s would have given 1.25 here.
    EXPECT_NEAR(ScaleOf(o), 1.75f, 1e-4);

    Run(0.5f);
    EXPECT_NEAR(ScaleOf(o), 2.0f, 1e-4);
    controller.Play(); // ended: from the start again, with the start value first read
    // Rewound at once, before a frame has run. Reading the start value anew would begin at 2 and
    // leave nothing to animate.
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4);
    Run(0.25f);
    EXPECT_NEAR(ScaleOf(o), 1.25f, 1e-4);
}

TEST_F(TweenControllers, PlayBackwardsAfterCompletionRunsFromTheEnd) {
    SceneObject& o = scene.CreateObject("Label");
    AddScale(o, 3, 1);
    auto& controller = o.AddComponent<SelfTweenController>();
    controller.Play();
    Run(1.25f);
    ASSERT_NEAR(ScaleOf(o), 3.0f, 1e-4);

    controller.PlayBackwards();
    Run(0.25f);
    // The way back covers 2 units of scale in 1 s, so a quarter second takes off 0.5.
    EXPECT_NEAR(ScaleOf(o), 2.5f, 1e-4);
    Run(1.0f);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4);
}

TEST_F(TweenControllers, DelayedPlayChecksTheGuardWhenItRuns) {
    SceneObject& o = scene.CreateObject("Label");
    AddScale(o, 2, 1);
    auto& controller = o.AddComponent<SelfTweenController>();
    // The delay belongs to the controller and comes before the play request is judged. Both
    // requests are accepted here; whether the animation is running is checked when each one's step
    // comes due.
    controller.SetDelayBeforePlaying(0.5f);

    controller.Play();
    Run(0.25f);
    controller.Play(); // its step comes at 0.75 s, while the first play runs
    Run(0.125f);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4) << "nothing before the delay";
    // The step runs at the start of the frame that reaches 0.5 s, and that frame advances the tween.
    Run(0.125f);
    EXPECT_NEAR(ScaleOf(o), 1.125f, 1e-4);
    Run(0.5f);
    // One frame adds 0.125, and 0.5 s more makes 0.625. Had the second request restarted the
    // animation at 0.75 s, the scale would be 1.375.
    EXPECT_NEAR(ScaleOf(o), 1.625f, 1e-4) << "the second request was dropped, not restarted";
}

TEST_F(TweenControllers, StopPausesWhereItIsAndResetRewindsPaused) {
    SceneObject& o = scene.CreateObject("Label");
    AddScale(o, 2, 1, nullptr, 0.25f);
    auto& controller = o.AddComponent<SelfTweenController>();
    controller.Play();
    Run(0.75f);
    controller.Stop();
    const float stopped = ScaleOf(o);
    // The animation's own 0.25 s delay counts within the 0.75 s, leaving half a second of growth.
    EXPECT_NEAR(stopped, 1.5f, 1e-4);
    Run(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(o), stopped);

    controller.Reset();
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4);
    Run(0.5f);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4) << "rewound and left paused";
    // After Reset the animation is at its start and paused, so Play is accepted and the 0.25 s
    // delay begins again.
    controller.Play();
    Run(0.25f);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4) << "the delay is waited again";
}

TEST_F(TweenControllers, SelfAndChildControllersGatherTheirAnimationsAndTheLongestDuration) {
    SceneObject& root = scene.CreateObject("Bubble");
    AddScale(root, 2, 0.5f);
    SceneObject& child = root.CreateChild("Icon");
    AddScale(child, 2, 0.75f, nullptr, 0.5f); // ends at 1.25 s
    SceneObject& hidden = child.CreateChild("Glow");
    hidden.SetActive(false);
    AddScale(hidden, 2, 1.0f);

    auto& self = root.AddComponent<SelfTweenController>();
    auto& all = root.AddComponent<ChildTweenController>();
    // Self takes what is on the object itself; Child takes that plus the descendants at any depth,
    // including the inactive one two levels down.
    EXPECT_EQ(self.Animations().size(), 1u);
    EXPECT_FLOAT_EQ(self.Duration(), 0.5f);
    EXPECT_EQ(all.Animations().size(), 3u) << "inactive descendants too";
    // Duration is the latest end with the delay included: 0.5 + 0.75 = 1.25, ahead of the 1 s
    // animation.
    EXPECT_FLOAT_EQ(all.Duration(), 1.25f);

    all.Play();
    Run(0.25f);
    EXPECT_NEAR(ScaleOf(root), 1.5f, 1e-4);
    EXPECT_NEAR(ScaleOf(child), 1.0f, 1e-4);
    Run(0.5f);
    // The icon's delay ended at 0.5 s, so it has run 0.25 of its 0.75 s.
    EXPECT_NEAR(ScaleOf(child), 1.0f + 0.25f / 0.75f, 1e-4);
}

TEST_F(TweenControllers, StartControllerWaitsAFrameOnlyOnItsFirstActivation) {
    SceneObject& o = scene.CreateObject("Panel");
    o.SetActive(false);
    TweenAnimation& animation = AddScale(o, 2, 0.5f);
    // Both start controllers sit on one object and drive the same animation, so each expectation
    // holds for the pair together.
    o.AddComponent<SelfSingleStartTweenController>();
    o.AddComponent<ChildStartTweenController>();

    o.SetActive(true);
    // The tween exists as soon as the object is active, before it has been played, so its state
    // can be read ahead of the first frame.
    Tween* tween = animation.GetTween();
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->IsPlaying()) << "the layout gets a frame first";
    Frames();
    EXPECT_TRUE(tween->IsPlaying());
    Run(0.75f);
    EXPECT_NEAR(ScaleOf(o), 2.0f, 1e-4);

    o.SetActive(false);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4) << "deactivation rewinds";
    o.SetActive(true);
    EXPECT_TRUE(tween->IsPlaying()) << "later activations play at once";
}

TEST_F(TweenControllers, StartControllerDeactivatedBeforeItsFirstFrameDoesNotPlayLate) {
    SceneObject& o = scene.CreateObject("Panel");
    o.SetActive(false);
    TweenAnimation& animation = AddScale(o, 2, 0.5f);
    o.AddComponent<SelfSingleStartTweenController>();
    o.SetActive(true);
    // Both changes happen within one frame, while the first activation is still waiting for its
    // frame. Deactivation has to cancel that wait, or the tween would play on an inactive object.
    o.SetActive(false);
    Frames(2);
    EXPECT_FALSE(animation.GetTween()->IsPlaying());
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4);
}

TEST_F(TweenControllers, LoopedControllerReplaysEveryDelayFromActivation) {
    struct Case {
        const char* name;
        bool child;
    };
    for (const Case c : {Case{"self", false}, Case{"child", true}}) {
        SceneObject& o = scene.CreateObject(c.name);
        o.SetActive(false);
        TweenAnimation& animation = AddScale(o, 2, 0.4f);
        if (c.child)
            o.AddComponent<ChildLoopedTweenController>().SetLoopDelay(1);
        else
            o.AddComponent<SelfLoopedTweenController>().SetLoopDelay(1);
        // Taken right before activation, so the starts are measured from it. The first play comes
        // after one whole delay, not at once, giving starts at 1, 2 and 3 s within the 3.2 s
        // window.
        const double start = Now();
        o.SetActive(true);
        std::vector<double> starts = StartsOver(*animation.GetTween(), 3.2f);
        ASSERT_EQ(starts.size(), 3u) << c.name;
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - start, 1.0 + static_cast<double>(i), 1e-6) << c.name;

        o.SetActive(false);
        EXPECT_TRUE(StartsOver(*animation.GetTween(), 2.0f).empty()) << c.name << ": deactivation ends it";
    }
}

TEST_F(TweenControllers, LoopShorterThanTheAnimationPlaysBackToBack) {
    SceneObject& o = scene.CreateObject("Pulse");
    o.SetActive(false);
    TweenAnimation& animation = AddScale(o, 2, 0.5f);
    o.AddComponent<ChildLoopedTweenController>().SetLoopDelay(0.25f);
    o.SetActive(true);
    // Requests every 0.25 s: each one that meets the running 0.5 s animation is dropped, so it restarts
    // at the first request after it ended.
    const double start = Now();
    // The play at 0.25 s drops the request at 0.5 s and has ended by the one at 0.75 s. Starts are
    // therefore half a second apart, twice the loop delay: 0.25, 0.75 and 1.25.
    std::vector<double> starts = StartsOver(*animation.GetTween(), 1.5f);
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - start, 0.25 + 0.5 * static_cast<double>(i), 1e-6);
}

TEST_F(TweenControllers, ControlledLoopWaitsForPlayLoopedAndStopEndsIt) {
    SceneObject& o = scene.CreateObject("Hand");
    o.SetActive(false);
    TweenAnimation& animation = AddScale(o, 2, 0.4f);
    auto& controller = o.AddComponent<SelfLoopedTweenController>();
    // Set before activation, which would otherwise start the loop by itself.
    controller.SetIsControlled(true);
    o.SetActive(true);
    EXPECT_FALSE(controller.IsLooping());
    EXPECT_TRUE(StartsOver(*animation.GetTween(), 1.5f).empty());

    controller.PlayLooped();
    const double start = Now();
    // The loop delay was left at its default, which shows as 1 s here. The window closes at 1.25
    // s, while the 0.4 s animation is still running, so Stop has something to pause.
    std::vector<double> starts = StartsOver(*animation.GetTween(), 1.25f);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0] - start, 1.0, 1e-6);

    controller.Stop();
    EXPECT_FALSE(animation.GetTween()->IsPlaying()) << "Stop pauses the animation too";
    // The tween pauses at once, but the loop is given a frame to end before IsLooping is checked.
    Frames();
    EXPECT_FALSE(controller.IsLooping());
    EXPECT_TRUE(StartsOver(*animation.GetTween(), 2.0f).empty());
}

TEST_F(TweenControllers, ChildLoopKeepsRunningThroughStop) {
    SceneObject& o = scene.CreateObject("Arrow");
    TweenAnimation& animation = AddScale(o, 2, 0.4f);
    auto& controller = o.AddComponent<ChildLoopedTweenController>();
    // The object is active from the start, so the loop begins when the controller is added. By
    // 1.125 s the first play is under way.
    Run(1.125f);
    controller.Stop();
    EXPECT_TRUE(controller.IsLooping());
    // Unlike the self-looped controller, this one pauses the animation but leaves the loop going:
    // one more play falls into the next second.
    EXPECT_EQ(StartsOver(*animation.GetTween(), 1.0f).size(), 1u);
}

TEST_F(TweenControllers, TweenExtensionsPlayRestartsOneAnimation) {
    SceneObject& o = scene.CreateObject("Coin");
    TweenAnimation& animation = AddScale(o, 2, 1, nullptr, 0.25f);
    TweenExtensions::Play(animation);
    Run(0.75f);
    EXPECT_NEAR(ScaleOf(o), 1.5f, 1e-4);
    // Called in the middle of a run, this rewinds and plays again, where a controller's Play would
    // ignore the request.
    TweenExtensions::Play(animation);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4);
    Run(0.25f);
    EXPECT_NEAR(ScaleOf(o), 1.0f, 1e-4) << "the delay is waited again";
    Run(0.25f);
    EXPECT_NEAR(ScaleOf(o), 1.25f, 1e-4);
}

TEST_F(TweenControllers, AControllerWithoutAnimationsDoesNothing) {
    SceneObject& o = scene.CreateObject("Empty");
    auto& controller = o.AddComponent<SelfTweenController>();
    // With nothing gathered, each call must pass without touching a tween, and the duration falls
    // back to 0.
    controller.Play();
    controller.PlayBackwards();
    controller.Stop();
    controller.Reset();
    EXPECT_FLOAT_EQ(controller.Duration(), 0.0f);
    Frames();
}
