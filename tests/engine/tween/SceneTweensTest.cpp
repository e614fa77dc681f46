/*
 * Runs tweens on real scene objects, driven through a frame loop as in a running program. Each
 * frame is fixed at 0.1 seconds and the default ease is linear, so after n frames of a one-second
 * tween the expected value is simply n tenths of the way. The first tests check where transforms
 * stand halfway and at the end. The later ones check lifetimes: a destroyed object is freed at the
 * end of a frame, and tweens bound to it must die on a later step without touching it.
 */
#include "engine/tween/SceneTweens.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A minimal component with a getter and a setter, whose member pointers are handed to the
// component tween.
class Gauge : public Component {
public:
    float Level() const { return _level; }
    void SetLevel(float level) { _level = level; }

private:
    float _level = 0;
};

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return glm::distance(a, b) < eps;
}
// A quaternion and its negation describe the same rotation, hence the absolute value of the dot
// product. Both arguments must be unit length. The default tolerance lets through a difference of
// about 1.6 degrees.
bool SameRotation(Quat a, Quat b, float eps = 1e-4f) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1) < eps;
}

} // namespace

class SceneTweensTest : public ::testing::Test {
protected:
    SceneTweensTest() {
        loop.SetFixedFrameDelta(0.1f);
        tweens.SetDefaultEase(Ease::Linear);
        tweens.Attach(loop);
    }
    // The body runs before any member is destroyed, so the manager leaves the loop while both
    // still exist.
    ~SceneTweensTest() override { tweens.Detach(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }

    // The order of these members matters: the scene manager is built on the loop, and the scene
    // comes from the scene manager. Destruction runs in reverse, so the tween manager goes before
    // the scenes and the loop goes last.
    FrameLoop loop;
    SceneManager scenes{loop};
    TweenManager tweens;
    Scene& scene = scenes.CreateScene("Test");
};

TEST_F(SceneTweensTest, MovesInWorldAndLocalSpace) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    SceneObject& child = parent.CreateChild("Child");
    SceneObject& other = scene.CreateObject("Other");
    // The target is in world space. The child starts at the parent's (10, 0, 0), so halfway it
    // stands at (11, 2, 0), and it ends at local (2, 4, 0).
    Move(tweens, child.GetTransform(), Vec3(12, 4, 0), 1);
    MoveLocal(tweens, other.GetTransform(), Vec3(0, 0, 5), 1);
    Frames(5);
    EXPECT_TRUE(Near(child.GetTransform().Position(), Vec3(11, 2, 0)));
    EXPECT_TRUE(Near(other.GetTransform().LocalPosition(), Vec3(0, 0, 2.5f)));
    Frames(5);
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), Vec3(2, 4, 0)));
    // A local move must write its end value exactly. The world move above is compared with a
    // tolerance because its result goes through the parent's transform.
    EXPECT_EQ(other.GetTransform().LocalPosition(), Vec3(0, 0, 5));
}

TEST_F(SceneTweensTest, RotatesAbsolutelyAndRelatively) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    b.GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
    RotateLocal(tweens, a.GetTransform(), Vec3(0, 80, 0), 1);
    // The turn is applied in full about the object's own axes, so halfway it has gone 135 degrees.
    // A blend straight to the end pose would take the short way round, -90 degrees, and stand at
    // -45.
    RotateLocalBy(tweens, b.GetTransform(), Vec3(0, 0, 270), 1);
    Frames(5);
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().y, 40, 1e-3f);
    EXPECT_TRUE(
        SameRotation(b.GetTransform().LocalRotation(),
                     EulerDegrees(Vec3(0, 90, 0)) * glm::angleAxis(glm::radians(135.0f), Vec3(0, 0, 1))));
    Frames(5);
    EXPECT_TRUE(SameRotation(b.GetTransform().LocalRotation(), EulerDegrees(Vec3(0, 90, 270))));
}

TEST_F(SceneTweensTest, ScalesUniformlyAndPerAxis) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    Scale(tweens, a.GetTransform(), 3.0f, 1);
    Scale(tweens, b.GetTransform(), Vec3(1, 2, 0), 1);
    Frames(5);
    EXPECT_TRUE(Near(a.GetTransform().LocalScale(), Vec3(2)));
    EXPECT_TRUE(Near(b.GetTransform().LocalScale(), Vec3(1, 1.5f, 0.5f)));
}

TEST_F(SceneTweensTest, PunchesAndShakesComeBackToTheTransformsRest) {
    SceneObject& o = scene.CreateObject("O");
    Transform& t = o.GetTransform();
    t.SetLocalPosition(Vec3(1, 2, 3));
    t.SetLocalEulerAngles(Vec3(0, 45, 0));
    t.SetLocalScale(Vec3(2));
    const Vec3 p = t.LocalPosition(), s = t.LocalScale();
    const Quat r = t.LocalRotation();
    auto seq = tweens.CreateSequence();
    // The punches run from 0 to 0.5. The scale shake is appended at 0.5, and the two shakes joined
    // to it share that start, so the last one ends at 1.0.
    seq->Append(PunchPosition(tweens, t, Vec3(0, 1, 0), 0.5f, 3))
        .Join(PunchRotation(tweens, t, Vec3(0, 0, 30), 0.5f, 4))
        .Append(ShakeScale(tweens, t, Vec3(0.5f), 0.5f))
        .Join(ShakePosition(tweens, t, Vec3(1), 0.3f))
        .Join(ShakeRotation(tweens, t, Vec3(20), 0.4f));
    // At 0.3 seconds the position punch is still under way. The ten frames after it go past the
    // end, and the rest pose must then come back bit for bit, because any remainder would add up
    // over repeated effects.
    Frames(3);
    EXPECT_FALSE(Near(t.LocalPosition(), p));
    Frames(10);
    EXPECT_EQ(t.LocalPosition(), p);
    EXPECT_EQ(t.LocalRotation(), r);
    EXPECT_EQ(t.LocalScale(), s);
}

