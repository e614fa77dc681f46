/*
 * Runs animation components in a live scene, with a real frame loop and tween manager, and checks
 * which object their tweens drive and where the values end up. The loop advances in fixed 0.1 s
 * frames, and the resolver is how a component in the scene gets hold of the manager. A typical
 * test fills in settings, adds the component, runs a frame, takes the tween from GetTween(),
 * starts it with Restart() and counts frames up to a moment whose value is known. Add() forces
 * linear easing, so expected values there are plain fractions of elapsed time.
 */
#include "engine/tween/TweenAnimation.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeindex>

using namespace engine;

namespace {

// Answers for one type, the tween manager, and returns null for the rest. A component that came to
// depend on another service would not get it from here.
struct AnimationResolver : IResolver {
    TweenManager* tweens = nullptr;
    void* TryResolve(std::type_index type) override {
        return type == engine::TypeKey<TweenManager>() ? tweens : nullptr;
    }
};

// A UI-like component with an opacity and a colour.
class Swatch : public Component, public ITweenProperties {
public:
    Rgba color{1, 1, 1, 1};
    bool HasTweenProperty(TweenProperty p) const override {
        return p == TweenProperty::Alpha || p == TweenProperty::Color;
    }
    // Alpha travels alone in x, while a colour fills the four slots as r, g, b, a. An opacity of
    // 0.5 is therefore Vec4(0.5, 0, 0, 0), and SetTweenProperty() has to unpack the same layout.
    Vec4 GetTweenProperty(TweenProperty p) const override {
        return p == TweenProperty::Alpha ? Vec4(color.a, 0, 0, 0) : Vec4(color.r, color.g, color.b, color.a);
    }
    // Whatever is not Alpha is written as a colour, so HasTweenProperty() has to be asked first: a
    // different property would overwrite all four channels.
    void SetTweenProperty(TweenProperty p, Vec4 v) override {
        if (p == TweenProperty::Alpha)
            color.a = v.x;
        else
            color = Rgba{v.x, v.y, v.z, v.w};
    }
};

bool NearVec(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < 1e-4f;
}

} // namespace

