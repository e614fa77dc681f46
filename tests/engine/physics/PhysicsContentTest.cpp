/*
 * Checks that rigid bodies and colliders described in JSON templates come out with the authored
 * values, that bad values are refused with a useful message, and that static colliders notice only
 * certain changes. The fixture writes templates to a temporary folder, and a content library turns
 * them into scene objects through the registered component types. Contacts are then seen by
 * ticking the frame loop and reading a counting component on the moving object, so a change shows
 * up only after the next tick.
 */
#include "engine/physics/PhysicsContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Counts trigger events for the object it is added to; the other collider is ignored, so several
// colliders on one object may each add to the count.
struct Counter : Component, IPhysicsListener {
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct PhysicsContent : ::testing::Test {
    testing_support::TempDir dir;
    ComponentRegistry registry;
    FrameLoop loop;
    SceneManager scenes{loop};
    // The order of these members matters: the scenes are built from the loop and the physics from
    // the scenes.
    PhysicsSystem physics{scenes};
    Scene& scene = scenes.CreateScene("Farm");
    std::unique_ptr<ContentLibrary> library;

    PhysicsContent() {
        RegisterPhysicsContent(registry);
        // Equal to the 0.02 that the tests pass to Tick, so a tick covers one fixed step.
        loop.SetFixedFrameDelta(0.02f);
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.Path() / "templates");
        std::ofstream(dir.Path() / "templates" / (name + ".json")) << text;
    }
    ContentLibrary& Library() {
        // Created on first use, which lets a test write its first template beforehand; later calls
        // return the same library.
        if (!library)
            library = std::make_unique<ContentLibrary>(dir.Path(), registry);
        return *library;
    }
};

} // namespace

TEST_F(PhysicsContent, AuthoredBodiesAndCollidersTakeEveryValueAndWork) {
    Write("Mover", R"({"components": {
        "RigidBody": {"isKinematic": true, "mass": 3, "linearDamping": 0.5, "useGravity": false,
                      "constraints": ["FreezeRotationX", "FreezeRotationZ"]},
        "BoxCollider": {"isTrigger": true, "layer": 4, "center": [0, 0.5, 0], "size": [2, 1, 3]}}})");
    Write("Tile",
          R"({"components": {"BoxCollider": {"isTrigger": true, "size": [1, 0.2, 1], "isStatic": true},
                                      "SphereCollider": {"radius": 0.3}, "CapsuleCollider": {"radius": 0.2, "height": 1.5}}})");
    SceneObject& mover = Library().Instantiate(scenes, "Mover");
    RigidBody* body = mover.GetComponent<RigidBody>();
    BoxCollider* box = mover.GetComponent<BoxCollider>();
    ASSERT_TRUE(body && box);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    EXPECT_FLOAT_EQ(body->LinearDamping(), 0.5f);
    EXPECT_FALSE(body->UseGravity());
    // The listed constraint names are combined into one set of flags.
    EXPECT_EQ(body->Constraints(), BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Layer(), 4);
    EXPECT_EQ(box->Center(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(box->Size(), Vec3(2, 1, 3));
    Counter& counter = mover.AddComponent<Counter>();

    SceneObject& tile = Library().Instantiate(scenes, "Tile");
    EXPECT_TRUE(tile.GetComponent<BoxCollider>()->IsStatic());
    EXPECT_FALSE(box->IsStatic());
    EXPECT_FLOAT_EQ(tile.GetComponent<SphereCollider>()->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(tile.GetComponent<CapsuleCollider>()->Height(), 1.5f);
    // The template makes this collider static, and the move on the next line would not be noticed
    // while it is.
    tile.GetComponent<BoxCollider>()->SetStatic(false);
    tile.GetTransform().SetPosition({5, 0, 0});
    loop.Tick(0.02f);
    // The mover's box reaches from x = -1 to 1, while the tile's box starts at 4.5, so nothing may
    // touch yet.
    EXPECT_EQ(counter.enters, 0);
    mover.GetTransform().SetPosition({5, 0, 0});
    loop.Tick(0.02f);
    // The tile carries three colliders and more than one may enter at once, so the exact count is
    // left open.
    EXPECT_GE(counter.enters, 1) << "the authored trigger box touches the authored tile";
}

TEST_F(PhysicsContent, RejectedValuesNameTheField) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // Each message is a fragment that the error text must contain: a layer above 31, an unknown
    // constraint name, a size with two numbers instead of three, and a field that does not exist.
    const Case cases[] = {
        {"BadLayer", R"({"components": {"BoxCollider": {"layer": 40}}})", "layer from 0 to 31"},
        {"BadConstraint", R"({"components": {"RigidBody": {"constraints": ["FreezeEverything"]}}})",
         "BodyConstraints"},
        {"BadSize", R"({"components": {"BoxCollider": {"size": [1, 2]}}})", "size"},
        {"Unknown", R"({"components": {"BoxCollider": {"extent": [1, 2, 3]}}})", "unknown field"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.json);
        try {
            Library().Instantiate(scenes, c.name);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST_F(PhysicsContent, AStaticColliderIgnoresMovesButNotShapeChangesOrBeingUnfrozen) {
    SceneObject& mover = scene.CreateObject("Mover");
    mover.GetTransform().SetPosition({8, 0, 0});
    mover.AddComponent<RigidBody>().SetKinematic(true);
    mover.AddComponent<BoxCollider>().SetTrigger(true);
    Counter& counter = mover.AddComponent<Counter>();
    SceneObject& tile = scene.CreateObject("Tile");
    tile.GetTransform().SetPosition({5, 0, 0});
    BoxCollider& trigger = tile.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    // Frozen while at x = 5, away from the mover at x = 8.
    trigger.SetStatic(true);
    loop.Tick(0.02f);
    ASSERT_EQ(counter.enters, 0);

    // Puts the tile right onto the mover, so a missing enter event can only come from the collider
    // being static.
    tile.GetTransform().SetPosition({8, 0, 0});
    loop.Tick(0.02f);
    EXPECT_EQ(counter.enters, 0) << "a static collider's move is not looked for";

    trigger.SetStatic(false);
    loop.Tick(0.02f);
    EXPECT_EQ(counter.enters, 1) << "unfreezing reads where it is now";

    trigger.SetStatic(true);
    loop.Tick(0.02f);
    // Moves the tile 8 units off the mover; the contact must last, because the frozen collider
    // still counts as being at x = 8.
    tile.GetTransform().SetPosition({0, 0, 0});
    loop.Tick(0.02f);
    EXPECT_EQ(counter.exits, 0) << "frozen again where it was";
    // At the tile's current place, x = 0, the new box covers -1 to 1, far from the mover, so the
    // contact ends.
    trigger.SetSize({2, 1, 1});
    loop.Tick(0.02f);
    EXPECT_EQ(counter.exits, 1) << "a new size is placed at the object's current pose";
    // Still the one enter from the unfreezing: neither freezing again nor resizing may report the
    // contact a second time.
    EXPECT_EQ(counter.enters, 1);
}
