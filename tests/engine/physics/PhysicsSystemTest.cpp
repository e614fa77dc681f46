/*
 * Drives small scenes frame by frame and compares what listeners heard, as text, with an expected
 * script. The fixture owns the frame loop, scene manager and physics system; its helpers build
 * boxes and tiles whose journals write into one shared list, and Frame() ticks once, joins that
 * list into a string and empties it. Actions therefore go before Frame(), and whatever they cause
 * at once appears in the same string as the step's own notifications. The parameterised cases
 * replay enter, stay and exit scripts for moving and static tiles. The later tests cover delivery
 * order, bodies, queries, copies and a system created after its components.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every notification as "<object>.<hook>(<other object>)" into a shared journal.
class Journal : public Component, public IPhysicsListener {
public:
    // The list is borrowed, not owned. With null the journal records no text but still calls
    // onNotified.
    explicit Journal(std::vector<std::string>* lines = nullptr) : _lines(lines) {}
    std::vector<std::string>* _lines;
    // Runs inside the delivery itself, so a test can switch colliders off while later
    // notifications of the same step are still waiting.
    std::function<void(const char* hook, Collider& other)> onNotified;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionBegin(Collider& other) override { Note("begin", other); }
    void OnCollisionEnd(Collider& other) override { Note("end", other); }

private:
    // The line is written before the callback runs, so anything the callback sets off is listed
    // after its cause. That gives "box.stay(near) box.exit(far)" when a stay switches the far tile
    // off.
    void Note(const char* hook, Collider& other) {
        if (_lines)
            _lines->push_back(Object().Name() + "." + hook + "(" + other.Object().Name() + ")");
        if (onNotified)
            onNotified(hook, other);
    }
};

// Throws on enter alone. The other hooks are not overridden here, so later stays pass without an
// exception from it.
class Thrower : public Component, public IPhysicsListener {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("tile exploded"); }
};

struct PhysicsScene : testing::Test {
    PhysicsScene() {
        // Both deltas equal the 0.02 that Frame() passes to Tick, which makes one frame hold one
        // fixed step. With a smaller fixed delta a frame could hold several steps, and the
        // one-word-per-frame scripts would no longer line up.
        loop.SetFixedFrameDelta(0.02f);
        loop.GetTime().fixedDeltaTime = 0.02f;
    }

    // One frame holding exactly one fixed step; returns what was heard since the last frame.
    std::string Frame() {
        loop.Tick(0.02f);
        std::string out;
        for (const auto& line : lines)
            out += (out.empty() ? "" : " ") + line;
        // Emptied after reading, not before the tick, so lines written by an action between two
        // frames are still part of the next result.
        lines.clear();
        // A silent frame reads "." so that it stays visible in the expected scripts.
        return out.empty() ? "." : out;
    }

    // At `position`, local to `parent` when there is one.
    SceneObject& Object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        // For a child this is an offset from the parent: a cart at x = -3 with a child at 2.8 puts
        // the child at world x = -0.2.
        o.GetTransform().SetLocalPosition(position);
        return o;
    }

    // A kinematic mover carrying a unit box (solid unless `trigger`) and a journal.
    SceneObject& Mover(Vec3 position, bool trigger = false) {
        SceneObject& o = Object("box", position);
        // Kinematic, so the tests steer the box by writing its transform, and gravity does not
        // pull it away between frames.
        o.AddComponent<RigidBody>().SetKinematic(true);
        o.AddComponent<BoxCollider>().SetTrigger(trigger);
        o.AddComponent<Journal>(&lines);
        return o;
    }

    // A tile trigger of unit size with a journal; with `isStatic` it joins the world already static.
    SceneObject& Tile(const std::string& name, Vec3 position, bool isStatic = false,
                      SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        // Kept inactive while it is put together, so the collider joins at SetActive(true) with
        // its position, trigger flag and static flag already set. Built while active, a static
        // tile could be read before it had been placed.
        o.SetActive(false);
        o.GetTransform().SetLocalPosition(position);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetStatic(isStatic);
        o.AddComponent<Journal>(&lines);
        o.SetActive(true);
        return o;
    }

    // Declaration order matters: the scene manager is built on the loop, the physics system on the
    // scene manager, and the scene reference comes from the manager. Moving a member above the one
    // it needs would use an object not yet constructed.
    FrameLoop loop;
    SceneManager scenes{loop};
    PhysicsSystem physics{scenes};
    Scene& scene = scenes.CreateScene("Farm");
    std::vector<std::string> lines;
};

// ---------------------------------------------------------------- trigger sequences

struct SequenceCase {
    // Doubles as the test's name suffix, so it has to be unique within its suite and made of
    // characters valid in an identifier.
    std::string name;
    // Runs before each frame; `frame` counts from 0.
    std::function<void(PhysicsScene& s, SceneObject& box, SceneObject& tile, int frame)> act;
    // World position of the box before the first frame; the tile starts at the origin.
    Vec3 boxStart;
    // One expected string per frame. Its length also decides how many frames are run, so adding a
    // string adds a frame.
    std::vector<std::string> frames;
    // Passed on to Tile(), so the flag is in place before the tile first joins the world.
    bool staticTile = false;
};

// WithParamInterface adds just the parameter, because PhysicsScene already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class ComponentTriggers : public PhysicsScene, public testing::WithParamInterface<SequenceCase> {};

TEST_P(ComponentTriggers, NotifyBothSidesInOrder) {
    const SequenceCase& c = GetParam();
    // The box is made before the tile, so its collider is the older one and "box." comes first in
    // the expected lines. Swapping these two calls would reverse the order in the scripts.
    SceneObject& box = Mover(c.boxStart);
    SceneObject& tile = Tile("tile", {0, 0, 0}, c.staticTile);
    std::vector<std::string> seen;
    for (int f = 0; f < static_cast<int>(c.frames.size()); ++f) {
        // The action comes before the tick, so frame f's string shows the effect of action f.
        c.act(*this, box, tile, f);
        seen.push_back(Frame());
    }
    // Compared as a whole after the run, so a failure prints the full story and not just the first
    // frame that differs.
    EXPECT_EQ(seen, c.frames);
}

// Sets the world position with y and z at 0, in line with the tile at the origin.
void MoveBoxTo(SceneObject& box, float x) {
    box.GetTransform().SetPosition({x, 0, 0});
}

// Two unit boxes overlap while their centres are less than 1 apart, and touching at exactly 1 is
// outside. BoxMovingThrough visits x = -1.5, -1, -0.5, 0, 0.5, 1, 1.5: silent at -1, enter at
// -0.5, two stays, then exit at 1 and silence at 1.5.
INSTANTIATE_TEST_SUITE_P(
    PhysicsSystem, ComponentTriggers,
    testing::Values(
        SequenceCase{
            "BoxMovingThrough",
            [](PhysicsScene&, SceneObject& box, SceneObject&, int f) { MoveBoxTo(box, -1.5f + 0.5f * f); },
            {-2, 0, 0},
            {".", ".", "box.enter(tile) tile.enter(box)", "box.stay(tile) tile.stay(box)",
             "box.stay(tile) tile.stay(box)", "box.exit(tile) tile.exit(box)", "."}},
        SequenceCase{"BoxStoppingInside",
                     [](PhysicsScene&, SceneObject& box, SceneObject&, int f) {
                         // Moves once and then rests, which shows that stays keep coming for a
                         // pair in which nothing moves.
                         if (f == 0)
                             MoveBoxTo(box, -0.5f);
                     },
                     {-2, 0, 0},
                     {"box.enter(tile) tile.enter(box)", "box.stay(tile) tile.stay(box)",
                      "box.stay(tile) tile.stay(box)"}},
        // The box's own journal is switched off with it; only the tile hears, at once. Back on, the
        // box's collider is a new one, younger than the tile's, so the tile hears first.
        SequenceCase{
            "BoxDeactivatedInside",
            [](PhysicsScene& s, SceneObject& box, SceneObject&, int f) {
                if (f == 1) {
                    box.SetActive(false);
                    // Checked before the tick: the exit is sent from within SetActive and does not
                    // wait for a step. The previous Frame() emptied the list, so it holds nothing
                    // but this action's line.
                    EXPECT_EQ(s.lines, std::vector<std::string>{"tile.exit(box)"});
                }
                // Frame 2 passes in silence with the box off. Switching it on again starts a fresh
                // enter and does not resume the stays.
                if (f == 3)
                    box.SetActive(true);
            },
            {0.5f, 0, 0},
            {"box.enter(tile) tile.enter(box)", "tile.exit(box)", ".", "tile.enter(box) box.enter(tile)"}},
        SequenceCase{"TileDestroyedUnderBox",
                     [](PhysicsScene& s, SceneObject&, SceneObject& tile, int f) {
                         if (f == 1)
                             s.scenes.Destroy(tile);
                     },
                     {0.5f, 0, 0},
                     // Marked for destruction, the tile hears nothing more; the box hears the stay
                     // of that frame's step, then the exit when the tile goes at the frame's end.
                     {"box.enter(tile) tile.enter(box)", "box.stay(tile) box.exit(tile)", "."}},
        SequenceCase{"ColliderSwitchedOffKeepsTheObject",
                     [](PhysicsScene&, SceneObject& box, SceneObject&, int f) {
                         if (f == 1)
                             box.GetComponent<BoxCollider>()->SetEnabled(false);
                     },
                     {0.5f, 0, 0},
                     // The box's journal is still enabled, so it hears its own collider leave.
                     {"box.enter(tile) tile.enter(box)", "box.exit(tile) tile.exit(box)", "."}},
        SequenceCase{"BoxResizedAroundTheTile",
                     [](PhysicsScene&, SceneObject& box, SceneObject&, int f) {
                         // Size is the full width, so the box at -2.5 now spans -5.5 to 0.5 and
                         // covers part of the tile, which starts at -0.5.
                         if (f == 1)
                             box.GetComponent<BoxCollider>()->SetSize({6, 1, 1});
                         // Back to -3 to -2, clear of the tile, though neither object has moved.
                         if (f == 3)
                             box.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
                     },
                     {-2.5f, 0, 0},
                     {".", "box.enter(tile) tile.enter(box)", "box.stay(tile) tile.stay(box)",
                      "box.exit(tile) tile.exit(box)"}},
        SequenceCase{"BoxCentreShiftedOntoTheTile",
                     [](PhysicsScene&, SceneObject& box, SceneObject&, int f) {
                         // The centre is an offset from the object: -2.5 + 2.2 = -0.3, so the box
                         // spans -0.8 to 0.2 and reaches the tile while its transform stays put.
                         if (f == 1)
                             box.GetComponent<BoxCollider>()->SetCenter({2.2f, 0, 0});
                     },
                     {-2.5f, 0, 0},
                     {".", "box.enter(tile) tile.enter(box)"}},
        SequenceCase{"TriggerStartsOverlapping",
                     [](PhysicsScene&, SceneObject&, SceneObject&, int) {},
                     {0.2f, 0, 0},
                     {"box.enter(tile) tile.enter(box)", "box.stay(tile) tile.stay(box)"}},
        SequenceCase{"TileMovedOntoTheBox",
                     [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                         // The tile has no body, yet a collider not marked static has its
                         // transform followed. At 4.5 it is 0.5 from the resting box at 5.
                         if (f == 1)
                             tile.GetTransform().SetPosition({4.5f, 0, 0});
                     },
                     {5, 0, 0},
                     {".", "box.enter(tile) tile.enter(box)"}},
        SequenceCase{"TileScaledUnderTheBox",
                     [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                         // Scale multiplies the collider: a width of 4 reaches x = 2, past the
                         // box's near face at 1.5. Unscaled, the tile ended at 0.5.
                         if (f == 1)
                             tile.GetTransform().SetLocalScale({4, 1, 1});
                     },
                     {2, 0, 0},
                     {".", "box.enter(tile) tile.enter(box)"}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// A static tile is not visited by the step, so its own moves go unseen; joining the world again or a
// change to the collider itself reads it afresh, and leaving works as for any collider.
INSTANTIATE_TEST_SUITE_P(
    StaticTile, ComponentTriggers,
    testing::Values(SequenceCase{"MovedOntoTheBoxIsNotSeenUntilItsSizeIsSetAgain",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // This place would overlap the box at 5, yet frames 1 and 2
                                     // stay silent because the static tile is still held where it
                                     // was last read.
                                     if (f == 1)
                                         tile.GetTransform().SetPosition({4.5f, 0, 0});
                                     // The tile is of this size already. Setting it is still what
                                     // makes the moved transform count, so a shortcut that ignored
                                     // equal values would break this case.
                                     if (f == 3)
                                         tile.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
                                 },
                                 {5, 0, 0},
                                 {".", ".", ".", "box.enter(tile) tile.enter(box)",
                                  "box.stay(tile) tile.stay(box)"},
                                 true},
                    SequenceCase{"ScaledUnderTheBoxIsNotSeenUntilItsCentreIsSetAgain",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Stretched to x = 2 it would overlap the box, whose near
                                     // face is at 1.5, but the scale goes unread in this frame.
                                     if (f == 1)
                                         tile.GetTransform().SetLocalScale({4, 1, 1});
                                     // Setting the centre to zero moves nothing by itself; the
                                     // enter comes from the new scale being read along with it.
                                     if (f == 2)
                                         tile.GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
                                 },
                                 {2, 0, 0},
                                 {".", ".", "box.enter(tile) tile.enter(box)"},
                                 true},
                    SequenceCase{"DeactivatedInside",
                                 [](PhysicsScene& s, SceneObject&, SceneObject& tile, int f) {
                                     if (f == 1) {
                                         tile.SetActive(false);
                                         // The tile's own journal went off with it, so only the
                                         // box hears the exit, before any step has run.
                                         EXPECT_EQ(s.lines, std::vector<std::string>{"box.exit(tile)"});
                                     }
                                     // The tile's collider rejoins as the younger one, so the box
                                     // still comes first, unlike the case in which the box was the
                                     // one switched off.
                                     if (f == 3)
                                         tile.SetActive(true);
                                 },
                                 {0.5f, 0, 0},
                                 {"box.enter(tile) tile.enter(box)", "box.exit(tile)", ".",
                                  "box.enter(tile) tile.enter(box)"},
                                 true},
                    SequenceCase{"MovedWhileInactiveJoinsAtItsNewPlace",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     if (f == 1) {
                                         // The move happens while the tile is out of the world, so
                                         // frame 1 is silent, and rejoining in frame 2 reads 4.5
                                         // without a collider setter being called.
                                         tile.SetActive(false);
                                         tile.GetTransform().SetPosition({4.5f, 0, 0});
                                     }
                                     if (f == 2)
                                         tile.SetActive(true);
                                 },
                                 {5, 0, 0},
                                 {".", ".", "box.enter(tile) tile.enter(box)"},
                                 true},
                    SequenceCase{"DestroyedUnderBox",
                                 [](PhysicsScene& s, SceneObject&, SceneObject& tile, int f) {
                                     // Same script as for a moving tile: a stay for the box in
                                     // this frame's step, then its exit when the tile is removed
                                     // at the frame's end.
                                     if (f == 1)
                                         s.scenes.Destroy(tile);
                                 },
                                 {0.5f, 0, 0},
                                 {"box.enter(tile) tile.enter(box)", "box.stay(tile) box.exit(tile)", "."},
                                 true},
                    SequenceCase{"ResizedAroundTheBox",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Now spans -3 to 3 and takes in the box at -3 to -2. A
                                     // change to the collider is noticed although the static
                                     // tile's transform is not followed.
                                     if (f == 1)
                                         tile.GetComponent<BoxCollider>()->SetSize({6, 1, 1});
                                     if (f == 3)
                                         tile.GetComponent<BoxCollider>()->SetSize({1, 1, 1});
                                 },
                                 {-2.5f, 0, 0},
                                 {".", "box.enter(tile) tile.enter(box)", "box.stay(tile) tile.stay(box)",
                                  "box.exit(tile) tile.exit(box)"},
                                 true},
                    SequenceCase{"CentreShiftedOntoTheBox",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Puts the tile at -2.7 to -1.7, over the box's -3 to -2.
                                     if (f == 1)
                                         tile.GetComponent<BoxCollider>()->SetCenter({-2.2f, 0, 0});
                                 },
                                 {-2.5f, 0, 0},
                                 {".", "box.enter(tile) tile.enter(box)"},
                                 true},
                    SequenceCase{"StopsBeingATrigger",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Two solids make no trigger pair, so the overlap ends for
                                     // both sides. No collision begin follows either, since a
                                     // kinematic box meets a static one.
                                     if (f == 1)
                                         tile.GetComponent<BoxCollider>()->SetTrigger(false);
                                 },
                                 {0.5f, 0, 0},
                                 {"box.enter(tile) tile.enter(box)", "box.exit(tile) tile.exit(box)", "."},
                                 true},
                    SequenceCase{"MadeMovingIsFollowedAgain",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Clearing the flag alone causes no event, as the tile is
                                     // still at the origin and the box at 5. It takes effect in
                                     // the next frame, when the transform is followed again.
                                     if (f == 1)
                                         tile.GetComponent<BoxCollider>()->SetStatic(false);
                                     if (f == 2)
                                         tile.GetTransform().SetPosition({4.5f, 0, 0});
                                 },
                                 {5, 0, 0},
                                 {".", ".", "box.enter(tile) tile.enter(box)"},
                                 true},
                    SequenceCase{"MovingTileMadeStaticIsNoLongerFollowed",
                                 [](PhysicsScene&, SceneObject&, SceneObject& tile, int f) {
                                     // Becomes static at the origin, so the move in frame 2 is
                                     // ignored and the last two frames stay silent as well.
                                     if (f == 1)
                                         tile.GetComponent<BoxCollider>()->SetStatic(true);
                                     if (f == 2)
                                         tile.GetTransform().SetPosition({4.5f, 0, 0});
                                 },
                                 {5, 0, 0},
                                 {".", ".", ".", "."},
                                 false}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(PhysicsScene, AStaticColliderOnAMovingBodyIsCarriedByIt) {
    SceneObject& cart = Object("cart", {-3, 0, 0});
    cart.AddComponent<RigidBody>().SetKinematic(true);
    // A child at local zero, so the rake sits where the cart is. Its static flag does not pin it
    // to the world while a body above it carries it.
    Tile("rake", {0, 0, 0}, true, &cart);
    Tile("tile", {0, 0, 0}, true);
    EXPECT_EQ(Frame(), ".");
    // Brings the rake to x = -0.2, overlapping the tile. The enter also shows that it counts as
    // moving, because two static colliders would form no pair.
    cart.GetTransform().SetPosition({-0.2f, 0, 0});
    EXPECT_EQ(Frame(), "rake.enter(tile) tile.enter(rake)");
}

TEST_F(PhysicsScene, AStaticColliderMadeMovingAsABodyJoinsAboveItIsFollowedOnTheBody) {
    SceneObject& cart = Object("cart", {-3, 0, 0});
    SceneObject& rake = Tile("rake", {0, 0, 0}, true, &cart);
    Tile("tile", {0, 0, 0}, true);
    // The flag is cleared while there is no body yet, and the body arrives on the parent
    // afterwards. The rake has to end up attached to that body, not followed as a loose collider.
    rake.GetComponent<BoxCollider>()->SetStatic(false);
    cart.AddComponent<RigidBody>().SetKinematic(true);
    EXPECT_EQ(Frame(), ".");
    // Local 2.8 under a cart at -3 gives world x = -0.2. Here the child moves and the body does
    // not, so the collider's offset on the body must be read again.
    rake.GetTransform().SetLocalPosition({2.8f, 0, 0});
    EXPECT_EQ(Frame(), "rake.enter(tile) tile.enter(rake)");
    EXPECT_EQ(rake.GetComponent<BoxCollider>()->AttachedRigidBody(), cart.GetComponent<RigidBody>());
}

// Static and moving colliders live on separate lists; switching some off, destroying some and
// flipping flags must leave every other one answering where it should.
TEST_F(PhysicsScene, StaticAndMovingTilesStayRightThroughLeavingAndFlagChanges) {
    std::vector<SceneObject*> tiles;
    // Tiles t0 to t6 stand at x = 0, 2, ... 12, two apart so that they do not touch. The even ones
    // start static and the odd ones moving.
    for (int i = 0; i < 7; ++i)
        tiles.push_back(&Tile("t" + std::to_string(i), {2.0f * i, 0, 0}, i % 2 == 0));
    SceneObject& box = Mover({-2, 0, 0});
    Frame();
    // Takes one tile off, moves one each way between static and moving, and destroys one, all
    // before the next step.
    tiles[0]->SetActive(false);
    tiles[1]->GetComponent<BoxCollider>()->SetStatic(true);
    tiles[4]->GetComponent<BoxCollider>()->SetStatic(false);
    scenes.Destroy(*tiles[3]);
    // Destroy takes effect at the end of a frame, so t3 is gone after this one.
    Frame();
    // t4 is a moving tile now, so this takes it off the box's path along z = 0.
    tiles[4]->GetTransform().SetPosition({8, 0, 3});
    tiles[1]->GetTransform().SetPosition({2, 0, 3}); // static now: stays where it was read
    // Off and on again within one frame, so t6 has to rejoin where it was.
    tiles[6]->SetActive(false);
    tiles[6]->SetActive(true);
    Frame();
    std::vector<std::string> entered;
    box.GetComponent<Journal>()->onNotified = [&](const char* hook, Collider& other) {
        if (std::string(hook) == "enter")
            entered.push_back(other.Object().Name());
    };
    // Sweeps the box from x = -1 to 14 in steps of 0.5, past the place of each tile; half a step's
    // width is well inside a unit tile, so none can be skipped.
    for (int i = 0; i <= 30; ++i) {
        box.GetTransform().SetPosition({-1.0f + 0.5f * i, 0, 0});
        Frame();
    }
    // t0 is off, t3 is destroyed and t4 stands aside at z = 3. t1 is met at z = 0 even though its
    // transform says otherwise.
    EXPECT_EQ(entered, (std::vector<std::string>{"t1", "t2", "t5", "t6"}));
    auto at = [&](Vec3 p) {
        std::vector<std::string> names;
        // Tiles are triggers, so the query has to ask for them. The radius of 0.2 is smaller than
        // half a tile, which keeps the answer to what lies at the point itself.
        for (Collider* c : physics.OverlapSphere(p, 0.2f, kAllLayers, QueryTriggers::Collide))
            names.push_back(c->Object().Name());
        return names;
    };
    EXPECT_EQ(at({8, 0, 3}), std::vector<std::string>{"t4"});
    // t1's transform is here but its collider is not: a query sees a static collider where it was
    // last read.
    EXPECT_TRUE(at({2, 0, 3}).empty());
    // Seven tiles and the box make eight, less the two that left.
    EXPECT_EQ(physics.World().ColliderCount(), 6u); // t0 is off, t3 is gone
}

// ---------------------------------------------------------------- delivery

TEST_F(PhysicsScene, TheRigidBodysObjectHearsItsChildCollidersToo) {
    SceneObject& player = Object("player", {-3, 0, 0});
    player.AddComponent<RigidBody>().SetKinematic(true);
    // The player has a journal but no collider, so what it hears can only come through the
    // attachment that belongs to its body.
    player.AddComponent<Journal>(&lines);
    SceneObject& attachment = Object("attachment", {0, 0, 1.5f}, &player);
    attachment.AddComponent<BoxCollider>().SetTrigger(true);
    attachment.AddComponent<Journal>(&lines);
    SceneObject& tile = Tile("tile", {0, 0, 1.5f});
    EXPECT_EQ(Frame(), ".");
    player.GetTransform().SetPosition({-0.5f, 0, 0});
    // The collider's own object hears first, then the body's object, then the other side. The tile
    // is told of the attachment, not the player, because the argument is the collider that
    // touched.
    EXPECT_EQ(Frame(), "attachment.enter(tile) player.enter(tile) tile.enter(attachment)");
    EXPECT_EQ(attachment.GetComponent<BoxCollider>()->AttachedRigidBody(), player.GetComponent<RigidBody>());
    (void)tile;
}

TEST_F(PhysicsScene, ListenerThatThrowsIsLoggedWithItsPathAndOthersStillHear) {
    testing_support::LogCapture log;
    Mover({0.5f, 0, 0});
    SceneObject& field = Object("field", {0, 0, 0});
    SceneObject& tile = Tile("tile", {0, 0, 0});
    // Reparenting gives the tile the path "/field/tile" that the log is searched for; the field is
    // at the origin, so the tile stays under the box.
    tile.SetParent(&field);
    // Shares the object with a journal that still records its line below: one listener's exception
    // must not silence another.
    tile.AddComponent<Thrower>();
    EXPECT_EQ(Frame(), "box.enter(tile) tile.enter(box)");
    // One error for one throw, carrying the path of the object. The next two checks want the
    // exception's text and the hook's name in the log too.
    EXPECT_EQ(log.Count(LogLevel::Error, "/field/tile"), 1);
    EXPECT_TRUE(log.Contains("tile exploded"));
    EXPECT_TRUE(log.Contains("OnTriggerEnter"));
    // The pair goes on to stays as usual, so the exception did not disturb its state.
    EXPECT_EQ(Frame(), "box.stay(tile) tile.stay(box)");
}

TEST_F(PhysicsScene, AColliderSwitchedOffBeforeItsEnterIsDeliveredHearsNeitherEnterNorExit) {
    SceneObject& box = Mover({0, 0, 0}, true);
    // Spans -2 to 2 and covers both tiles, so both enters arise in the same step. The near pair is
    // the older and is delivered first.
    box.GetComponent<BoxCollider>()->SetSize({4, 1, 1});
    SceneObject& near = Tile("near", {-1, 0, 0});
    SceneObject& far = Tile("far", {1, 0, 0});
    box.GetComponent<Journal>()->onNotified = [&](const char* hook, Collider& other) {
        // Acts while the far enter is already due but not yet delivered.
        if (std::string(hook) == "enter" && &other.Object() == &near)
            far.SetActive(false);
    };
    // The far enter is dropped, and its exit as well, since an exit without a heard enter would
    // leave a listener that counts pairs out of balance.
    EXPECT_EQ(Frame(), "box.enter(near) near.enter(box)");
    EXPECT_EQ(Frame(), "box.stay(near) near.stay(box)");
}

TEST_F(PhysicsScene, AColliderSwitchedOffDuringStaysSendsItsExitAtOnce) {
    SceneObject& box = Mover({0, 0, 0}, true);
    box.GetComponent<BoxCollider>()->SetSize({4, 1, 1});
    SceneObject& near = Tile("near", {-1, 0, 0});
    SceneObject& far = Tile("far", {1, 0, 0});
    // Delivers both enters first, so the pairs are in their stay phase when the callback is set.
    Frame();
    box.GetComponent<Journal>()->onNotified = [&](const char* hook, Collider& other) {
        // Switches off the collider and not the object, so the far journal stays enabled and can
        // hear its own exit.
        if (std::string(hook) == "stay" && &other.Object() == &near)
            far.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    // The exit is sent from inside the box's callback, before the near tile has had its stay. The
    // far pair's own stay, due after it, is dropped.
    EXPECT_EQ(Frame(), "box.stay(near) box.exit(far) far.exit(box) near.stay(box)");
}

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsScene, DynamicBodyFallsLandsAndReportsTheCollisionOnce) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    // Height 1 centred at -0.5 puts the top face at y = 0, so the unit crate comes to rest with
    // its centre at 0.5.
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    ground.AddComponent<Journal>(&lines);
    SceneObject& crate = Object("crate", {0, 3, 0});
    crate.AddComponent<RigidBody>();
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Journal>(&lines);
    std::vector<std::string> all;
    // 150 frames are 3 seconds, long enough to drop 2.5 units and settle.
    for (int i = 0; i < 150; ++i) {
        std::string frame = Frame();
        if (frame != ".")
            all.push_back(frame);
    }
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    // One begin and nothing more: resting contact is not repeated, and a bounce that ended the
    // contact would show up as extra lines.
    EXPECT_EQ(all, std::vector<std::string>{"ground.begin(crate) crate.begin(ground)"});
}

TEST_F(PhysicsScene, KinematicBodyFollowsItsTransformAndPushesACrate) {
    SceneObject& pusher = Object("pusher", {0, 0.5f, 0});
    pusher.AddComponent<RigidBody>().SetKinematic(true);
    pusher.AddComponent<BoxCollider>();
    SceneObject& crate = Object("crate", {1.3f, 0.5f, 0});
    RigidBody& body = crate.AddComponent<RigidBody>();
    // There is no floor in this scene, so gravity would drop the crate out of the pusher's way.
    body.SetUseGravity(false);
    crate.AddComponent<BoxCollider>();
    for (int i = 1; i <= 40; ++i) {
        // 0.05 per step of 0.02 is a speed of 2.5. The gap of 0.3 closes after six steps and the
        // pusher ends at x = 2.
        pusher.GetTransform().SetPosition({0.05f * i, 0.5f, 0});
        Frame();
    }
    // Faces meet with the centres 1 apart, so the crate should be near 3 or beyond; 0.1 is allowed
    // for overlap.
    EXPECT_GT(crate.GetTransform().Position().x, 2.0f + 0.9f);
    // The crate has picked up real speed from the pusher and was not just shifted out of the
    // overlap.
    EXPECT_GT(body.Velocity().x, 1.0f);
}

TEST_F(PhysicsScene, FrozenHeightHoldsTheTransformThroughGravityAndPushes) {
    SceneObject& o = Object("fruit", {0, 2, 0});
    RigidBody& body = o.AddComponent<RigidBody>();
    body.SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation);
    o.AddComponent<SphereCollider>();
    // VelocityChange ignores mass, so the body gets speed 1 along x at once. The 5 along y has to
    // be swallowed by the constraint.
    body.AddForce({1, 5, 0}, ForceMode::VelocityChange);
    body.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 2.0f);
    // 25 frames are half a second, and speed 1 covers 0.5. The free axis still moves while height
    // and rotation hold.
    EXPECT_NEAR(o.GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(glm::angle(o.GetTransform().Rotation()), 0.0f, 1e-4f);
}

TEST_F(PhysicsScene, RemovingTheBodyLeavesItsColliderStaticAndItsTriggersEnd) {
    SceneObject& box = Mover({0.5f, 0, 0});
    Tile("tile", {0, 0, 0});
    EXPECT_EQ(Frame(), "box.enter(tile) tile.enter(box)");
    // Only the body goes; the collider remains in the world with no body. Unlike switching a
    // collider off, this sends no exit at once.
    box.GetComponent<RigidBody>()->SetEnabled(false);
    EXPECT_EQ(box.GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
    // A static box against a static tile is no pair: both hear the end at the next step.
    EXPECT_EQ(Frame(), "box.exit(tile) tile.exit(box)");
    // With a body again the overlap counts once more and starts with an enter, although nothing
    // moved in between.
    box.GetComponent<RigidBody>()->SetEnabled(true);
    EXPECT_EQ(Frame(), "box.enter(tile) tile.enter(box)");
}

// ---------------------------------------------------------------- queries, copies, joining late

TEST_F(PhysicsScene, RaycastAnswersWithTheCollider) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    BoxCollider& floor = ground.AddComponent<BoxCollider>();
    floor.SetSize({10, 1, 10});
    floor.SetLayer(3);
    Tile("tile", {0, 1, 0});
    Frame();
    // The default query passes through the tile trigger, which spans y = 0.5 to 1.5, and stops at
    // the floor's top face at 0.
    auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &floor);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    auto trigger = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, QueryTriggers::Collide);
    ASSERT_TRUE(trigger.has_value());
    EXPECT_EQ(trigger->collider->Object().Name(), "tile");
    // Masking out layer 3 removes the floor, and the tile is skipped as a trigger, so nothing is
    // left to hit.
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, ~LayerBit(3)).has_value());
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.2f).size(), 1u);
}

TEST_F(PhysicsScene, CopiesFromATemplateKeepAuthoredSettingsAndGetTheirOwnBodies) {
    SceneObject& original = Object("fruit", {0, 10, 0});
    RigidBody& body = original.AddComponent<RigidBody>();
    body.SetMass(0.3f);
    body.SetLinearDamping(0.7f);
    BoxCollider& box = original.AddComponent<BoxCollider>();
    // Three different sides, so a copy that mixed up the axes would fail.
    box.SetSize({0.4f, 0.5f, 0.6f});
    box.SetTrigger(true);
    box.SetLayer(5);
    // Copied from a live original, so the copy must take the settings but not the ids of the world
    // objects behind them.
    SceneObject& copy = scenes.Instantiate(original);
    auto* copyBody = copy.GetComponent<RigidBody>();
    auto* copyBox = copy.GetComponent<BoxCollider>();
    ASSERT_TRUE(copyBody && copyBox);
    EXPECT_FLOAT_EQ(copyBody->Mass(), 0.3f);
    EXPECT_FLOAT_EQ(copyBody->LinearDamping(), 0.7f);
    EXPECT_EQ(copyBox->Size(), Vec3(0.4f, 0.5f, 0.6f));
    EXPECT_TRUE(copyBox->IsTrigger());
    EXPECT_EQ(copyBox->Layer(), 5);
    EXPECT_TRUE(copyBody->Id());
    EXPECT_FALSE(copyBody->Id() == body.Id());
    EXPECT_FALSE(copyBox->Id() == box.Id());
    // Attached to the body of the copy; pointing at the original's body would tie the two objects
    // together.
    EXPECT_EQ(copyBox->AttachedRigidBody(), copyBody);
}

// Does without the fixture, which would create the physics system before there was anything to
// take in.
TEST(PhysicsSystemJoining, ASystemMadeLaterTakesInWhatIsAlreadyEnabled) {
    testing_support::LogCapture log;
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Farm");
    SceneObject& crate = scene.CreateObject("crate");
    crate.AddComponent<RigidBody>();
    crate.AddComponent<SphereCollider>();
    // One warning for the body and one for the collider, as each was enabled with no physics
    // system present.
    EXPECT_EQ(log.Count(LogLevel::Warning, "/crate"), 2);
    PhysicsSystem physics(scenes);
    EXPECT_TRUE(crate.GetComponent<RigidBody>()->Id());
    EXPECT_EQ(crate.GetComponent<SphereCollider>()->AttachedRigidBody(), crate.GetComponent<RigidBody>());
    EXPECT_EQ(physics.World().BodyCount(), 1u);
    EXPECT_EQ(physics.World().ColliderCount(), 1u);
    EXPECT_EQ(PhysicsSystem::For(scenes), &physics);
    // A scene manager takes one physics system. The refusal must leave the first one in place, as
    // its own destructor still runs at the end of the test.
    EXPECT_THROW(PhysicsSystem second(scenes), std::logic_error);
}

TEST(PhysicsSystemJoining, LayerNamesAreLookedUpAndOutOfRangeLayersRefused) {
    FrameLoop loop;
    SceneManager scenes(loop);
    PhysicsSystem physics(scenes);
    physics.NameLayer(8, "Tile");
    EXPECT_EQ(physics.LayerNamed("Tile"), 8);
    // An unknown name gives -1, which SetLayer refuses below, so a misspelt name cannot quietly
    // become layer 0.
    EXPECT_EQ(physics.LayerNamed("Nope"), -1);
    EXPECT_EQ(physics.LayerName(8), "Tile");
    EXPECT_THROW(physics.NameLayer(32, "Far"), std::out_of_range);
    Scene& scene = scenes.CreateScene("Farm");
    BoxCollider& box = scene.CreateObject("box").AddComponent<BoxCollider>();
    EXPECT_THROW(box.SetLayer(-1), std::out_of_range);
    // The refused call leaves the layer as it was.
    EXPECT_EQ(box.Layer(), 0);
}

} // namespace
