// Harvest items: fruit thrown out of a tile and turned into a flying icon that lands in the player's
// store, the growing crop's grow–sway–shrink cycle, and the carried and path-riding crops.
#include "tests/game/fields/FieldTestSupport.h"
#include "tests/game/fields/HarvestTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "game/fields/CollectedHarvest.h"
#include "game/fields/FruitItem.h"
#include "game/fields/GrowingHarvest.h"
#include "game/fields/RecycledHarvest.h"
#include "game/support/PoolManager.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;
using harvest_test::TestPlayer;

namespace {

// These are handed to the fruit prototype below, and the expected speeds and times are worked out
// from them. The hide delay also sets how long the tests run before they look for a fruit back in
// the pool.
constexpr float kPower = 2.0f;
constexpr float kYForce = 5.0f;
constexpr float kHideDelay = 0.5f;

// Adds a pool manager and a player to the harvest fixture. Most tests take fruit from the pool,
// let time pass and then read the player's store, which shows whether the unit has landed.
class HarvestItems : public HarvestFixture {
protected:
    HarvestItems() {
        // Bound before the manager is added, so the settings are already in the container when it
        // needs them.
        container.BindInstance(poolSettings);
        pools = &ui.CreateObject("PoolManager").AddComponent<PoolManager>();
        player = &SpawnPlayer(Vec3(0, 0, 30));
    }

    // What content builds for the fruit: a light dynamic ball with the crop's mesh. Inactive, so only
    // its pooled copies ever wake.
    SceneObject& FruitPrototype() {
        SceneObject& o = scene.CreateObject("FruitItem", false);
        RigidBody& body = o.AddComponent<RigidBody>();
        body.SetMass(0.5f);
        body.SetUseGravity(false);
        o.AddComponent<SphereCollider>().SetRadius(0.15f);
        MeshRenderer& mesh = o.AddComponent<MeshRenderer>();
        FruitItem& fruit = o.AddComponent<FruitItem>();
        fruit.SetParts(&mesh, &body);
        fruit.SetThrow(kPower, kYForce, kHideDelay);
        return o;
    }
    // Setup names the crop and throws the fruit, and calling it again on the same fruit throws it
    // anew. The returned reference can still be read after the fruit has gone back to the pool,
    // because the pool deactivates its copies and keeps them.
    FruitItem& Harvest(SceneObject& prototype, Vec3 at = Vec3(0)) {
        FruitItem& fruit = pools->Get<FruitItem>(PoolTemplate(prototype), at, kIdentityRotation);
        fruit.Setup(HarvestType::Wheat);
        return fruit;
    }
    int Wheat() const { return player->Store().GetCount(HarvestType::Wheat); }

