/*
 * Exercises the animator through small controllers built in code, from track sampling, triggers,
 * blends and conditions to poses, compile errors and the component on a scene object. The helpers
 * at the top build states, transitions and clips, and Share compiles a controller before an
 * Animator receives it, because an uncompiled one is refused. Tests set parameters, advance time
 * by chosen steps and read back the state or pose, so the step sizes are part of what is checked.
 */
#include "engine/anim/Animator.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Without a clip name the state has no motion, which is enough for tests that look only at state
// changes.
AnimatorStateDef State(const std::string& name, const std::string& clip = "") {
    AnimatorStateDef s;
    s.name = name;
    s.motion.clip = clip;
    return s;
}

// An empty `from` means any state. With the default duration of 0 the change is complete within
// the Update that takes it.
AnimatorTransitionDef Transition(const std::string& from, const std::string& to,
                                 std::vector<AnimatorCondition> conditions = {}, float duration = 0) {
    AnimatorTransitionDef t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

AnimatorController Compiled(AnimatorController c) {
    c.Compile();
    return c;
}

// Compiles its own copy, so the caller's controller stays as it was, then holds the result as
// const because animators only read it.
std::shared_ptr<const AnimatorController> Share(AnimatorController c) {
    c.Compile();
    return std::make_shared<const AnimatorController>(std::move(c));
}

// A camera rig as the game authors it: one trigger per state, entered from any state with a blend.
std::shared_ptr<const AnimatorController> CameraRig(float blend = 0.5f) {
    AnimatorController c;
    c.name = "CameraRig";
    // Idle_Tractor comes first in the list, and the tests rely on an animator starting in it.
    for (const char* s : {"Idle_Tractor", "Idle_Character", "FarmBase"}) {
        c.parameters.push_back({s, AnimatorParameterType::Trigger});
        c.states.push_back(State(s));
        c.transitions.push_back(Transition("", s, {{s, ConditionMode::If}}, blend));
    }
    return Share(std::move(c));
}

// Makes a clip with a single track; the keys may be empty when only its timing or its name
// matters.
AnimationClip Clip(const std::string& name, const std::string& path, AnimatedProperty property,
                   std::vector<TrackKey> keys, float length = 1, bool loop = true) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    clip.tracks.push_back({path, property, std::move(keys)});
    return clip;
}

} // namespace

TEST(AnimationTrack, SamplesLinearlyAndHoldsOutsideItsKeys) {
    // Keys stand at times 0, 1 and 3. Time 0.25 is a quarter of the way to x 10, giving 2.5; time
    // 2 is halfway between the last two keys, giving y 2. Times -1 and 9 lie outside and take the
    // first and last key.
    AnimationTrack curve{
        "", AnimatedProperty::LocalPosition, {{0, Vec3(0)}, {1, Vec3(10, 0, 0)}, {3, Vec3(10, 4, 0)}}};
    EXPECT_FLOAT_EQ(curve.Sample(-1).x, 0);
    EXPECT_FLOAT_EQ(curve.Sample(0.25f).x, 2.5f);
    EXPECT_FLOAT_EQ(curve.Sample(2).y, 2);
    EXPECT_FLOAT_EQ(curve.Sample(9).y, 4);
}

TEST(AnimationClip, LoopingClipsWrapAndOthersClamp) {
    AnimationClip loop = Clip("a", "", AnimatedProperty::LocalPosition, {}, 2, true);
    AnimationClip once = Clip("b", "", AnimatedProperty::LocalPosition, {}, 2, false);
    // LocalTime takes normalized time: 1.25 of a clip of length 2 is 2.5, which wraps to 0.5 when
    // looping and stops at 2 otherwise.
    EXPECT_FLOAT_EQ(loop.LocalTime(1.25f), 0.5f);
    EXPECT_FLOAT_EQ(once.LocalTime(1.25f), 2.0f);
    EXPECT_FLOAT_EQ(once.LocalTime(0.5f), 1.0f);
}

TEST(AnimatorHash, IsStableAndDistinguishesNames) {
    EXPECT_EQ(AnimatorHash("Idle_Tractor"), Animator::StringToHash("Idle_Tractor"));
    EXPECT_NE(AnimatorHash("Idle_Tractor"), AnimatorHash("Idle_Character"));
    // FNV-1a of the empty string: ids written into content must not change between builds.
    EXPECT_EQ(static_cast<uint32_t>(AnimatorHash("")), 2166136261u);
}

