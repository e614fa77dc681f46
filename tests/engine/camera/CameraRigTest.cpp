/*
 * Exercises camera work in three layers: pure pose and easing maths, a lone VirtualCamera asked
 * for its pose, and a full rig where an animator state picks the shot that one output camera
 * shows. In the rig tests control runs from SetTrigger, through ticks of the frame loop, to the
 * output camera's transform and field of view, which the tests read back. The fixture owns the
 * loop, scenes and targets that the pieces share. Build has to run before a test touches rig,
 * animator or output, because those pointers stay null until then. Expected positions are the
 * target's position plus the shot's offset, so they can be worked out by hand.
 */
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraContent.h"
#include "engine/camera/VirtualCamera.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Frame counts in the tests turn into seconds through this step: 12 frames are 0.24 s, 50 are 1 s
// and 80 are 1.6 s. Changing it breaks the counts chosen to land inside or past a one second
// blend.
constexpr float kDt = 0.02f;

// The tolerance is absolute and applies to each axis on its own, so a failure shows which axis is
// off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turns a rotation into the direction it looks along, with +Z as the unrotated view direction.
// Comparing directions avoids comparing quaternions, where q and -q are the same rotation. Roll
// around the view axis goes unnoticed.
Vec3 Forward(const Quat& q) {
    return q * Vec3(0, 0, 1);
}

// Members are constructed in declaration order and the later ones use the earlier: scenes needs
// loop, world needs resources and scenes, and the objects need scene. Reordering them would hand
// out references to things not yet constructed.
struct Rig : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Level");
    SceneObject& player = scene.CreateObject("Player");
    SceneObject& building = scene.CreateObject("Building");
    SceneObject* rigObject = nullptr;
    AnimatorComponent* animator = nullptr;
    CameraRig* rig = nullptr;
    Camera* output = nullptr;

    // Uses the same step that Frames passes to Tick, so both ways of stating the frame time agree.
    Rig() { loop.SetFixedFrameDelta(kDt); }

    // States "Near", "Wide" and "Empty" (no shot), each entered from any state by the trigger of its name
    // with a blend of `blend` seconds.
    static std::shared_ptr<const AnimatorController> Controller(float blend, const char* first = "Near") {
        AnimatorController c;
        c.name = "TestRig";
        c.defaultState = first;
        for (const char* s : {"Near", "Wide", "Empty"}) {
            c.parameters.push_back({s, AnimatorParameterType::Trigger});
            AnimatorStateDef state;
            state.name = s;
            c.states.push_back(state);
            // No source state is set, which is what lets the transition start from any state. The
            // condition's trigger shares the target state's name, so setting "Wide" leads to the
            // state "Wide".
            AnimatorTransitionDef t;
            t.to = s;
            t.conditions = {{s, ConditionMode::If}};
            t.duration = blend;
            c.transitions.push_back(t);
        }
        // Has to come before the move below, since the controller is shared as const from there
        // on.
        c.Compile();
        return std::make_shared<const AnimatorController>(std::move(c));
    }

    // Hangs the shot under rigObject, so rigObject must already be set; Build does that before its
    // own calls here. With the default damping of 0 the shot keeps up with its target without lag,
    // which gives exact expected positions.
    VirtualCamera& Shot(const char* name, SceneObject* follow, Vec3 offset, float fov, float damping = 0) {
        SceneObject& o = rigObject->CreateChild(name);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.SetFollow(follow);
        v.SetFollowOffset(offset);
        v.SetFieldOfView(fov);
        v.SetDamping(damping);
        return v;
    }

    // Puts the animator and the rig on the same object and gives "Empty" no shot on purpose. With
    // both targets at the origin, Near films from (0, 10, -8) at 45 degrees and Wide from (0, 25,
    // -20) at 60.
    void Build(float blend, const char* first = "Near") {
        rigObject = &scene.CreateObject("CameraRig");
        animator = &rigObject->AddComponent<AnimatorComponent>(Controller(blend, first));
        SceneObject& cam = scene.CreateObject("GameCamera");
        output = &cam.AddComponent<Camera>();
        rig = &rigObject->AddComponent<CameraRig>();
        rig->SetOutput(output);
        rig->AddShot("Near", Shot("Near", &player, {0, 10, -8}, 45));
        rig->AddShot("Wide", Shot("Wide", &building, {0, 25, -20}, 60));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop.Tick(kDt);
    }
    Vec3 Position() const { return output->GetTransform().Position(); }
};

} // namespace

// ---------------------------------------------------------------- poses

