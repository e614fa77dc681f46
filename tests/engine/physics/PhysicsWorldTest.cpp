/*
 * Exercises the physics world directly through ids, with no scene objects or listeners in between.
 * Trigger cases run a list of actions on a small rig, calling Step after each one, and turn the
 * reported events into a string of letters. Events come by two routes: from Events() after a step,
 * or through a list handed to a call that disables or destroys, and the strings keep the two
 * apart. The remaining tests check event order, dynamics against hand-worked numbers, ray and
 * overlap queries on a fixed layout, and the handling of dead ids.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// 50 steps make one second, which is how the step counts below turn into distances and speeds.
constexpr float kDt = 0.02f;

// `ended` marks events handed back by the action itself. It changes the case of exits and ends
// alone, since an action that removes something can only finish a pair.
char Letter(PhysicsEventType type, bool ended) {
    switch (type) {
    case PhysicsEventType::TriggerEnter:
        return 'E';
    case PhysicsEventType::TriggerStay:
        return 'S';
    case PhysicsEventType::TriggerExit:
        return ended ? 'x' : 'X';
    case PhysicsEventType::CollisionBegin:
        return 'B';
    case PhysicsEventType::CollisionEnd:
        return ended ? 'n' : 'N';
    }
    // Reached only by a value outside the listed kinds; the '?' would then show up in the compared
    // string.
    return '?';
}

// ---------------------------------------------------------------- trigger sequences

// A kinematic mover and whatever a case adds. Each step runs the case's action, then Step; the
// sequence reads one word per step: E enter, S stay, X exit, x exit reported by the action itself
// (deactivating or destroying), '.' nothing.
struct Rig {
    PhysicsWorld world;
    BodyId mover;
    // Kept apart from the body's id, because cases switch off or reshape the collider while the
    // body stays.
    ColliderId moverBox;
    // Set by a case's setup. When a case adds more tiles, this is the one its actions work on.
    ColliderId other;

    // Replaces the whole pose, so y and z return to 0 along with the new x.
    void MoveTo(float x) { world.SetBodyPose(mover, {{x, 0, 0}}); }
};

using Action = std::function<void(Rig&, std::vector<PhysicsEvent>& ended)>;

struct TriggerCase {
    std::string name;
    // Runs once on a fresh rig and takes no step, so overlaps it creates are first reported by the
    // step after the first action.
    std::function<void(Rig&)> setup;
    std::vector<Action> steps;
    // One word per action, separated by single spaces.
    std::string expected;
};

// Builds the action now and runs it later: x is captured by value, so the returned function does
// not depend on this call's argument.
Action MoveTo(float x) {
    return [x](Rig& r, std::vector<PhysicsEvent>&) { r.MoveTo(x); };
}
Action Idle() {
    return [](Rig&, std::vector<PhysicsEvent>&) {};
}

// The mover: a kinematic body at `x` carrying a box of half size 0.5 (solid unless `trigger`).
void AddMover(Rig& r, float x, bool trigger, int layer = 0) {
    // The body comes first because the collider's description needs its id. The collider's own
    // pose is left empty, which centres it on the body.
    r.mover = r.world.CreateBody({BodyType::Kinematic, {{x, 0, 0}}});
    r.moverBox = r.world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, r.mover, trigger, layer});
}

// A static tile trigger of half size 0.5 at `x`.
ColliderId AddTile(Rig& r, float x, bool trigger = true, int layer = 0) {
    // The empty body id is what makes it static; its pose is then a place in the world and not an
    // offset.
    return r.world.CreateCollider({Shape::Box(Vec3(0.5f)), {{x, 0, 0}}, {}, trigger, layer});
}

std::string RunSequence(const TriggerCase& c) {
    Rig rig;
    c.setup(rig);
    std::string out;
    for (const Action& action : c.steps) {
        // A new list per step, so an event from one action cannot turn up in a later word.
        std::vector<PhysicsEvent> ended;
        action(rig, ended);
        rig.world.Step(kDt);
        std::string word;
        // Action events go before step events. An exit reported by both routes would read "xX", so
        // a plain "x" also proves that the step did not repeat it.
        for (const auto& e : ended)
            word += Letter(e.type, true);
        for (const auto& e : rig.world.Events())
            word += Letter(e.type, false);
        if (!out.empty())
            out += ' ';
        // A silent step still gives a word, which keeps words and actions in line.
        out += word.empty() ? "." : word;
    }
    return out;
}

class TriggerSequence : public testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerSequence, ReportsEachPairOnceInOnceOut) {
    EXPECT_EQ(RunSequence(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, TriggerSequence,
    testing::Values(
        // Touching faces (|x| = 1) do not count as inside.
        TriggerCase{"BoxMovingThrough",
                    [](Rig& r) {
                        // Half sizes of 0.5 overlap while |x| < 1. The fourth move, to -1, is
                        // still silent, -0.5 enters, 0 and 0.5 stay, and 1 already counts as out.
                        AddMover(r, -3, false);
                        r.other = AddTile(r, 0);
                    },
                    {MoveTo(-2.5f), MoveTo(-2), MoveTo(-1.5f), MoveTo(-1), MoveTo(-0.5f), MoveTo(0),
                     MoveTo(0.5f), MoveTo(1), MoveTo(1.5f)},
                    ". . . . E S S X ."},
        TriggerCase{"BoxStoppingInside",
                    [](Rig& r) {
                        AddMover(r, -2, false);
                        r.other = AddTile(r, 0);
                    },
                    {MoveTo(-1.5f), MoveTo(-0.5f), MoveTo(0), Idle(), Idle(), Idle()},
                    ". E S S S S"},
        TriggerCase{"MoverDeactivatedInsideAndBack",
                    [](Rig& r) {
                        AddMover(r, -0.5f, false);
                        r.other = AddTile(r, 0);
                    },
                    {Idle(), Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>& ended) {
                         // The exit goes into `ended` during the call, giving 'x' and no 'X' from
                         // the step that follows. Enabling again two actions later gives E, not S,
                         // as the old pair is gone.
                         r.world.SetColliderEnabled(r.moverBox, false, &ended);
                     },
                     Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>&) { r.world.SetColliderEnabled(r.moverBox, true); },
                     Idle()},
                    "E S x . E S"},
        TriggerCase{"TileDeactivatedUnderMover",
                    [](Rig& r) {
                        // Mover and tile are both triggers here; a pair needs at least one
                        // trigger, not exactly one.
                        AddMover(r, 0, true);
                        r.other = AddTile(r, 0.5f);
                    },
                    {Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>& ended) {
                         r.world.SetColliderEnabled(r.other, false, &ended);
                     },
                     Idle()},
                    "E x ."},
        TriggerCase{
            "TileDestroyedUnderMover",
            [](Rig& r) {
                AddMover(r, 0, true);
                r.other = AddTile(r, 0.5f);
            },
            {Idle(),
             [](Rig& r, std::vector<PhysicsEvent>& ended) { r.world.DestroyCollider(r.other, &ended); },
             Idle()},
            "E x ."},
        TriggerCase{"MoverBodyDestroyedInside",
                    [](Rig& r) {
                        // Destroying the body leaves its collider in place as a static one. Static
                        // colliders do not pair with each other, so the trigger ends through
                        // `ended` and the next step is silent although the boxes still overlap.
                        AddMover(r, 0, false);
                        r.other = AddTile(r, 0.5f);
                    },
                    {Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>& ended) { r.world.DestroyBody(r.mover, &ended); },
                     Idle()},
                    "E x ."},
        // The attachment box widening over a tile beside it, then narrowing again.
        TriggerCase{"ResizedAroundAnother",
                    [](Rig& r) {
                        AddMover(r, 0, true);
                        r.other = AddTile(r, 2);
                    },
                    {Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>&) {
                         // Half size 2 along x reaches x = 2, past the tile's near face at 1.5. At
                         // 0.5 the box stopped well short of it.
                         r.world.SetColliderShape(r.moverBox, Shape::Box({2, 0.5f, 0.5f}));
                     },
                     Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>&) {
                         // Reshaping takes no `ended` list, so the exit is found by the next step
                         // and reads as a capital X.
                         r.world.SetColliderShape(r.moverBox, Shape::Box(Vec3(0.5f)));
                     },
                     Idle()},
                    ". E S X ."},
        TriggerCase{"CentreShiftedOntoAnother",
                    [](Rig& r) {
                        AddMover(r, 0, true);
                        r.other = AddTile(r, 2);
                    },
                    {Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>&) {
                         // On a body the pose is an offset: the box now spans 1.3 to 2.3 and
                         // overlaps the tile at 1.5 to 2.5.
                         r.world.SetColliderPose(r.moverBox, {{1.8f, 0, 0}});
                     },
                     Idle()},
                    ". E S"},
        TriggerCase{"StartsOverlapping",
                    [](Rig& r) {
                        AddMover(r, 0, false);
                        r.other = AddTile(r, 0.25f);
                    },
                    {Idle(), Idle(), Idle()},
                    "E S S"},
        TriggerCase{"TriggerMovedOntoResting",
                    [](Rig& r) {
                        AddMover(r, 0, false);
                        r.other = AddTile(r, 5);
                    },
                    {Idle(),
                     [](Rig& r, std::vector<PhysicsEvent>&) {
                         // Without a body the same call sets a world position, so a static trigger
                         // can be brought onto a resting mover. The mover need not stir for the
                         // pair to be found.
                         r.world.SetColliderPose(r.other, {{0.5f, 0, 0}});
                     },
                     Idle()},
                    ". E S"},
        TriggerCase{"StaticAgainstStaticNeverPairs",
                    [](Rig& r) {
                        // The mover is parked at 10, out of reach, so any letter could come only
                        // from the overlapping static tiles.
                        AddMover(r, 10, false);
                        r.other = AddTile(r, 0);
                        AddTile(r, 0.5f, false);
                        AddTile(r, -0.5f, true);
                    },
                    {Idle(), Idle()},
                    ". ."},
        TriggerCase{"TwoSolidsAreNoTriggerPair",
                    [](Rig& r) {
                        // No contact letter appears either, because neither the kinematic mover
                        // nor the static tile can be pushed.
                        AddMover(r, 0, false);
                        r.other = AddTile(r, 0.5f, false);
                    },
                    {Idle(), Idle()},
                    ". ."},
        TriggerCase{"LayerMatrixFiltersTriggerPairs",
                    [](Rig& r) {
                        // Both tiles overlap the mover, but only the one on layer 4 may pair. A
                        // single E shows that the filter took out the other; without it the word
                        // would be "EE".
                        r.world.SetLayersCollide(3, 5, false);
                        AddMover(r, 0, false, 3);
                        r.other = AddTile(r, 0.5f, true, 5);
                        AddTile(r, -0.5f, true, 4);
                    },
                    {Idle(), Idle()},
                    "E S"}),
    [](const testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

TEST(PhysicsWorldTriggers, EndedPairsAreNotReportedAgainByTheNextStep) {
    Rig r;
    AddMover(r, 0, true);
    r.other = AddTile(r, 0.5f);
    r.world.Step(kDt);
    std::vector<PhysicsEvent> ended;
    r.world.DestroyCollider(r.other, &ended);
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(ended.size(), 1u);
    // The older collider is `a` and the younger `b`, whichever of the two was destroyed.
    EXPECT_EQ(ended[0], (PhysicsEvent{PhysicsEventType::TriggerExit, r.moverBox, r.other}));
    r.world.Step(kDt);
    EXPECT_TRUE(r.world.Events().empty());
    // The pair is dropped from the world's own records too, not merely left out of the events.
    EXPECT_EQ(r.world.TriggerPairCount(), 0u);
}

TEST(PhysicsWorldTriggers, EventsComeGroupedByKindThenInPairCreationOrder) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    BodyId mover = world.CreateBody({BodyType::Kinematic, {{0, 0, 0}}});
    // Half size 3 spans -3 to 3 and covers all three tiles below in the first step.
    ColliderId box = world.CreateCollider({Shape::Box({3, 0.5f, 0.5f}), {}, mover, true});
    // Tiles along x, created right to left so creation order differs from position.
    ColliderId t2 = world.CreateCollider({Shape::Box(Vec3(0.4f)), {{2, 0, 0}}, {}, true});
    ColliderId t1 = world.CreateCollider({Shape::Box(Vec3(0.4f)), {{0, 0, 0}}, {}, true});
    ColliderId t0 = world.CreateCollider({Shape::Box(Vec3(0.4f)), {{-2, 0, 0}}, {}, true});
    world.Step(kDt);
    // t2 was created first and so leads, although it lies farthest to the right.
    std::vector<PhysicsEvent> expected = {{PhysicsEventType::TriggerEnter, box, t2},
                                          {PhysicsEventType::TriggerEnter, box, t1},
                                          {PhysicsEventType::TriggerEnter, box, t0}};
    EXPECT_EQ(world.Events(), expected);

    // Shift right by 1.5: t0 leaves, t1 and t2 stay, and a new tile appears under the far end.
    ColliderId t3 = world.CreateCollider({Shape::Box(Vec3(0.4f)), {{4, 0, 0}}, {}, true});
    // The box now spans -1.5 to 4.5. t0 ends at -1.6 and drops out, and t3, starting at 3.6, comes
    // in.
    world.SetBodyPose(mover, {{1.5f, 0, 0}});
    world.Step(kDt);
    // t3 belongs to the newest pair yet stands first: the kind decides before age does. Within the
    // stays, t2 still precedes t1.
    expected = {{PhysicsEventType::TriggerEnter, box, t3},
                {PhysicsEventType::TriggerStay, box, t2},
                {PhysicsEventType::TriggerStay, box, t1},
                {PhysicsEventType::TriggerExit, box, t0}};
    EXPECT_EQ(world.Events(), expected);
}

TEST(PhysicsWorldTriggers, MoverPairsAreReportedOnceAndBodiesDoNotPairWithThemselves) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    BodyId a = world.CreateBody({BodyType::Kinematic, {{0, 0, 0}}});
    ColliderId aSolid = world.CreateCollider({Shape::Sphere(0.5f), {}, a, false});
    // Encloses the sphere on the same body. That overlap must stay silent, or a character's own
    // trigger would report its own solid part.
    ColliderId aTrigger = world.CreateCollider({Shape::Box(Vec3(1)), {}, a, true});
    BodyId b = world.CreateBody({BodyType::Kinematic, {{1.5f, 0, 0}}});
    ColliderId bSolid = world.CreateCollider({Shape::Sphere(0.6f), {}, b, false});
    // Both bodies can move, so a search starting from either of them finds this pair; it must
    // still give a single event.
    world.Step(kDt);
    // aTrigger reaches bSolid; aSolid (reaching x = 0.5) does not reach bSolid (from x = 0.9).
    std::vector<PhysicsEvent> expected = {{PhysicsEventType::TriggerEnter, aTrigger, bSolid}};
    EXPECT_EQ(world.Events(), expected);
    (void)aSolid;
}

// ---------------------------------------------------------------- dynamics

TEST(PhysicsWorldDynamics, DynamicBodyIsStoppedByStaticBox) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    // Its near face is at 4.5. With a half size of 0.5 the moving box is stopped with its centre
    // at x = 4.
    ColliderId wall = world.CreateCollider({Shape::Box({0.5f, 2, 2}), {{5, 0, 0}}});
    BodyId body = world.CreateBody({BodyType::Dynamic, {{0, 0, 0}}});
    ColliderId box = world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, body});
    int begins = 0;
    // Driven into the wall every step, as the player's controller drives the tractor.
    for (int i = 0; i < 100; ++i) {
        // Set again before each step, because the contact takes the speed away. At 0.16 per step
        // the box arrives after about 25 steps and is pressed on for the rest.
        world.SetLinearVelocity(body, {8, 0, 0});
        world.Step(kDt);
        for (const auto& e : world.Events())
            if (e.type == PhysicsEventType::CollisionBegin) {
                ++begins;
                // The wall is the older collider, so it comes first in the event.
                EXPECT_EQ(e.a, wall);
                EXPECT_EQ(e.b, box);
            }
    }
    Pose pose = world.BodyPose(body);
    EXPECT_LT(pose.position.x, 4.0f + 0.05f); // faces meet at x = 4
    EXPECT_GT(pose.position.x, 3.5f);
    // The speed left after the step, not the 8 that was set before it: the contact has cancelled
    // nearly all of it.
    EXPECT_LT(std::fabs(world.LinearVelocity(body).x), 0.5f);
    EXPECT_LT(std::fabs(pose.position.y) + std::fabs(pose.position.z), 0.01f);
    // Pressing on keeps one contact alive. A second begin would mean that the box had bounced off
    // and returned.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(world.ContactPairCount(), 1u);
}

TEST(PhysicsWorldDynamics, ImpulseThrowsBodyThatLandsOnTheGround) {
    PhysicsWorld world;
    ColliderId ground = world.CreateCollider({Shape::Box({50, 0.5f, 50}), {{0, -0.5f, 0}}});
    // Starts at its resting height: radius 0.25 on a ground whose top is at y = 0.
    BodyId fruit = world.CreateBody({BodyType::Dynamic, {{0, 0.25f, 0}}, 0.2f, 0.5f, 0.5f});
    ColliderId ball = world.CreateCollider({Shape::Sphere(0.25f), {}, fruit});
    // Half a second to settle, so the first begin is over before the recording starts and the next
    // contact event should be the lift-off.
    for (int i = 0; i < 25; ++i)
        world.Step(kDt);
    ASSERT_EQ(world.ContactPairCount(), 1u);

    // Divided by mass 0.2 this gives 1.5 sideways and 5 upwards.
    world.AddForce(fruit, {0.3f, 1.0f, 0}, ForceMode::Impulse);
    float highest = 0;
    std::vector<PhysicsEventType> contactStory;
    for (int i = 0; i < 200; ++i) {
        world.Step(kDt);
        // Sampled after each step, since the peak lies somewhere in mid-flight and cannot be read
        // from the final pose.
        highest = std::max(highest, world.BodyPose(fruit).position.y);
        for (const auto& e : world.Events())
            if (e.type == PhysicsEventType::CollisionBegin || e.type == PhysicsEventType::CollisionEnd) {
                EXPECT_EQ(e.a, ground);
                EXPECT_EQ(e.b, ball);
                contactStory.push_back(e.type);
            }
    }
    Pose landed = world.BodyPose(fruit);
    // 5 m/s up (impulse 1 on mass 0.2) rises about v²/2g ≈ 1.2 m, slightly less with damping.
    EXPECT_GT(highest, 0.25f + 0.9f);
    EXPECT_LT(highest, 0.25f + 1.4f);
    EXPECT_NEAR(landed.position.y, 0.25f, 0.03f);
    // About a second in the air at up to 1.5 carries it well beyond 0.5, even with damping.
    EXPECT_GT(landed.position.x, 0.5f);
    // front() and back() need entries, and an end plus a begin are the least a throw can give.
    // More are allowed, because the fruit may bounce before it settles.
    ASSERT_GE(contactStory.size(), 2u);
    EXPECT_EQ(contactStory.front(), PhysicsEventType::CollisionEnd);
    EXPECT_EQ(contactStory.back(), PhysicsEventType::CollisionBegin);
}

TEST(PhysicsWorldDynamics, DampingSlowsAReleasedBodyAtThePromisedRate) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    BodyId free = world.CreateBody({BodyType::Dynamic, {{0, 0, 0}}, 1, 0, 0});
    // The three numbers are mass, linear damping and angular damping. It starts 10 away along z,
    // so the two spheres cannot meet.
    BodyId damped = world.CreateBody({BodyType::Dynamic, {{0, 0, 10}}, 1, 2, 0});
    world.CreateCollider({Shape::Sphere(0.5f), {}, free});
    world.CreateCollider({Shape::Sphere(0.5f), {}, damped});
    world.SetLinearVelocity(free, {10, 0, 0});
    world.SetLinearVelocity(damped, {10, 0, 0});
    for (int i = 0; i < 50; ++i)
        world.Step(kDt);
    EXPECT_NEAR(world.LinearVelocity(free).x, 10.0f, 1e-3f);
    // Damping divides the speed by 1 + 2 * 0.02 = 1.04 in each step. After 50 steps that is 10 /
    // 7.11, about 1.41.
    float expected = 10.0f / std::pow(1.0f + 2.0f * kDt, 50.0f);
    EXPECT_NEAR(world.LinearVelocity(damped).x, expected, expected * 0.02f);
    // The undamped body covers 10 in the second, the damped one about 4.3, which is less than
    // half.
    EXPECT_LT(world.BodyPose(damped).position.x, world.BodyPose(free).position.x * 0.5f);
}

// The flags say which motions must still show. A case therefore fails if an axis moves that should
// hold, and also if one holds that should move.
struct FreezeCase {
    std::string name;
    BodyConstraints constraints;
    bool rises;  // vertical motion from the push
    bool turns;  // rotation about Y from the spin
    bool drifts; // motion along x
};

class FrozenAxes : public testing::TestWithParam<FreezeCase> {};

TEST_P(FrozenAxes, HoldWhateverPushesTheBody) {
    const FreezeCase& c = GetParam();
    PhysicsWorld world;
    // No damping and gravity on, so a frozen height has to resist both the upward push and the
    // pull down.
    BodyId body = world.CreateBody({BodyType::Dynamic, {{0, 5, 0}}, 1, 0, 0, true, c.constraints});
    world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, body});
    world.SetLinearVelocity(body, {2, 3, 0});
    world.SetAngularVelocity(body, {0, 4, 0});
    // After 0.2 seconds the free motions are about 0.4 along x, 0.38 up (0.6 less the fall) and
    // 0.8 radians, each clear of the 0.1 limit.
    for (int i = 0; i < 10; ++i)
        world.Step(kDt);
    Pose pose = world.BodyPose(body);
    EXPECT_EQ(std::fabs(pose.position.y - 5) > 0.1f, c.rises);
    EXPECT_EQ(std::fabs(glm::angle(pose.rotation)) > 0.1f, c.turns);
    EXPECT_EQ(std::fabs(pose.position.x) > 0.1f, c.drifts);
    if (!c.rises) {
        // Compared exactly: gravity must not build up speed on a frozen axis, or the body would
        // shoot off once it was released.
        EXPECT_EQ(world.LinearVelocity(body).y, 0.0f);
    }
}

// The spin is about Y alone, so freezing that axis stops it just as freezing the whole rotation
// does. The other cases leave the turn in place.
INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, FrozenAxes,
    testing::Values(FreezeCase{"Free", BodyConstraints::None, true, true, true},
                    FreezeCase{"FrozenHeight", BodyConstraints::FreezePositionY, false, true, true},
                    FreezeCase{"FrozenRotation", BodyConstraints::FreezeRotation, true, false, true},
                    FreezeCase{"FrozenHeightAndX",
                               BodyConstraints::FreezePositionY | BodyConstraints::FreezePositionX, false,
                               true, false},
                    FreezeCase{"FrozenYaw", BodyConstraints::FreezeRotationY, true, false, true}),
    [](const testing::TestParamInfo<FreezeCase>& info) { return info.param.name; });

TEST(PhysicsWorldDynamics, GravityCanBeSwitchedOffPerBody) {
    PhysicsWorld world;
    BodyId falling = world.CreateBody({BodyType::Dynamic, {{0, 10, 0}}});
    BodyId floating = world.CreateBody({BodyType::Dynamic, {{5, 10, 0}}});
    // Switched off after creation, before the first step, so no fall has begun that would carry
    // on.
    world.SetUseGravity(floating, false);
    for (int i = 0; i < 50; ++i)
        world.Step(kDt);
    // One second of falling covers about 5, which leaves the body near y = 5.
    EXPECT_LT(world.BodyPose(falling).position.y, 6.0f);
    EXPECT_FLOAT_EQ(world.BodyPose(floating).position.y, 10.0f);
}

TEST(PhysicsWorldDynamics, KinematicBodyPushesDynamicAndIsNotPushedBack) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    BodyId pusher = world.CreateBody({BodyType::Kinematic, {{0, 0, 0}}});
    world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, pusher});
    BodyId crate = world.CreateBody({BodyType::Dynamic, {{1.2f, 0, 0}}});
    world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, crate});
    int begins = 0;
    for (int i = 1; i <= 50; ++i) {
        // 0.05 per step is a speed of 2.5. The gap of 0.2 closes after about four steps and the
        // pusher ends at 2.5.
        world.SetBodyPose(pusher, {{i * 0.05f, 0, 0}});
        world.Step(kDt);
        for (const auto& e : world.Events())
            begins += e.type == PhysicsEventType::CollisionBegin;
    }
    // A kinematic body ends where its pose was set; the crate's resistance does not hold it back.
    EXPECT_FLOAT_EQ(world.BodyPose(pusher).position.x, 2.5f);
    EXPECT_GT(world.BodyPose(crate).position.x, 2.5f + 0.9f);
    // At least one, not exactly one: the crate may run ahead of the pusher and be caught again.
    EXPECT_GE(begins, 1);
}

TEST(PhysicsWorldDynamics, SolidsOnLayersThatDoNotCollidePassThrough) {
    PhysicsWorld world;
    world.SetGravity(Vec3(0));
    world.SetLayersCollide(1, 2, false);
    world.CreateCollider({Shape::Box({0.5f, 2, 2}), {{3, 0, 0}}, {}, false, 2});
    BodyId body = world.CreateBody({BodyType::Dynamic, {{0, 0, 0}}});
    world.CreateCollider({Shape::Box(Vec3(0.5f)), {}, body, false, 1});
    // Set once and left alone, so any contact with the wall would show in the distance. Two
    // seconds at 5 give about 10, far past the wall at 3.
    world.SetLinearVelocity(body, {5, 0, 0});
    for (int i = 0; i < 100; ++i)
        world.Step(kDt);
    EXPECT_GT(world.BodyPose(body).position.x, 9.0f);
    EXPECT_EQ(world.ContactPairCount(), 0u);
    // Asked the other way round from how it was set: the layer table is symmetric. Layer 1 still
    // collides with itself, so the change touched one pair.
    EXPECT_FALSE(world.LayersCollide(2, 1));
    EXPECT_TRUE(world.LayersCollide(1, 1));
}

TEST(PhysicsWorldDynamics, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
    PhysicsWorld world;
    BodyId body = world.CreateBody({BodyType::Kinematic, {{3, 1, 0}}});
    // An offset of 1 above a body at y = 1 puts the box at world y = 2.
    ColliderId box = world.CreateCollider({Shape::Box(Vec3(0.5f)), {{0, 1, 0}}, body});
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsValid(body));
    ASSERT_TRUE(world.IsValid(box));
    EXPECT_FALSE(static_cast<bool>(world.Collider(box).body));
    // The offset has been turned into a world pose; left as it was, it would have thrown the box
    // to (0, 1, 0).
    EXPECT_EQ(world.ColliderWorldPose(box).position, Vec3(3, 2, 0));
    auto hit = world.Raycast({3, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box);
    // The top face lies at 2 + 0.5, and the ray finds it there, so queries use the new pose too.
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);
}

// ---------------------------------------------------------------- queries

class PhysicsWorldQueries : public testing::Test {
protected:
    void SetUp() override {
        world.SetLayersCollide(0, 0, true);
        // Each collider gets a layer of its own so that a mask can single it out, and the order of
        // creation is what the overlap test expects back. Ground top is at y = 0, the crate fills
        // 0 to 1, the zone reaches 2 to every side, and the ball sits at (4, 1, 0).
        ground = world.CreateCollider({Shape::Box({10, 0.5f, 10}), {{0, -0.5f, 0}}, {}, false, 0});
        crate = world.CreateCollider({Shape::Box(Vec3(0.5f)), {{0, 0.5f, 0}}, {}, false, 1});
        zone = world.CreateCollider({Shape::Box(Vec3(2)), {{0, 0, 0}}, {}, true, 2});
        BodyId body = world.CreateBody({BodyType::Kinematic, {{4, 1, 0}}});
        ball = world.CreateCollider({Shape::Sphere(0.5f), {}, body, false, 3});
    }
    PhysicsWorld world;
    ColliderId ground, crate, zone, ball;
};

TEST_F(PhysicsWorldQueries, RaycastFindsNearestSolidAndSkipsTriggersUnlessAsked) {
    auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, crate);
    // From 10 down to the crate's top at 1. The zone's top at 2 is nearer, but it is a trigger and
    // is skipped by default.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    auto withTriggers = world.Raycast({0, 10, 0}, {0, -1, 0}, 100, kAllLayers, QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider, zone);
    // With triggers asked for, the zone's top at 2 comes first, at distance 8.
    EXPECT_NEAR(withTriggers->distance, 8.0f, 1e-4f);
}

TEST_F(PhysicsWorldQueries, RaycastHonoursLayerMaskAndDistance) {
    // The ray goes through the crate, which is on layer 1, and reaches the ground beneath it.
    auto groundOnly = world.Raycast({0, 10, 0}, {0, -1, 0}, 100, LayerBit(0));
    ASSERT_TRUE(groundOnly.has_value());
    EXPECT_EQ(groundOnly->collider, ground);
    // The crate lies at 9, beyond the limit of 8.5. The zone at 8 is within reach but is not asked
    // for.
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 8.5f).has_value());
    // A direction of zero length gives no hit and no exception.
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 0}, 100).has_value());
}

TEST_F(PhysicsWorldQueries, RaycastAllIsNearestFirst) {
    auto hits = world.RaycastAll({-10, 1, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide);
    // The ray runs along y = 1, exactly in the crate's top face, and that grazing contact is not
    // counted as a hit.
    ASSERT_EQ(hits.size(), 2u); // the zone (x = -2), then the ball on its body (x = 3.5)
    EXPECT_EQ(hits[0].collider, zone);
    EXPECT_EQ(hits[1].collider, ball);
    EXPECT_NEAR(hits[1].point.x, 3.5f, 1e-4f);
}

TEST_F(PhysicsWorldQueries, OverlapsFilterByLayerAndTriggerAndComeInCreationOrder) {
    // Covers x = -0.5 to 4.5 and y = 0.3 to 0.7, so it misses the ground below and just catches
    // the underside of the ball.
    auto all = world.OverlapBox({2, 0.5f, 0}, {2.5f, 0.2f, 0.2f}, kIdentityRotation, kAllLayers,
                                QueryTriggers::Collide);
    EXPECT_EQ(all, (std::vector<ColliderId>{crate, zone, ball}));
    auto solids = world.OverlapBox({2, 0.5f, 0}, {2.5f, 0.2f, 0.2f}, kIdentityRotation);
    EXPECT_EQ(solids, (std::vector<ColliderId>{crate, ball}));
    // Two radii of 0.5 reach 1 in total: centres 0.9 apart overlap, and 1.1 apart, as below, do
    // not.
    auto sphere = world.OverlapSphere({4, 1, 0.9f}, 0.5f, LayerBit(3));
    EXPECT_EQ(sphere, (std::vector<ColliderId>{ball}));
    EXPECT_TRUE(world.OverlapSphere({4, 1, 1.1f}, 0.5f, LayerBit(3)).empty());
}

TEST_F(PhysicsWorldQueries, DisabledCollidersAreInvisible) {
    // The crate keeps its id while it is off, so it can be switched on again and found as the same
    // collider.
    world.SetColliderEnabled(crate, false);
    auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ground);
    world.SetColliderEnabled(crate, true);
    EXPECT_EQ(world.Raycast({0, 10, 0}, {0, -1, 0}, 100)->collider, crate);
}

// ---------------------------------------------------------------- ids

TEST(PhysicsWorldIds, DeadIdsStayInvalidWhenSlotsAreReused) {
    PhysicsWorld world;
    ColliderId first = world.CreateCollider({Shape::Sphere(1)});
    world.DestroyCollider(first);
    ColliderId second = world.CreateCollider({Shape::Sphere(1)});
    // The freed slot is taken again, so the index alone cannot tell the two apart; the old id must
    // still be recognised as dead.
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(second));
    // A stale id throws and does not reshape the collider that now holds the slot. An id that was
    // never assigned throws as well.
    EXPECT_THROW(world.SetColliderShape(first, Shape::Sphere(2)), std::out_of_range);
    EXPECT_THROW(world.BodyPose(BodyId{}), std::out_of_range);
    EXPECT_THROW(world.CreateCollider({Shape::Sphere(1), {}, {}, false, 32}), std::out_of_range);
    world.DestroyCollider(first); // a second destroy is harmless
    // Still one: the repeated destroy did not remove the new collider through the old id, and the
    // refused layer 32 left nothing behind.
    EXPECT_EQ(world.ColliderCount(), 1u);
}

} // namespace
