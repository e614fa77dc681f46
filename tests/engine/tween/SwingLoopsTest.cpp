/*
 * Checks the swings, lightweight back-and-forth rotations controlled through handles. The main
 * test plays each swing next to an ordinary endless yoyo tween and requires the same rotation on
 * every frame. The others cover the handle: stopping, replaying, moving, going out of scope, and
 * outliving either the object it turns or the loops that run it. Time is fed directly to the tween
 * manager, which also drives the swings; the frame loop is there for the scene and to carry out
 * object destruction.
 */
#include "engine/core/SceneManager.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Takes the absolute value because a quaternion and its negation are the same rotation. The
// default tolerance is about half a degree.
bool SameSwingRotation(Quat a, Quat b, float eps = 1e-5f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1) < eps;
}

// Frame lengths that do not divide a half-swing, so loop ends fall inside frames.
constexpr float kFrames[] = {0.016f, 0.033f, 0.021f, 0.1f, 0.008f, 0.05f};

std::string Text(Vec3 v) {
    return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

float FrameAt(int i) {
    return kFrames[i % (sizeof(kFrames) / sizeof(kFrames[0]))];
}

class SwingLoopsTest : public ::testing::Test {
protected:
    // Unloads in the body, while the members, the tween manager among them, still exist.
    ~SwingLoopsTest() override { scenes.UnloadScene(scene); }

    // Moves the manager by exactly dt without running the loop. A test that destroys an object
    // must also tick the loop, since that is when the object is freed.
    void Step(float dt) { tweens.Update(UpdateType::Normal, dt, dt); }
    Transform& Make(const std::string& name, Vec3 euler = Vec3(0)) {
        Transform& t = scene.CreateObject(name).GetTransform();
        t.SetLocalEulerAngles(euler);
        return t;
    }

    FrameLoop loop;
    SceneManager scenes{loop};
    TweenManager tweens;
    Scene& scene = scenes.CreateScene("Test");
    // Refers to an object inside the tween manager, so it has to be declared after it.
    SwingLoops& swings = tweens.Swings();
};

// When a curve is given it takes the place of the ease. One set of numbers builds both the swing
// and the tween it is compared with.
struct ShapeCase {
    const char* name;
    Vec3 degrees;
    float duration;
    Ease ease;
    std::shared_ptr<const Curve> curve;
    Vec3 start; // euler degrees
};

// The swing must look exactly like the looping tween it stands in for.
std::shared_ptr<Tween> TweenLike(TweenManager& tweens, Transform& transform, const ShapeCase& c) {
    // The tween starts from the rotation the transform already has, while a swing is passed its
    // start. The two agree only if the transform was first set to the start of the case.
    auto tween = RotateLocalBy(tweens, transform, c.degrees, c.duration);
    if (c.curve)
        tween->SetEase(c.curve);
    else
        tween->SetEase(c.ease);
    tween->SetLoops(-1, LoopType::Yoyo);
    return tween;
}

} // namespace