TEST(CameraPose, BlendsPositionRotationAndFieldOfView) {
    CameraPose a{{0, 0, 0}, LookRotation({0, 0, 1}), 40};
    // The two poses look along +Z and +X, a quarter turn apart, so the halfway rotation has to
    // look along the diagonal (1, 0, 1).
    CameraPose b{{10, 20, 0}, LookRotation({1, 0, 0}), 60};
    CameraPose mid = BlendPoses(a, b, 0.5f);
    ExpectNear(mid.position, {5, 10, 0});
    EXPECT_FLOAT_EQ(mid.fieldOfView, 50);
    ExpectNear(Forward(mid.rotation), glm::normalize(Vec3(1, 0, 1)));
    ExpectNear(BlendPoses(a, b, 0).position, a.position);
    ExpectNear(BlendPoses(a, b, 1).position, b.position);
    ExpectNear(BlendPoses(a, b, 3).position, b.position); // past the end holds the target
}

TEST(CameraPose, BlendEasingLeavesAndArrivesSlowly) {
    EXPECT_FLOAT_EQ(EaseBlend(0), 0);
    EXPECT_FLOAT_EQ(EaseBlend(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseBlend(1), 1);
    EXPECT_LT(EaseBlend(0.1f), 0.1f);
    EXPECT_GT(EaseBlend(0.9f), 0.9f);
    // The curve is symmetric about its middle: what it lacks at a quarter it has in excess at
    // three quarters. Below, progress outside 0 to 1 is held at the ends.
    EXPECT_NEAR(EaseBlend(0.25f) + EaseBlend(0.75f), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(EaseBlend(-1), 0);
    EXPECT_FLOAT_EQ(EaseBlend(2), 1);
}

// ---------------------------------------------------------------- virtual cameras

TEST_F(Rig, AShotStandsAtItsOffsetAndLooksAtWhatItFollows) {
    player.GetTransform().SetPosition({3, 0, 5});
    SceneObject& o = scene.CreateObject("Shot");
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.SetFollow(&player);
    v.SetFollowOffset({0, 14, -11});
    v.SetLookAtOffset({0, 0, 2});
    v.SetFieldOfView(48);
    CameraPose pose = v.DesiredPose();
    ExpectNear(pose.position, {3, 14, -6});
    // The aim point is the player plus the look offset, (3, 0, 5) + (0, 0, 2) = (3, 0, 7), seen
    // from (3, 0, 5) + (0, 14, -11) = (3, 14, -6).
    ExpectNear(Forward(pose.rotation), glm::normalize(Vec3(3, 0, 7) - Vec3(3, 14, -6)));
    EXPECT_FLOAT_EQ(pose.fieldOfView, 48);
    // Looking north and down at the player, as a portrait phone shows the farm.
    EXPECT_GT(Forward(pose.rotation).z, 0);
    EXPECT_LT(Forward(pose.rotation).y, 0);
}

TEST_F(Rig, AShotAimsAtItsOwnLookTargetWhenItHasOne) {
    building.GetTransform().SetPosition({20, 0, 0});
    SceneObject& o = scene.CreateObject("Shot");
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.SetFollow(&player);
    v.SetFollowOffset({0, 10, 0});
    // The follow target still sets the position, (0, 10, 0) above the player at the origin; the
    // look target changes only the aim, giving (20, 0, 0) - (0, 10, 0).
    v.SetLookAt(&building);
    ExpectNear(Forward(v.DesiredPose().rotation), glm::normalize(Vec3(20, -10, 0)));
}

TEST_F(Rig, AShotWithoutTargetsIsAFixedShotAtItsOwnPlace) {
    SceneObject& o = scene.CreateObject("Shot");
    o.GetTransform().SetPosition({1, 30, -2});
    o.GetTransform().SetEulerAngles({60, 0, 0});
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    // With neither target set, the pose comes from the transform of the shot's own object.
    CameraPose pose = v.DesiredPose();
    ExpectNear(pose.position, {1, 30, -2});
    ExpectNear(Forward(pose.rotation), Forward(o.GetTransform().Rotation()));
}

TEST_F(Rig, DampingClosesTheGapExponentially) {
    // The fraction covered is 1 - exp(-dt / damping). A damping of 0.5 over 0.5 s covers about
    // 0.632 and 0.2 over 0.02 s about 0.095. Zero damping is its own case, where the whole gap
    // closes at once.
    struct Case {
        float damping;
        float dt;
        float covered; // fraction of the gap closed in one step
    } cases[] = {{0, 0.02f, 1}, {0.5f, 0.5f, 1 - std::exp(-1.0f)}, {0.2f, 0.02f, 1 - std::exp(-0.1f)}};
    for (const Case& c : cases) {
        player.GetTransform().SetPosition({0, 0, 0});
        SceneObject& o = scene.CreateObject("Shot");
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.SetFollow(&player);
        v.SetFollowOffset({0, 10, -10});
        v.SetDamping(c.damping);
        // Places the state at x = 0 first, so that moving the player to x = 10 opens a gap of
        // exactly 10 for Advance to work on.
        v.Snap();
        player.GetTransform().SetPosition({10, 0, 0});
        v.Advance(c.dt);
        EXPECT_NEAR(v.State().position.x, 10 * c.covered, 1e-4f) << c.damping;
        // Snap closes whatever gap is left, whatever the damping.
        v.Snap();
        EXPECT_NEAR(v.State().position.x, 10, 1e-5f);
    }
}

TEST_F(Rig, ADestroyedFollowTargetLeavesTheShotStandingAtItsOwnPlace) {
    SceneObject& target = scene.CreateObject("Plot");
    SceneObject& o = scene.CreateObject("Shot");
    o.GetTransform().SetPosition({7, 7, 7});
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.SetFollow(&target);
    scenes.Destroy(target);
    // A frame passes between Destroy and the checks, so a null Follow is expected after a tick,
    // not straight after the call.
    Frames(1);
    EXPECT_EQ(v.Follow(), nullptr);
    ExpectNear(v.DesiredPose().position, {7, 7, 7});
}

// ---------------------------------------------------------------- the rig

TEST_F(Rig, TheOutputStartsOnTheDefaultStatesShot) {
    player.GetTransform().SetPosition({2, 0, 3});
    Build(1.0f);
    Frames(1);
    ExpectNear(Position(), {2, 10, -5});
    EXPECT_FLOAT_EQ(output->FieldOfView(), 45);
    EXPECT_EQ(rig->LiveCamera(), rig->ShotFor("Near"));
    EXPECT_FALSE(rig->IsBlending());
}

TEST_F(Rig, ATriggerBlendsToItsStatesShotWithEasing) {
    building.GetTransform().SetPosition({40, 0, 0});
    Build(1.0f);
    Frames(1);
    const Vec3 near = Position();
    const Vec3 wide = Vec3(40, 25, -20);
    animator->SetTrigger(AnimatorHash("Wide"));
    Frames(1); // the transition starts in this frame's update
    EXPECT_TRUE(rig->IsBlending());
    // The live camera is already the destination while the blend is still under way.
    EXPECT_EQ(rig->LiveCamera(), rig->ShotFor("Wide"));
    Frames(12); // a quarter of the blend
    // Progress is read from the animator instead of computed from the frame count, so the test
    // does not depend on whether the starting frame counts towards the blend. The asserts only
    // confirm that it is near a quarter.
    float progress = animator->GetAnimator()->TransitionProgress();
    ASSERT_GT(progress, 0.2f);
    ASSERT_LT(progress, 0.3f);
    // Near sits at x = 0 and Wide at x = 40, so the share of x covered is the blend weight itself.
    float travelled = (Position().x - near.x) / (wide.x - near.x);
    EXPECT_NEAR(travelled, EaseBlend(progress), 1e-3f);
    EXPECT_LT(travelled, progress); // eased: slow to leave
    EXPECT_GT(output->FieldOfView(), 45);
    EXPECT_LT(output->FieldOfView(), 60);
    // Brings the total since the trigger to 63 frames, 1.26 s, which is past the one second blend.
    Frames(50);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Position(), wide);
    EXPECT_FLOAT_EQ(output->FieldOfView(), 60);
}

TEST_F(Rig, AZeroLengthTransitionCuts) {
    Build(0);
    Frames(1);
    animator->SetTrigger(AnimatorHash("Wide"));
    Frames(1);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Position(), {0, 25, -20});
}