TEST(AnimatorTriggers, ATriggerFiresItsTransitionAndIsConsumed) {
    // A blend of 0 lets one short step both change the state and consume the trigger.
    Animator a(CameraRig(0));
    EXPECT_EQ(a.CurrentStateName(), "Idle_Tractor");
    a.SetTrigger("FarmBase");
    a.Update(0.016f);
    EXPECT_EQ(a.CurrentStateName(), "FarmBase");
    EXPECT_FALSE(a.IsTriggerSet(AnimatorHash("FarmBase")));
}

TEST(AnimatorTriggers, AResetTriggerNeverFires) {
    Animator a(CameraRig(0));
    a.SetTrigger("FarmBase");
    a.ResetTrigger("FarmBase");
    a.Update(0.016f);
    EXPECT_EQ(a.CurrentStateName(), "Idle_Tractor");
}

TEST(AnimatorTriggers, AnUnconsumedTriggerStaysSetUntilATransitionTakesIt) {
    AnimatorController c;
    c.parameters = {{"Go", AnimatorParameterType::Trigger}, {"Ready", AnimatorParameterType::Bool}};
    c.states = {State("A"), State("B")};
    // Both conditions must hold. The first Update sees Go without Ready, so nothing is taken and
    // Go stays set; the second sees both, and taking the transition consumes Go.
    c.transitions = {Transition("A", "B", {{"Go", ConditionMode::If}, {"Ready", ConditionMode::If}})};
    Animator a(Share(c));
    a.SetTrigger("Go");
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "A");
    EXPECT_TRUE(a.IsTriggerSet(AnimatorHash("Go")));
    a.SetBool("Ready", true);
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_FALSE(a.IsTriggerSet(AnimatorHash("Go")));
}

TEST(AnimatorTriggers, ATriggerSetDuringABlendFiresWhenTheBlendEnds) {
    Animator a(CameraRig(0.5f));
    a.SetTrigger("FarmBase");
    a.Update(0.1f);
    ASSERT_TRUE(a.IsInTransition());
    a.SetTrigger("Idle_Character");
    // This step and the next, 0.2 and 0.3, add up to the 0.5 blend: the first leaves it running
    // with the new trigger waiting, the second ends it.
    a.Update(0.2f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.IsTriggerSet(AnimatorHash("Idle_Character")));
    a.Update(0.3f); // the blend to FarmBase ends and the waiting trigger starts the next one
    EXPECT_EQ(a.CurrentStateName(), "FarmBase");
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.Controller().states[a.NextStateIndex()].name, "Idle_Character");
}

TEST(AnimatorTriggers, AnyStateDoesNotReenterTheCurrentStateUnlessAllowed) {
    Animator a(CameraRig(0.5f));
    // The animator already stands in Idle_Tractor, so this asks the any-state transition to enter
    // the state it would leave.
    a.SetTrigger("Idle_Tractor");
    a.Update(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.IsTriggerSet(AnimatorHash("Idle_Tractor"))); // not consumed: nothing took it

    AnimatorController c;
    c.parameters = {{"Hit", AnimatorParameterType::Trigger}};
    c.states = {State("A")};
    AnimatorTransitionDef self = Transition("", "A", {{"Hit", ConditionMode::If}});
    self.canTransitionToSelf = true;
    c.transitions = {self};
    Animator b(Share(c));
    // Time is moved on first, so that the 0 expected below proves a restart and not a state that
    // never advanced. The step that re-enters the state leaves it at 0 instead of adding its own
    // 0.1.
    b.Update(0.7f);
    b.SetTrigger("Hit");
    b.Update(0.1f);
    EXPECT_FALSE(b.IsTriggerSet(AnimatorHash("Hit")));
    EXPECT_FLOAT_EQ(b.CurrentNormalizedTime(), 0.0f);
}

TEST(AnimatorBlends, WeightsMoveFromTheOldStateToTheNewOverTheBlendTime) {
    Animator a(CameraRig(0.5f));
    a.SetTrigger("FarmBase");
    // A zero-length step starts the blend without using up any of it, so the following 0.25 lands
    // exactly halfway through the 0.5.
    a.Update(0.0f);
    ASSERT_TRUE(a.IsInTransition());
    a.Update(0.25f);
    auto w = a.Weights();
    // During a blend there are two entries, the state being left first and the one being entered
    // second; when the blend is over a single entry of weight 1 remains.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(a.Controller().states[w[0].state].name, "Idle_Tractor");
    EXPECT_NEAR(w[0].weight, 0.5f, 1e-5f);
    EXPECT_NEAR(w[1].weight, 0.5f, 1e-5f);
    a.Update(0.25f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "FarmBase");
    ASSERT_EQ(a.Weights().size(), 1u);
    EXPECT_FLOAT_EQ(a.Weights()[0].weight, 1.0f);
}