TEST_F(SwingLoopsTest, EachSwingFollowsTheEndlessYoyoTweenItStandsInFor) {
    const std::vector<ShapeCase> cases = {
        {"linear", Vec3(0, 0, 10), 0.5f, Ease::Linear, nullptr, Vec3(0)},
        {"sine, tilted start", Vec3(3, 0, 5), 1.3f, Ease::InOutSine, nullptr, Vec3(0, 40, 0)},
        {"authored curve over two seconds of keys", Vec3(0, 8, 0), 0.7f, Ease::Linear,
         std::make_shared<const Curve>(Curve::EaseInOut(0, 0, 2, 1)), Vec3(10, 0, 0)},
        {"back swings past its ends", Vec3(6, 0, 0), 0.4f, Ease::OutBack, nullptr, Vec3(0)},
    };
    struct Pair {
        const ShapeCase* c;
        Transform* swung;
        Transform* tweened;
        // Held on the heap so that the handle keeps its address when the vector of pairs grows.
        std::unique_ptr<Swing> swing;
    };
    std::vector<Pair> pairs;
    auto start = [&](int wave) {
        // Shapes interleaved within one frame: no swing may borrow its neighbour's rotation.
        for (const ShapeCase& c : cases) {
            const std::string name = std::string(c.name) + " " + std::to_string(wave);
            Pair pair{&c, &Make("swung " + name, c.start), &Make("tweened " + name, c.start),
                      std::make_unique<Swing>()};
            SwingShape shape{c.degrees, c.duration, c.ease, c.curve};
            // The swing and its twin are started with no step between them, so they share the same
            // time zero.
            swings.Play(*pair.swing, *pair.swung, EulerDegrees(c.start), shape);
            TweenLike(tweens, *pair.tweened, c);
            pairs.push_back(std::move(pair));
        }
    };
    start(0);
    // The 240 frames add up to 9.12 seconds: about 18 half-swings for the shortest linear case and
    // 7 for the slowest shape, so errors at the turning points would have time to build up.
    for (int frame = 0; frame < 240; ++frame) {
        // By now 1.384 seconds have passed. A full back-and-forth of the linear shape takes 1
        // second, so the new wave runs 0.384 of a cycle behind the first.
        if (frame == 37)
            start(1); // a later wave keeps a phase of its own
        Step(FrameAt(frame));
        for (const Pair& p : pairs)
            ASSERT_TRUE(SameSwingRotation(p.swung->LocalRotation(), p.tweened->LocalRotation()))
                << p.c->name << ", frame " << frame << ": swing " << Text(p.swung->LocalEulerAngles())
                << ", tween " << Text(p.tweened->LocalEulerAngles());
    }
    // Four shapes in two waves make eight swings; the twin tweens are not counted.
    EXPECT_EQ(swings.PlayingCount(), 2 * cases.size());
    EXPECT_FALSE(
        SameSwingRotation(pairs[0].swung->LocalRotation(), pairs[cases.size()].swung->LocalRotation()))
        << "two waves played at different times are out of step";
}

TEST_F(SwingLoopsTest, StopHoldsTheRotationReachedAndTheNextPlayStartsAFreshSwing) {
    Transform& crop = Make("Crop");
    const Quat start = EulerDegrees(Vec3(0, 30, 0));
    const SwingShape shape{Vec3(0, 0, 10), 1, Ease::Linear, nullptr};
    Swing swing;
    swings.Play(swing, crop, start, shape);
    EXPECT_TRUE(swing.IsPlaying());
    EXPECT_TRUE(SameSwingRotation(crop.LocalRotation(), start)) << "shows its start at once";
    // A linear half-swing of 10 degrees in 1 second gives 2.5 degrees after a quarter of a second.
    Step(0.25f);
    EXPECT_TRUE(SameSwingRotation(crop.LocalRotation(), start * EulerDegrees(Vec3(0, 0, 2.5f))));

    swing.Stop();
    EXPECT_FALSE(swing.IsPlaying());
    EXPECT_EQ(swings.PlayingCount(), 0u);
    const Quat held = crop.LocalRotation();
    Step(0.3f);
    EXPECT_EQ(crop.LocalRotation(), held);
    swing.Stop(); // twice is harmless

    // Turned away on purpose: the replay must show the start passed to Play, not carry on from
    // what the transform holds.
    crop.SetLocalRotation(kIdentityRotation);
    swings.Play(swing, crop, start, shape);
    EXPECT_TRUE(SameSwingRotation(crop.LocalRotation(), start));
    Step(0.5f);
    EXPECT_TRUE(SameSwingRotation(crop.LocalRotation(), start * EulerDegrees(Vec3(0, 0, 5))))
        << "from the beginning of a half-swing, not where the last one stopped";
    // Replaying through the same handle replaces the running swing rather than adding a second
    // one, hence the count of 1 at the end.
    swings.Play(swing, crop, start, shape);
    Step(0.1f);
    EXPECT_TRUE(SameSwingRotation(crop.LocalRotation(), start * EulerDegrees(Vec3(0, 0, 1))))
        << "playing a playing swing starts it over";
    EXPECT_EQ(swings.PlayingCount(), 1u);
}