TEST_F(Rig, AShotComingIntoViewStartsOnItsTargetNotWhereItWasLeft) {
    Build(0);
    rig->ShotFor("Wide")->SetDamping(1.0f); // heavy easing: a stale pose would show for a long time
    Frames(1);
    animator->SetTrigger(AnimatorHash("Wide"));
    Frames(2);
    animator->SetTrigger(AnimatorHash("Near"));
    Frames(1);
    building.GetTransform().SetPosition({100, 0, 0}); // moves while its shot is out of view
    Frames(5);
    animator->SetTrigger(AnimatorHash("Wide"));
    Frames(1);
    // Had the shot eased on from its old x = 0, one step with damping 1 would have covered about 2
    // percent of the gap and left the camera near x = 2.
    ExpectNear(Position(), {100, 25, -20});
}

TEST_F(Rig, TheLiveShotEasesAfterAMovingTarget) {
    Build(0);
    rig->ShotFor("Near")->SetDamping(0.5f);
    Frames(1);
    player.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    // One step covers 1 - exp(-0.04), so x is about 0.39.
    EXPECT_NEAR(Position().x, 10 * (1 - std::exp(-kDt / 0.5f)), 1e-4f);
    Frames(49);
    // Fifty small steps must add up to the same curve as one step of a full second, 1 - exp(-2),
    // so x is about 8.65. The tolerance is wider because rounding adds up over the frames.
    EXPECT_NEAR(Position().x, 10 * (1 - std::exp(-1.0f / 0.5f)), 1e-3f);
}