TEST_F(SceneTweensTest, ATweenOnADestroyedObjectIsKilledWithoutTouchingIt) {
    SceneObject& o = scene.CreateObject("O");
    int killed = 0;
    auto move = MoveLocal(tweens, o.GetTransform(), Vec3(10, 0, 0), 1);
    move->OnKill([&] { ++killed; });
    Frames(2);
    scenes.Destroy(o);
    Frames(2); // freed at the end of the first of these frames; the next one must not reach it
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(killed, 1);
    // The transform is freed by now, so neither call may reach it. Nothing is asserted here: a
    // mistake would show as a crash or in a memory checker.
    move->Restart();
    move->Complete();
    Frames(1);
}

TEST_F(SceneTweensTest, DestroyingAParentKillsTheChildsSequence) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    auto seq = tweens.CreateSequence();
    // The sequence has no link of its own. It dies because a tween inside it is bound to the
    // child, which goes together with its parent.
    seq->Append(Scale(tweens, child.GetTransform(), 2.0f, 1))
        .Append(MoveLocal(tweens, child.GetTransform(), Vec3(1), 1));
    Frames(3);
    scenes.Destroy(parent);
    Frames(2);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SceneTweensTest, KeptTweensOfADestroyedObjectAreFreedSoon) {
    std::weak_ptr<Tween> watch;
    {
        SceneObject& o = scene.CreateObject("Crop");
        auto idle = tweens.CreateSequence();
        idle->Append(RotateLocalBy(tweens, o.GetTransform(), Vec3(0, 10, 0), 1));
        // Endless, exempt from auto-kill and not playing, this sequence would never finish by
        // itself, so its dead target is the one thing that can get it released.
        idle->SetLoops(-1, LoopType::Yoyo).SetAutoKill(false);
        idle->Rewind(); // held ready, never playing
        // A weak pointer does not keep the sequence alive. Once the block ends, the manager's own
        // reference is what remains to be dropped.
        watch = idle;
        scenes.Destroy(o);
    }
    Frames(3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SceneTweensTest, StopsAnObjectsTweensByItsTransform) {
    SceneObject& o = scene.CreateObject("Button");
    Transform& t = o.GetTransform();
    auto grow = Scale(tweens, t, 2.0f, 1);
    // The returned handle is discarded; the manager keeps the tween running, and the transform's
    // address is enough to find it again.
    RotateLocal(tweens, t, Vec3(0, 90, 0), 1);
    Frames(2);
    EXPECT_TRUE(tweens.IsTweening(&t));
    // The count is the number of tweens paused, here the scale and the rotation. Pausing does not
    // kill them, as the check at the end shows.
    EXPECT_EQ(tweens.Pause(&t), 2);
    const Vec3 held = t.LocalScale();
    Frames(2);
    EXPECT_EQ(t.LocalScale(), held);
    EXPECT_TRUE(grow->IsActive());
}

TEST_F(SceneTweensTest, TweensAComponentThroughItsAccessorsUntilItIsDestroyed) {
    SceneObject& o = scene.CreateObject("Bar");
    Gauge& gauge = o.AddComponent<Gauge>();
    gauge.SetLevel(0.5f);
    auto fill = ComponentTo<float>(tweens, gauge, &Gauge::Level, &Gauge::SetLevel, 1.0f, 1);
    Frames(5);
    EXPECT_NEAR(gauge.Level(), 0.75f, 1e-5f);
    EXPECT_EQ(fill->Target(), &gauge);
    // Destroys the component alone. The tween is bound to the component and not to its owner, so
    // it dies while the object lives on.
    scenes.Destroy(gauge);
    Frames(2);
    EXPECT_FALSE(fill->IsActive());
    EXPECT_FALSE(o.IsDestroying());
}

TEST_F(SceneTweensTest, AFurtherLinkAddsToTheFirstAndNeverReplacesIt) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    auto first = MoveLocal(tweens, a.GetTransform(), Vec3(1), 1);
    auto second = MoveLocal(tweens, b.GetTransform(), Vec3(1), 1);
    LinkTo(*first, b);                    // now dies with either
    second->SetLink([] { return true; }); // a function link does not undo the lifetime binding
    LinkTo(*second, a);
    Frames(1);
    // Each tween dies by a different link: the first by the one its move created, which the added
    // link must not have replaced, and the second by the link added afterwards, since its own
    // object still exists.
    scenes.Destroy(a);
    Frames(2);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
}

TEST_F(SceneTweensTest, AShortcutOnAnObjectDestroyedBeforeItsFirstFrameNeverTouchesIt) {
    // Held as a pointer that dangles once the object is freed; after that point the test uses the
    // tween alone.
    auto* o = &scene.CreateObject("Doomed");
    auto grow = Scale(tweens, o->GetTransform(), 3.0f, 1);
    grow->Rewind(); // reads the start now, while alive
    scenes.Destroy(*o);
    Frames(1);       // freed at the end of this frame
    grow->Restart(); // already showing its start: nothing to apply yet
    Frames(1);       // the first step checks the link and dies
    EXPECT_FALSE(grow->IsActive());
}