    PoolSettings poolSettings;
    PoolManager* pools = nullptr;
    TestPlayer* player = nullptr;
};

// ---------------------------------------------------------------- fruit

TEST_F(HarvestItems, FruitIsThrownSidewaysAndUpWithThePhysicsImpulse) {
    SceneObject& prototype = FruitPrototype();
    // The sideways part is random, so twenty throws are held against its limit, while the upward
    // part must be the same each time.
    for (int i = 0; i < 20; ++i) {
        FruitItem& fruit = Harvest(prototype);
        Frames();
        // Gravity is off for this body, so the frame that has passed leaves the upward speed at 5
        // / 0.5 = 10. Sideways the limit is 2 / 0.5 = 4, plus a small margin for rounding.
        const Vec3 v = fruit.GetComponent<RigidBody>()->Velocity();
        // An impulse of (random point in the unit ball × power, yForce) on half a kilogram.
        EXPECT_FLOAT_EQ(v.y, kYForce / 0.5f);
        EXPECT_LE(std::hypot(v.x, v.z), kPower / 0.5f + 1e-4f);
    }
}

TEST_F(HarvestItems, FruitReturnsToThePoolAfterItsDelayAndIsReusedOldestFirst) {
    SceneObject& prototype = FruitPrototype();
    FruitItem& first = Harvest(prototype);
    FruitItem& second = Harvest(prototype);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(pools->FreeCount(PoolTemplate(prototype)), 0u);
    // Stops one frame short of the delay, so the single frame that follows must be the one that
    // hides both fruit.
    Run(kHideDelay - kDt);
    EXPECT_TRUE(first.Object().ActiveSelf());
    Frames();
    EXPECT_FALSE(first.Object().ActiveSelf());
    EXPECT_TRUE(first.IsFree());
    EXPECT_EQ(pools->FreeCount(PoolTemplate(prototype)), 2u);
    // Both copies are free and the one taken first comes back first. The pool's size counts free
    // and used copies alike, so a size of two shows that no third copy was made.
    EXPECT_EQ(&Harvest(prototype), &first);
    EXPECT_EQ(pools->PoolSize(PoolTemplate(prototype)), 2u);
}

// Both widgets are built because the flight needs them. The unit must not be counted when the
// fruit hides, only when the icon arrives.
TEST_F(HarvestItems, TheUnitReachesTheStoreOnlyWhenItsIconHasFlownToTheCounter) {
    BuildCurrencyBar();
    BuildInGameUI();
    SceneObject& prototype = FruitPrototype();
    Harvest(prototype, Vec3(1, 0, 2));

    Run(kHideDelay);
    UiImage* icon = harvestContainer->Icons()[0].Get();
    ASSERT_TRUE(icon->Object().ActiveSelf()) << "the fruit has turned into its icon";
    EXPECT_EQ(Wheat(), 0);
    // The flight's first eighth of a second passes in the frame it starts.
    Run(1.0f - 2 * kDt);
    EXPECT_EQ(Wheat(), 0);
    // With frames of an eighth of a second the flight has had 0.125 + 0.75 s so far. This frame
    // brings it to one second, where it lands.
    Frames();
    EXPECT_EQ(Wheat(), 1);
    EXPECT_FALSE(icon->Object().ActiveSelf());
}

TEST_F(HarvestItems, IconsStartAtTheFruitsScreenPointAndLandOnTheCropsCounter) {
    BuildCurrencyBar();
    InGameUISystem& inGameUI = BuildInGameUI();
    // Corn is collected first to put wheat's counter in second place, so a flight that simply
    // aimed at the first counter would fail.
    player->Store().Collect(HarvestType::Corn);
    player->Store().Collect(HarvestType::Wheat);
    // Refreshed by hand because no frame runs between the collecting and the start of the flight.
    harvestContainer->Refresh();
    const Vec3 start = inGameUI.GetScreenPosition(Vec3(0, 0, 3));
    bool landed = false;
    harvestContainer->Visualise(HarvestType::Wheat, start, [&] { landed = true; });
    RectTransform& icon = *harvestContainer->Icons()[0]->Rect();
    // No frame has run since Visualise, so the icon must be put at its start point by the call
    // itself.
    EXPECT_NEAR(icon.ScreenPosition().x, start.x, 1e-3f);
    EXPECT_NEAR(icon.ScreenPosition().y, start.y, 1e-3f);
    Run(1.0f);
    EXPECT_TRUE(landed);
    // wheat is the second crop carried: its counter is the second, 50 pixels right of the first
    const Vec2 wheatCounter = harvestContainer->HarvestItems()[1]->FlyPoint()->ScreenPosition();
    EXPECT_NEAR(icon.ScreenPosition().x, wheatCounter.x, 1e-3f);
    EXPECT_NEAR(icon.ScreenPosition().y, wheatCounter.y, 1e-3f);
}

// No currency bar or in-game UI is built here, so there is nothing to show a flight on. The units
// must not be lost: both are counted as soon as the fruit hide.
TEST_F(HarvestItems, WithoutAScreenToCrossTheCropLandsAtOnce) {
    SceneObject& prototype = FruitPrototype();
    Harvest(prototype);
    Harvest(prototype);
    Run(kHideDelay);
    EXPECT_EQ(Wheat(), 2);
}

TEST_F(HarvestItems, ThrowingAgainCancelsTheHidePendingFromTheLastThrow) {
    SceneObject& prototype = FruitPrototype();
    FruitItem& fruit = Harvest(prototype);
    Run(0.25f);
    fruit.Setup(HarvestType::Corn);
    Run(kHideDelay - 0.25f);
    EXPECT_TRUE(fruit.Object().ActiveSelf()) << "the first hide was cancelled";
    Run(0.25f);
    EXPECT_FALSE(fruit.Object().ActiveSelf());
    EXPECT_EQ(Wheat(), 0);
    EXPECT_EQ(player->Store().GetCount(HarvestType::Corn), 1);
}

TEST_F(HarvestItems, EveryFlightLandsEvenWhenMoreFlyThanThereAreIcons) {
    // The bar starts with two icons, while the five fruit below all hide in the same frame and
    // need five at once.
    BuildCurrencyBar(2);
    BuildInGameUI();
    SceneObject& prototype = FruitPrototype();
    for (int i = 0; i < 5; ++i)
        Harvest(prototype, Vec3(static_cast<float>(i), 0, 0));
    Run(kHideDelay);
    EXPECT_EQ(harvestContainer->Icons().size(), 5u) << "three more icons were copied from the first";
    Run(1.0f);
    EXPECT_EQ(Wheat(), 5);
    // All five flights have landed by now, so their icons are free for this sixth one.
    Harvest(prototype);
    Run(kHideDelay + 1.0f);
    EXPECT_EQ(harvestContainer->Icons().size(), 5u) << "a free icon is reused";
    EXPECT_EQ(Wheat(), 6);
}

// ---------------------------------------------------------------- from the tile to the store

TEST(HarvestLoop, APlayersHarvestedTileReachesTheStoreAsItsThreeUnitsOnceTheFruitLand) {
    fields_test::Farm farm;
    // A range from 3 to 3 fixes the yield, so the number of fruit can be checked exactly.
    farm.harvestSettings = fields_test::TestHarvestSettings(3, 3);
    PlayerController& player = farm.AddPlayer();
    farm.PreparePlots({0});
    // The plot's stored state is set before the field is prepared, so that the field comes up
    // ready to harvest without being sown and grown first.
    farm.LevelData().SetPlantingState(0, SowingStateType::Harvesting);
    PlantingField& field = farm.AddField("Field", 2);
    farm.PreparePlots({0});
    field.Object().SetActive(true);
    field.Prepare(0);
    farm.Frames(1);
    farm.Drive(player, &field);

    // Calls one tile directly instead of moving an attachment through its trigger. The field has
    // two tiles, so three fruit and not six shows that the other was left alone.
    field.SowingTiles[0]->Interact(MachineAttachmentType::Harvesting);
    EXPECT_EQ(farm.FruitOut(), 3u);
    EXPECT_EQ(player.HarvestBackpack()->GetCount(HarvestType::Wheat), 0) << "still in the air";
    farm.Frames(2); // the test fruit hide at once; without a screen their icons land at once too
    EXPECT_EQ(farm.FruitOut(), 0u) << "back in the pool";
    EXPECT_EQ(player.HarvestBackpack()->GetCount(HarvestType::Wheat), 3);
    // The collection holds one entry for each unit and not one for each crop, so three wheat make
    // three entries.
    EXPECT_EQ(player.HarvestBackpack()->CollectedHarvests().Count(), 3);
}

// ---------------------------------------------------------------- the growing crop

class GrowingCrop : public HarvestFixture {
protected:
    // The crop is not handed the collider, so it has to find it on its own object. The tests then
    // read the collider to see when the crop can be collected.
    GrowingCrop() {
        SceneObject& o = scene.CreateObject("Sunflower");
        collider = &o.AddComponent<BoxCollider>();
        collider->SetTrigger(true);
        crop = &o.AddComponent<GrowingHarvest>();
        subscription = crop->Collected().Subscribe([this] { ++collected; });
    }