// One row of the condition table. Both values are set on the animator in each run, though the mode
// decides which of them the transition reads; `name` only labels a failure.
struct ConditionCase {
    const char* name;
    ConditionMode mode;
    float threshold;
    float floatValue;
    bool boolValue;
    bool fires;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, DecideWhetherATransitionFires) {
    const auto& tc = GetParam();
    // Greater and Less are tested on the float Speed, If and IfNot on the bool Driving, where the
    // table leaves the threshold at 0.
    bool numeric = tc.mode == ConditionMode::Greater || tc.mode == ConditionMode::Less;
    AnimatorController c;
    c.parameters = {{"Speed", AnimatorParameterType::Float}, {"Driving", AnimatorParameterType::Bool}};
    c.states = {State("A"), State("B")};
    c.transitions = {Transition("A", "B", {{numeric ? "Speed" : "Driving", tc.mode, tc.threshold}})};
    Animator a(Share(c));
    a.SetFloat("Speed", tc.floatValue);
    a.SetBool("Driving", tc.boolValue);
    a.Update(0.016f);
    EXPECT_EQ(a.CurrentStateName(), tc.fires ? "B" : "A") << tc.name;
}

// Greater with 0.5 against a threshold of 0.5 must not fire, which fixes the comparison as strict.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditions,
    ::testing::Values(ConditionCase{"greater above", ConditionMode::Greater, 0.1f, 0.5f, false, true},
                      ConditionCase{"greater at threshold", ConditionMode::Greater, 0.5f, 0.5f, false, false},
                      ConditionCase{"less below", ConditionMode::Less, 0.1f, 0.05f, false, true},
                      ConditionCase{"less above", ConditionMode::Less, 0.1f, 0.2f, false, false},
                      ConditionCase{"if true", ConditionMode::If, 0, 0, true, true},
                      ConditionCase{"if false", ConditionMode::If, 0, 0, false, false},
                      ConditionCase{"ifnot false", ConditionMode::IfNot, 0, 0, false, true},
                      ConditionCase{"ifnot true", ConditionMode::IfNot, 0, 0, true, false}));