TEST_F(SwingLoopsTest, ASwingWhoseObjectIsDestroyedIsDroppedAndReadsStopped) {
    SceneObject& doomed = scene.CreateObject("Doomed");
    Transform& kept = Make("Kept");
    const SwingShape shape{Vec3(0, 0, 10), 1, Ease::Linear, nullptr};
    Swing gone, stays;
    swings.Play(gone, doomed.GetTransform(), kIdentityRotation, shape);
    swings.Play(stays, kept, kIdentityRotation, shape);
    scenes.Destroy(doomed);
    // The manager is not attached to this loop, so the tick frees the object without moving the
    // swings. That is why the kept one stands at exactly 5 degrees after the half second that
    // follows.
    loop.Tick(0.016f); // the destruction happens at the end of the frame
    Step(0.5f);        // must not touch the freed transform
    EXPECT_FALSE(gone.IsPlaying());
    EXPECT_TRUE(stays.IsPlaying());
    EXPECT_EQ(swings.PlayingCount(), 1u);
    EXPECT_TRUE(SameSwingRotation(kept.LocalRotation(), EulerDegrees(Vec3(0, 0, 5))));
}

TEST_F(SwingLoopsTest, HandlesMoveStopWhenDestroyedAndOutliveTheirLoops) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    const SwingShape shape{Vec3(0, 0, 10), 1, Ease::Linear, nullptr};
    Swing first;
    swings.Play(first, a, kIdentityRotation, shape);
    // The swing passes to the new handle, and the old one reads stopped. If both still held it,
    // destroying either would stop the other's swing.
    Swing moved(std::move(first));
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(moved.IsPlaying());
    {
        Swing scoped;
        swings.Play(scoped, b, kIdentityRotation, shape);
        Step(0.1f);
    }
    EXPECT_EQ(swings.PlayingCount(), 1u) << "a handle that goes away stops its swing";
    const Quat bHeld = b.LocalRotation();
    Step(0.1f);
    EXPECT_EQ(b.LocalRotation(), bHeld);
    // The swing on A ran through both steps of 0.1 seconds regardless of its handle being moved,
    // so it is at 2 degrees.
    EXPECT_TRUE(SameSwingRotation(a.LocalRotation(), EulerDegrees(Vec3(0, 0, 2))));

    Swing assigned;
    assigned = std::move(moved);
    assigned.Stop();
    EXPECT_FALSE(assigned.IsPlaying());
    EXPECT_EQ(swings.PlayingCount(), 0u) << "the moved-to handle controls the swing";

    Swing survivor;
    {
        // These loops are destroyed before the handle that points into them, so the handle has to
        // find out that they are gone instead of following a stale pointer.
        SwingLoops own;
        own.Play(survivor, a, kIdentityRotation, shape);
        EXPECT_TRUE(survivor.IsPlaying());
    }
    EXPECT_FALSE(survivor.IsPlaying());
    survivor.Stop(); // its loops are gone: nothing to reach
}