    BoxCollider* collider = nullptr;
    GrowingHarvest* crop = nullptr;
    int collected = 0;
    // Declared after the counter, so it is destroyed before the number its callback changes.
    Subscription subscription;
};

TEST_F(GrowingCrop, GrowsFromItsStartScaleAndIsCollectableOnlyOnceGrown) {
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(1)) << "created at full size";
    crop->Reset();
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(0.25f));
    EXPECT_FALSE(collider->Enabled());
    Run(0.25f);
    // Halfway through half a second of growth from 0.25 to 1, the scale is 0.25 + 0.75 × 0.5 =
    // 0.625.
    EXPECT_NEAR(crop->GetTransform().LocalScale().x, 0.625f, 1e-4f);
    // Brings the clock to one frame short of 0.75 s. The crop has its full size by then, but the
    // collider must stay off until the shake has ended too.
    Run(0.25f + 0.25f - kDt); // growth, then the shake
    EXPECT_FALSE(collider->Enabled());
    Frames();
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(1));
    const Quat still = crop->GetTransform().LocalRotation();
    Run(0.25f);
    EXPECT_NE(crop->GetTransform().LocalRotation(), still) << "swaying";
}

TEST_F(GrowingCrop, CollectedInPlaceItShrinksAwayAndDeactivates) {
    crop->Reset();
    // Growth and shake take 0.75 s, so after a full second the crop is grown and swaying.
    Run(1.0f);
    // With DontMove the crop does not travel, so there is no arrival to report and the callback
    // must stay unused. Collected is still raised, within the call itself.
    crop->Collect(nullptr, Vec3(0), SequenceType::DontMove, [](ICollectable&) { FAIL() << "never called"; });
    EXPECT_TRUE(crop->IsCollected());
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(collider->Enabled());
    // The shrink takes 0.25 s, and the object must stay active until its last frame.
    Run(0.25f - kDt);
    EXPECT_TRUE(crop->Object().ActiveSelf());
    Frames();
    EXPECT_FALSE(crop->Object().ActiveSelf());
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(0));

    // Reset has to undo everything that collecting did: it activates the object, clears the
    // collected flag and starts again from the start scale, not from the zero left by the shrink.
    crop->Reset();
    EXPECT_TRUE(crop->Object().ActiveSelf());
    EXPECT_FALSE(crop->IsCollected());
    Run(0.75f);
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(1)) << "regrown from the start scale";
}