TEST(AnimatorExitTime, WaitsForTheSourceStateToPlayThrough) {
    AnimatorController c;
    c.clips = {Clip("Wave", "", AnimatedProperty::LocalPosition, {{0, Vec3(0)}, {2, Vec3(1)}}, 2, false)};
    c.states = {State("Wave", "Wave"), State("Idle")};
    AnimatorTransitionDef t = Transition("Wave", "Idle");
    // The exit time is normalized, so 1 means the whole clip of length 2. After 1.0 the state is
    // at 0.5, after 1.99 at 0.995 and still waiting, and after 2.01 it has passed 1 and leaves,
    // with no condition needed.
    t.hasExitTime = true;
    t.exitTime = 1;
    c.transitions = {t};
    Animator a(Share(c));
    a.Update(1.0f);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    EXPECT_NEAR(a.CurrentNormalizedTime(), 0.5f, 1e-5f);
    a.Update(0.99f);
    EXPECT_EQ(a.CurrentStateName(), "Wave");
    a.Update(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST(AnimatorPose, ABlendTreeMixesIdleAndWalkByItsParameter) {
    AnimatorController c;
    c.parameters = {{"FarmerMove", AnimatorParameterType::Float}};
    // Each clip has one key, so time plays no part and the leg's z equals the share of Walk in the
    // mix.
    c.clips = {Clip("Idle", "Legs/Left", AnimatedProperty::LocalPosition, {{0, Vec3(0, 0, 0)}}),
               Clip("Walk", "Legs/Left", AnimatedProperty::LocalPosition, {{0, Vec3(0, 0, 1)}})};
    AnimatorStateDef move = State("Move");
    move.motion.blendParameter = "FarmerMove";
    move.motion.blend = {{1, "Walk"}, {0, "Idle"}}; // authored out of order on purpose
    c.states = {move};
    Animator a(Share(c));
    // Both clips move the same property of the same path, so they share one binding and the pose
    // has one entry.
    ASSERT_EQ(a.Controller().Bindings().size(), 1u);
    EXPECT_EQ(a.Controller().Bindings()[0].path, "Legs/Left");

    std::vector<AnimatedValue> rest(1), pose;
    // The tree spans 0 to 1: -1 and 3 fall outside and give pure Idle and pure Walk, while 0.25
    // mixes three quarters of z 0 with one quarter of z 1.
    for (auto [value, z] :
         std::vector<std::pair<float, float>>{{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}}) {
        a.SetFloat("FarmerMove", value);
        a.Evaluate(rest, pose);
        EXPECT_NEAR(pose[0].vector.z, z, 1e-5f) << "FarmerMove " << value;
    }
}

TEST(AnimatorPose, RotationsBlendThroughTheShortestArcDuringATransition) {
    AnimatorController c;
    c.parameters = {{"Turn", AnimatorParameterType::Trigger}};
    c.clips = {Clip("Ahead", "", AnimatedProperty::LocalEulerAngles, {{0, Vec3(0, 0, 0)}}),
               Clip("Side", "", AnimatedProperty::LocalEulerAngles, {{0, Vec3(0, 90, 0)}})};
    c.states = {State("Ahead", "Ahead"), State("Side", "Side")};
    c.transitions = {Transition("Ahead", "Side", {{"Turn", ConditionMode::If}}, 1.0f)};
    Animator a(Share(c));
    a.SetTrigger("Turn");
    // The zero step only starts the blend; the next 0.5 is half of its duration of 1, so the turn
    // from 0 to 90 degrees stands at 45.
    a.Update(0);
    a.Update(0.5f);
    std::vector<AnimatedValue> rest(1), pose;
    a.Evaluate(rest, pose);
    EXPECT_NEAR(ToEulerDegrees(pose[0].rotation).y, 45.0f, 0.01f);
}

TEST(AnimatorPose, PartsAClipLeavesAloneKeepTheirRestValues) {
    AnimatorController c;
    c.clips = {Clip("Bob", "Body", AnimatedProperty::LocalPosition, {{0, Vec3(0, 2, 0)}}),
               Clip("Nod", "Head", AnimatedProperty::LocalScale, {{0, Vec3(2)}})};
    c.states = {State("Bob", "Bob"), State("Nod", "Nod"), State("Still")};
    Animator a(Share(c));
    // Rest and pose hold one value per binding, here two because the clips differ in path and
    // property. Bob plays first and moves only Body, so Head must come out at its rest scale.
    std::vector<AnimatedValue> rest(2), pose;
    rest[0].vector = Vec3(0, 1, 0); // Body
    rest[1].vector = Vec3(1);       // Head
    a.Evaluate(rest, pose);
    EXPECT_FLOAT_EQ(pose[0].vector.y, 2);
    EXPECT_FLOAT_EQ(pose[1].vector.x, 1);
    // Still has no clip, so Body falls back from the 2 that Bob gave it to its rest height of 1.
    a.Play("Still");
    a.Evaluate(rest, pose);
    EXPECT_FLOAT_EQ(pose[0].vector.y, 1);
}

TEST(AnimatorParameters, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    testing_support::LogCapture log;
    Animator a(CameraRig());
    a.SetFloat("Missing", 1);
    a.SetFloat("Missing", 2);
    EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0);
    a.SetBool("FarmBase", true); // a trigger, not a bool
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Idle_Tractor");
    // Three bad calls give two warnings: the second SetFloat on Missing is silent, and the bool
    // set on a trigger adds its own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("FarmBase"));
}

// A controller with one fault and a piece of text its error must contain; `what` names the case
// when an expectation fails.
struct BadDefinition {
    const char* what;
    AnimatorController controller;
    const char* message;
};

TEST(AnimatorControllerCompile, RejectsBrokenDefinitionsNamingTheFault) {
    // Each case starts from this valid controller and breaks one thing, so the error can come only
    // from that. The last check of the test compiles it unchanged to show that the base itself is
    // accepted.
    auto base = [] {
        AnimatorController c;
        c.name = "Rig";
        c.parameters = {{"Speed", AnimatorParameterType::Float}, {"Go", AnimatorParameterType::Trigger}};
        c.states = {State("A"), State("B")};
        return c;
    };
    std::vector<BadDefinition> cases;
    {
        auto c = base();
        c.states.clear();
        cases.push_back({"no states", c, "has no states"});
    }
    {
        auto c = base();
        c.transitions = {Transition("A", "Nowhere")};
        cases.push_back({"unknown state", c, "unknown state 'Nowhere'"});
    }
    {
        auto c = base();
        c.transitions = {Transition("A", "B", {{"Jump", ConditionMode::If}})};
        cases.push_back({"unknown parameter", c, "unknown parameter 'Jump'"});
    }
    {
        auto c = base();
        // Speed is a float, while If needs a parameter that is either set or not.
        c.transitions = {Transition("A", "B", {{"Speed", ConditionMode::If}})};
        cases.push_back({"wrong kind", c, "wrong kind"});
    }
    {
        auto c = base();
        c.states.push_back(State("A"));
        cases.push_back({"duplicate state", c, "state 'A' twice"});
    }
    {
        auto c = base();
        c.states[0].motion.clip = "Ghost";
        cases.push_back({"unknown clip", c, "unknown clip 'Ghost'"});
    }
    {
        auto c = base();
        c.states[0].motion.blendParameter = "Go";
        // The clip is defined so that the blend entry resolves, which leaves the trigger used as
        // blend parameter as the only fault.
        c.clips = {Clip("X", "", AnimatedProperty::LocalPosition, {})};
        c.states[0].motion.blend = {{0, "X"}};
        cases.push_back({"blend by trigger", c, "not a float parameter"});
    }
    for (auto& tc : cases) {
        try {
            tc.controller.Compile();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << tc.what << ": compiled";
        } catch (const AnimatorDefinitionError& e) {
            EXPECT_NE(std::string(e.what()).find(tc.message), std::string::npos)
                << tc.what << ": " << e.what();
            // The message must name the controller as well as the fault, so that a broken one can
            // be found among many.
            EXPECT_NE(std::string(e.what()).find("'Rig'"), std::string::npos) << tc.what;
        }
    }
    EXPECT_NO_THROW(Compiled(base()));
}

TEST(AnimatorControllerCompile, AnAnimatorRefusesAnUncompiledController) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {State("A")};
    // The braces matter: as a statement, Animator(c) would declare a variable named c instead of
    // passing the controller.
    EXPECT_THROW(Animator{c}, AnimatorDefinitionError);
}