TEST_F(SwingLoopsTest, ManyStopsAndPlaysBetweenFramesKeepEveryHandleOnItsOwnTransform) {
    const SwingShape shape{Vec3(0, 0, 10), 1, Ease::Linear, nullptr};
    std::vector<Transform*> crops;
    std::vector<Swing> handles(200);
    for (int i = 0; i < 200; ++i) {
        crops.push_back(&Make("Crop" + std::to_string(i)));
        swings.Play(handles[i], *crops[i], kIdentityRotation, shape);
    }
    // Every other one stopped and the rest replayed, more than once, with no frame between.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 200; ++i) {
            // From the second round on, the odd handles are stopped again while already stopped,
            // and the even ones replace a running swing. A handle that lost track of its own swing
            // would stop or restart another's, which shows up in the count or in a crop's angle.
            if (i % 2)
                handles[i].Stop();
            else
                swings.Play(handles[i], *crops[i], kIdentityRotation, shape);
        }
    EXPECT_EQ(swings.PlayingCount(), 100u);
    Step(0.3f);
    for (int i = 0; i < 200; i += 2)
        handles[i].Stop();
    // The even crops moved for 0.3 seconds and stand at 3 degrees. The odd ones were stopped
    // before any step and still show their start.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(
            SameSwingRotation(crops[i]->LocalRotation(), EulerDegrees(Vec3(0, 0, i % 2 ? 0.0f : 3.0f))))
            << "crop " << i;
    EXPECT_EQ(swings.PlayingCount(), 0u);
}

TEST_F(SwingLoopsTest, NoDurationHoldsTheStartAndStoppedTimeMovesNothing) {
    Transform& still = Make("Still");
    Transform& paused = Make("Paused");
    Swing a, b;
    // A duration of 0 gives no half-swing to measure progress against; the rotation must stay at
    // the start and not become an invalid number.
    swings.Play(a, still, EulerDegrees(Vec3(0, 20, 0)), SwingShape{Vec3(0, 0, 10), 0, Ease::Linear, nullptr});
    swings.Play(b, paused, kIdentityRotation, SwingShape{Vec3(0, 0, 10), 1, Ease::Linear, nullptr});
    Step(0.25f);
    EXPECT_TRUE(SameSwingRotation(still.LocalRotation(), EulerDegrees(Vec3(0, 20, 0))));
    const Quat reached = paused.LocalRotation();
    Step(0); // the game's time scale at 0
    EXPECT_EQ(paused.LocalRotation(), reached);
}

TEST_F(SwingLoopsTest, TheManagerMovesSwingsOnItsFrameUpdateOnlyAndKillAllStopsThem) {
    Transform& crop = Make("Crop");
    Swing swing;
    // Played from a tween's completion, as a crop starts swaying once it has ripened: from then on it
    // must keep step with a tween started at the same moment.
    Transform& twin = Make("Twin");
    const ShapeCase c{"linear", Vec3(0, 0, 10), 0.5f, Ease::Linear, nullptr, Vec3(0)};
    // Used purely as a timer: its setter does nothing, and its completion starts the swing and the
    // twin in the middle of an update. Whatever part of that frame the twin receives, the swing
    // must receive too.
    tweens.To<float>([] { return 0.0f; }, [](const float&) {}, 1, 0.05f)->OnComplete([&] {
        swings.Play(swing, crop, kIdentityRotation, SwingShape{c.degrees, c.duration, c.ease, nullptr});
        TweenLike(tweens, twin, c);
    });
    Step(0.05f);
    ASSERT_TRUE(swing.IsPlaying());
    // The 20 frames add up to 0.733 seconds, so the comparison also covers the turn at 0.5.
    for (int i = 0; i < 20; ++i) {
        Step(FrameAt(i));
        ASSERT_TRUE(SameSwingRotation(crop.LocalRotation(), twin.LocalRotation())) << "frame " << i;
    }
    const Quat reached = crop.LocalRotation();
    // The swings belong to the normal update alone. If the late or fixed update moved them as
    // well, they would run too fast.
    tweens.Update(UpdateType::Late, 0.1f, 0.1f);
    tweens.Update(UpdateType::Fixed, 0.1f, 0.1f);
    EXPECT_EQ(crop.LocalRotation(), reached);
    // Ends the swings along with the tweens and leaves each transform at the rotation it had
    // reached.
    tweens.KillAll();
    EXPECT_FALSE(swing.IsPlaying());
    Step(0.1f);
    EXPECT_EQ(crop.LocalRotation(), reached);
}