class TweenAnimationTest : public ::testing::Test {
protected:
    // This body runs after the members below are built, so the scene already exists. The resolver
    // has to be filled and installed before a test adds its first component.
    TweenAnimationTest() {
        loop.SetFixedFrameDelta(0.1f);
        tweens.SetDefaultEase(Ease::Linear);
        tweens.Attach(loop);
        resolver.tweens = &tweens;
        scenes.SetResolver(&resolver);
    }
    // Detaches while the loop is still alive, since the members are destroyed only after this
    // body.
    ~TweenAnimationTest() override { tweens.Detach(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }

    // Takes the settings by value, so a test can go on changing its own copy and use it for a
    // second component. The caller's ease is overwritten; a test about easing has to call
    // AddComponent itself.
    TweenAnimation& Add(SceneObject& o, TweenAnimationSettings s) {
        s.ease = Ease::Linear;
        return o.AddComponent<TweenAnimation>(std::move(s));
    }

    // The order matters: scenes is built from loop, and scene is created from scenes. Destruction
    // runs in reverse, so scenes goes before the resolver, the manager and the loop.
    FrameLoop loop;
    TweenManager tweens;
    AnimationResolver resolver;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Test");
};

struct TransformCase {
    const char* name;
    TweenAnimationKind kind;
    Vec3 value;
    bool relative;
    Vec3 expected; // position, Euler degrees or scale, by type
};

class TweenAnimationKinds : public TweenAnimationTest, public ::testing::WithParamInterface<TransformCase> {};

// Every row starts from the same pose: a parent at x = 10 and a child at local (1, 1, 1), turned
// 30 degrees about y and scaled by 2. The child's world position is thus (11, 1, 1), which tells
// Move from LocalMove.
TEST_P(TweenAnimationKinds, EndsWhereTheSettingsSay) {
    const TransformCase& c = GetParam();
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    SceneObject& o = parent.CreateChild("O");
    o.GetTransform().SetLocalPosition(Vec3(1, 1, 1));
    o.GetTransform().SetLocalEulerAngles(Vec3(0, 30, 0));
    o.GetTransform().SetLocalScale(Vec3(2));
    TweenAnimationSettings s;
    s.kind = c.kind;
    s.value = Vec4(c.value, 0);
    s.relative = c.relative;
    TweenAnimation& animation = Add(o, s);
    Frames();
    ASSERT_NE(animation.GetTween(), nullptr);
    animation.GetTween()->Restart();
    // Eleven frames make 1.1 s, one frame more than the default duration of a second, so rounding
    // in the summed steps cannot leave the tween short of its end.
    Frames(11);
    const Transform& t = o.GetTransform();
    switch (c.kind) {
    case TweenAnimationKind::Move:
        EXPECT_TRUE(NearVec(t.Position(), c.expected)) << c.name;
        break;
    case TweenAnimationKind::LocalMove:
        EXPECT_TRUE(NearVec(t.LocalPosition(), c.expected)) << c.name;
        break;
    case TweenAnimationKind::Rotate:
    case TweenAnimationKind::LocalRotate:
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // held against 1 instead of comparing components.
        EXPECT_NEAR(std::fabs(glm::dot(t.LocalRotation(), EulerDegrees(c.expected))), 1, 1e-4f) << c.name;
        break;
    default:
        EXPECT_TRUE(NearVec(t.LocalScale(), c.expected)) << c.name;
    }
}

// Relative rows add to the starting pose: (1, 1, 1) + (0, 3, 0) gives (1, 4, 1), 30 + 200 degrees
// gives 230, and scale 2 + 1 gives 3, a sum and not a product. Punch and shake swing around the
// starting scale, so they must come back to 2 and not to their own value of 1.
INSTANTIATE_TEST_SUITE_P(
    TweenAnimation, TweenAnimationKinds,
    ::testing::Values(
        TransformCase{"world move", TweenAnimationKind::Move, Vec3(12, 0, 0), false, Vec3(12, 0, 0)},
        TransformCase{"local move", TweenAnimationKind::LocalMove, Vec3(0, 3, 0), false, Vec3(0, 3, 0)},
        TransformCase{"relative move", TweenAnimationKind::LocalMove, Vec3(0, 3, 0), true, Vec3(1, 4, 1)},
        TransformCase{"local rotate", TweenAnimationKind::LocalRotate, Vec3(0, 90, 0), false, Vec3(0, 90, 0)},
        TransformCase{"relative turn", TweenAnimationKind::Rotate, Vec3(0, 200, 0), true, Vec3(0, 230, 0)},
        TransformCase{"scale", TweenAnimationKind::Scale, Vec3(1, 2, 3), false, Vec3(1, 2, 3)},
        TransformCase{"relative scale", TweenAnimationKind::Scale, Vec3(1), true, Vec3(3)},
        TransformCase{"punch rests", TweenAnimationKind::PunchScale, Vec3(1), false, Vec3(2)},
        TransformCase{"shake rests", TweenAnimationKind::ShakeScale, Vec3(1), false, Vec3(2)}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameterised test names, so
        // "world move" becomes "world_move".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(TweenAnimationTest, HoldsItsTweenReadyWithoutTouchingTheTarget) {
    SceneObject& o = scene.CreateObject("O");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::LocalMove;
    s.value = Vec4(5, 0, 0, 0);
    s.delay = 0.25f;
    s.duration = 0.5f;
    TweenAnimation& animation = Add(o, s);
    // Three frames are 0.3 s, longer than the 0.25 s delay, so a tween that had started by itself
    // would have moved the object by now.
    Frames(3);
    Tween* tween = animation.GetTween();
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(0));
    EXPECT_EQ(animation.Delay() + animation.Duration(), 0.75f);
    EXPECT_EQ(tween->Delay(), 0.25f);
}

TEST_F(TweenAnimationTest, PlaysWithItsDelayLoopsAndEasingAndStaysAfterCompleting) {
    SceneObject& o = scene.CreateObject("O");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::LocalMove;
    s.value = Vec4(1, 0, 0, 0);
    s.delay = 0.5f;
    s.loops = 2;
    s.loopType = LoopType::Yoyo;
    // Add() would replace the ease with linear, so the component is added directly. Half way
    // through a loop OutQuad gives 1 - 0.5 * 0.5 = 0.75, where linear would give 0.5.
    TweenAnimation& animation = o.AddComponent<TweenAnimation>(s); // OutQuad, as authored by default
    Frames();
    animation.GetTween()->Restart();
    Frames(10); // 0.5 s into the first loop
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 0.75f, 1e-4f);
    // 25 frames in all are 2.5 s: the 0.5 s delay and two loops of 1 s. The second yoyo loop runs
    // back, so the tween completes at its start value, 0.
    Frames(15);
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 0.0f);
    // The tween has to outlive its completion, or PlayBackwards() below would have nothing to
    // play.
    ASSERT_TRUE(animation.GetTween()->IsActive());
    EXPECT_TRUE(animation.GetTween()->IsComplete());
    animation.GetTween()->PlayBackwards();
    EXPECT_TRUE(animation.GetTween()->IsPlaying());
}