TEST_F(Rig, AStateWithoutAShotHoldsTheCameraAndBlendsOutFromThere) {
    building.GetTransform().SetPosition({40, 0, 0});
    Build(1.0f);
    Frames(1);
    animator->SetTrigger(AnimatorHash("Empty"));
    // Runs 1.6 s, so the one second transition into "Empty" is over before the held position is
    // checked.
    Frames(80);
    EXPECT_EQ(rig->LiveCamera(), nullptr);
    ExpectNear(Position(), {0, 10, -8});
    player.GetTransform().SetPosition({5, 0, 0}); // nothing follows it now
    Frames(2);
    ExpectNear(Position(), {0, 10, -8});
    animator->SetTrigger(AnimatorHash("Wide"));
    Frames(2);
    EXPECT_TRUE(rig->IsBlending());
    EXPECT_GT(Position().x, 0);
    EXPECT_LT(Position().x, 1); // leaves the held place slowly, no jump
}

TEST_F(Rig, ADestroyedShotLeavesTheCameraWhereItWas) {
    Build(0);
    Frames(1);
    scenes.Destroy(rig->ShotFor("Near")->Object());
    Frames(1);
    // A state whose shot is gone acts like a state that never had one: no live camera, and the
    // output keeps its last pose.
    EXPECT_EQ(rig->LiveCamera(), nullptr);
    ExpectNear(Position(), {0, 10, -8});
}

TEST_F(Rig, NamingAStateAgainReplacesItsShot) {
    Build(0);
    VirtualCamera& other = Shot("Other", &player, {0, 3, -3}, 30);
    rig->AddShot("Near", other);
    // Build registered two shots, so the count stays at two if the second "Near" replaces the
    // first instead of being appended.
    EXPECT_EQ(rig->Shots().size(), 2u);
    Frames(1);
    ExpectNear(Position(), {0, 3, -3});
}

TEST_F(Rig, ARigWithoutAnAnimatorLeavesTheCameraAlone) {
    SceneObject& o = scene.CreateObject("Rig");
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({1, 2, 3});
    Camera& c = cam.AddComponent<Camera>();
    // This object has no AnimatorComponent and Build is not called, so no state exists to choose a
    // shot.
    CameraRig& r = o.AddComponent<CameraRig>();
    r.SetOutput(&c);
    Frames(2);
    ExpectNear(cam.GetTransform().Position(), {1, 2, 3});
    EXPECT_EQ(r.LiveCamera(), nullptr);
}

TEST_F(Rig, ACopiedRigFilmsWithItsOwnShots) {
    Build(0);
    // The rig sits one level below the copied root, so the shot reference has to be remapped
    // inside a deeper tree, not just on the root.
    SceneObject& holder = scene.CreateObject("Holder");
    SceneObject& copySource = holder.CreateChild("Rig");
    copySource.AddComponent<AnimatorComponent>(Controller(0));
    SceneObject& shotObject = copySource.CreateChild("Near");
    VirtualCamera& shot = shotObject.AddComponent<VirtualCamera>();
    shot.SetFollowOffset({0, 5, 0});
    CameraRig& sourceRig = copySource.AddComponent<CameraRig>();
    sourceRig.AddShot("Near", shot);
    SceneObject& copy = scenes.Instantiate(holder);
    CameraRig* copiedRig = copy.Find("Rig")->GetComponent<CameraRig>();
    ASSERT_NE(copiedRig, nullptr);
    VirtualCamera* copiedShot = copiedRig->ShotFor("Near");
    ASSERT_NE(copiedShot, nullptr);
    EXPECT_NE(copiedShot, &shot);
    // Being different from the source shot is not enough; it has to be the child that belongs to
    // this copy.
    EXPECT_EQ(&copiedShot->Object(), copy.Find("Rig/Near"));
}

TEST(CameraContent, RegistersTheRigClassesWithTheirFields) {
    ComponentRegistry registry;
    RegisterCameraContent(registry);
    const ComponentInfo* shot = registry.Find("VirtualCamera");
    ASSERT_NE(shot, nullptr);
    // Looked up by the described field name, not by the name of a C++ member.
    EXPECT_NE(shot->fields->Find("FollowOffset"), nullptr);
    EXPECT_NE(shot->fields->Find("Damping"), nullptr);
    const ComponentInfo* rig = registry.Find("CameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->fields->Find("Shots"), nullptr);
}