// ---------------------------------------------------------------- on a scene object

#include "engine/anim/AnimatorComponent.h"
#include "engine/core/SceneManager.h"

TEST(AnimatorComponent, DrivesThePartsOfItsRigEachFrame) {
    AnimatorController c;
    c.parameters = {{"FarmerMove", AnimatorParameterType::Float}};
    // The leg swings from -30 at time 0 to 30 at 0.5. Still has no keys, so at FarmerMove 0
    // nothing moves the leg.
    c.clips = {Clip("Walk", "Legs/Left", AnimatedProperty::LocalEulerAngles,
                    {{0, Vec3(-30, 0, 0)}, {0.5f, Vec3(30, 0, 0)}}),
               Clip("Still", "", AnimatedProperty::LocalPosition, {})};
    AnimatorStateDef move = State("Move");
    move.motion.blendParameter = "FarmerMove";
    move.motion.blend = {{0, "Still"}, {1, "Walk"}};
    c.states = {move};
    auto controller = Share(c);

    FrameLoop loop;
    // Fixes the frame step, so each tick moves the animation by a known 0.25.
    loop.SetFixedFrameDelta(0.25f);
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Farm");
    SceneObject& farmer = scene.CreateObject("Farmer");
    // The child names spell the clip's path, Legs/Left, counted from the object that carries the
    // component.
    SceneObject& leg = farmer.CreateChild("Legs").CreateChild("Left");
    leg.GetTransform().SetLocalEulerAngles(Vec3(5, 0, 0)); // the rest pose
    auto& animator = farmer.AddComponent<AnimatorComponent>(controller);

    loop.Tick(0.25f); // standing still: the walk has no weight, the leg keeps its rest pose
    EXPECT_NEAR(leg.GetTransform().LocalEulerAngles().x, 5, 0.01f);
    // Time also ran during the first tick, so the next one brings the state to 0.25 plus 0.25, the
    // time of the key at 0.5.
    animator.SetFloat(AnimatorHash("FarmerMove"), 1);
    loop.Tick(0.25f); // half a second into the walk: the leg is at its front key
    EXPECT_NEAR(leg.GetTransform().LocalEulerAngles().x, 30, 0.01f);

    // The copy has an animator of its own with parameters at their defaults: FarmerMove is 1 on
    // the original and 0 on the copy.
    SceneObject& copy = scenes.Instantiate(farmer);
    ASSERT_NE(copy.GetComponent<AnimatorComponent>()->GetAnimator(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetComponent<AnimatorComponent>()->GetAnimator()->GetFloat("FarmerMove"), 0);
}

TEST(AnimatorComponent, WithoutAControllerItIgnoresParameters) {
    FrameLoop loop;
    SceneManager scenes(loop);
    auto& a = scenes.CreateScene("S").CreateObject("Rig").AddComponent<AnimatorComponent>();
    a.SetTrigger(AnimatorHash("Idle_Tractor"));
    EXPECT_EQ(a.GetAnimator(), nullptr);
    // Nothing is compared after this tick: the frame only has to pass without an animator to
    // drive.
    loop.Tick(0.1f);
}