TEST_F(TweenAnimationTest, AutoPlayStartsAtStart) {
    SceneObject& o = scene.CreateObject("O");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::Scale;
    s.value = Vec4(3, 3, 3, 0);
    s.autoPlay = true;
    TweenAnimation& animation = Add(o, s);
    Frames();
    ASSERT_NE(animation.GetTween(), nullptr);
    EXPECT_TRUE(animation.GetTween()->IsPlaying());
    Frames(10);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(3));
}

// Both components sit on the panel but animate its child, where the Swatch is. The tint's
// one-second delay lets the fade run alone first: after 5 frames alpha is half way from 1 to 0,
// while green is still untouched.
TEST_F(TweenAnimationTest, DrivesPropertiesOfComponentsOnTheTarget) {
    SceneObject& o = scene.CreateObject("Panel");
    SceneObject& icon = o.CreateChild("Icon");
    Swatch& swatch = icon.AddComponent<Swatch>();
    TweenAnimationSettings fade;
    fade.kind = TweenAnimationKind::Fade;
    fade.target = icon.Weak();
    fade.value = Vec4(0.0f);
    TweenAnimationSettings tint;
    tint.kind = TweenAnimationKind::Color;
    tint.target = icon.Weak();
    tint.value = Vec4(0, 1, 0, 1);
    tint.delay = 1;
    TweenAnimation& a = Add(o, fade);
    TweenAnimation& b = Add(o, tint);
    Frames();
    a.GetTween()->Restart();
    b.GetTween()->Restart();
    Frames(5);
    EXPECT_NEAR(swatch.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(swatch.color.g, 1.0f);
    Frames(10);
    EXPECT_NEAR(swatch.color.r, 0.5f, 1e-4f);
    // A value of 1 here means the tint took its starting alpha before the fade had lowered it, so
    // its alpha runs from 1 to 1. Starting from the faded value would give about 0.5.
    EXPECT_NEAR(swatch.color.a, 1.0f, 1e-4f); // the colour tween owns alpha too once it runs
}

TEST_F(TweenAnimationTest, ReportsATargetWithoutTheProperty) {
    testing_support::LogCapture log;
    SceneObject& o = scene.CreateObject("Panel");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::Fill;
    TweenAnimation& animation = Add(o, s);
    Frames();
    EXPECT_EQ(animation.GetTween(), nullptr);
    // Asked a second time on purpose: a failed lookup must not log its error again, so the count
    // below stays at 1.
    EXPECT_EQ(animation.GetTween(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "/Panel"), 1);
}

TEST_F(TweenAnimationTest, ItsTweenDiesWithItOrWithItsTarget) {
    SceneObject& o = scene.CreateObject("O");
    SceneObject& other = scene.CreateObject("Other");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::LocalMove;
    TweenAnimation& own = Add(o, s);
    // Only the target differs from the first component, which names none and so animates the
    // object it sits on.
    s.target = other.Weak();
    TweenAnimation& remote = Add(o, s);
    Frames();
    std::weak_ptr<Tween> ownTween, remoteTween;
    {
        Tween* t = own.GetTween();
        ASSERT_NE(t, nullptr);
        t->Restart();
        remote.GetTween()->Restart();
    }
    Frames(2);
    EXPECT_TRUE(remote.GetTween()->IsPlaying());
    scenes.Destroy(other);
    Frames(2);
    // The component itself is still there; only its target is gone, and GetTween() reports that as
    // null. The other tween must be unaffected.
    EXPECT_EQ(remote.GetTween(), nullptr);
    Tween* t = own.GetTween();
    ASSERT_NE(t, nullptr);
    scenes.Destroy(own);
    EXPECT_TRUE(t->IsActive()); // until the end of the frame
    Frames(1);
    // The manager is asked instead of t, because a dead tween may be freed once the frame is over
    // and t would then dangle.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The target is a child of the template, so instantiating has to redirect it to the matching child
// of the copy. Otherwise Complete() would shrink the template's icon to 0 and leave the copy's at
// 1.
TEST_F(TweenAnimationTest, AnInstanceOfATemplateAnimatesItsOwnCopy) {
    SceneObject& prefab = scene.CreateObject("Bubble", false);
    SceneObject& icon = prefab.CreateChild("Icon");
    TweenAnimationSettings s;
    s.kind = TweenAnimationKind::Scale;
    s.value = Vec4(0.0f);
    s.target = icon.Weak();
    Add(prefab, s);
    SceneObject& copy = scenes.Instantiate(prefab);
    copy.SetActive(true);
    Frames();
    auto* animation = copy.GetComponent<TweenAnimation>();
    ASSERT_NE(animation, nullptr);
    animation->GetTween()->Complete();
    EXPECT_EQ(copy.Find("Icon")->GetTransform().LocalScale(), Vec3(0));
    EXPECT_EQ(icon.GetTransform().LocalScale(), Vec3(1));
}