TEST_F(GrowingCrop, CollectedWithAnotherMotionItStaysVisibleAndSwaying) {
    crop->Reset();
    Run(1.0f);
    // Any motion but DontMove would do for the point made here: the crop is marked as collected
    // and its collider goes off, yet it does not shrink. An empty callback is accepted.
    crop->Collect(nullptr, Vec3(5), SequenceType::GlobalJump, {});
    EXPECT_TRUE(crop->IsCollected());
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(collider->Enabled());
    const Quat before = crop->GetTransform().LocalRotation();
    // A shrink would be complete after this time, so an active object at full scale shows that
    // none was started.
    Run(0.25f);
    EXPECT_TRUE(crop->Object().ActiveSelf());
    EXPECT_EQ(crop->GetTransform().LocalScale(), Vec3(1));
    EXPECT_NE(crop->GetTransform().LocalRotation(), before);
}

// ---------------------------------------------------------------- carried and path-riding crops

TEST_F(HarvestItems, CarriedCropJumpsOntoItsHolderAndIgnoresOtherMotions) {
    SceneObject& prototype = scene.CreateObject("CollectedHarvest", false);
    prototype.AddComponent<CollectedHarvest>();
    CollectedHarvest& crop =
        pools->Get<CollectedHarvest>(PoolTemplate(prototype), Vec3(0), kIdentityRotation);
    SceneObject& barn = scene.CreateObject("Barn");
    barn.GetTransform().SetPosition(Vec3(4, 0, 0));
    std::vector<ICollectable*> arrived;
    auto note = [&](ICollectable& c) { arrived.push_back(&c); };

    for (SequenceType other : {SequenceType::LocalMove, SequenceType::LocalJump, SequenceType::GlobalMove,
                               SequenceType::DontMove}) {
        // The same crop serves for each ignored motion. The list of arrivals is checked after the
        // jump, where a single entry shows that none of these calls reported back.
        crop.Collect(&barn.GetTransform(), Vec3(4, 1, 0), other, note);
        Frames(2);
        EXPECT_EQ(crop.GetTransform().Position(), Vec3(0));
    }
    // The crop catalogue's jumps take their time from its movement settings (zero here: one step).
    crop.Collect(&barn.GetTransform(), Vec3(4, 1, 0), SequenceType::GlobalJump, note);
    Frames(2);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], static_cast<ICollectable*>(&crop));
    // Called through the interface, as a holder that knows the crop only as an ICollectable would
    // do it.
    static_cast<ICollectable&>(crop).Free();
    EXPECT_TRUE(crop.IsFree()) << "a collectable's Free is its pool's release";
}

TEST_F(HarvestItems, PathRidingCropRidesToTheEndAndSlidesIntoNewHands) {
    SceneObject& prototype = scene.CreateObject("RecycledHarvest", false);
    // The type is set on the prototype before the pool copies it, and the copy has to carry it
    // over.
    prototype.AddComponent<RecycledHarvest>().SetHarvestType(HarvestType::Tomato);
    RecycledHarvest& crop = pools->Get<RecycledHarvest>(PoolTemplate(prototype), Vec3(0), kIdentityRotation);
    EXPECT_EQ(crop.Type(), HarvestType::Tomato);
    bool atEnd = false;
    // The route has two legs of 2 units each, from the origin along x and then along z.
    crop.PathMovable().Move({Vec3(2, 0, 0), Vec3(2, 0, 2)}, PathMovementSettings{4, 10},
                            [&] { atEnd = true; });
    Run(2.0f);
    EXPECT_TRUE(atEnd);
    EXPECT_NEAR(glm::length(crop.GetTransform().Position() - Vec3(2, 0, 2)), 0.0f, 1e-4f);

    SceneObject& client = scene.CreateObject("Client");
    client.GetTransform().SetPosition(Vec3(10, 0, 0));
    bool inHands = false;
    crop.Collectable().Collect(&client.GetTransform(), Vec3(0, 1, 0), SequenceType::LocalMove,
                               [&](ICollectable&) { inHands = true; });
    // The crop changes parent within the call, before a frame has run. From then on it moves in
    // the client's local space, so it ends at the offset (0, 1, 0) from the client and not at that
    // point in the world.
    EXPECT_EQ(crop.Object().Parent(), &client);
    Frames(2);
    EXPECT_TRUE(inHands);
    EXPECT_EQ(crop.GetTransform().LocalPosition(), Vec3(0, 1, 0));
}

} // namespace
