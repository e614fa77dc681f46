/*
 * Checks how a machine's attachments are chosen, mounted and put to work, first on the bare
 * controller and then on a player in a small world. The current field in globalData and that
 * field's stage decide which attachment is wanted; after a delay the controller swaps the scene
 * objects, and the mounted one's collider box then works the tiles it enters. The fixtures build
 * on PlayerWorld, which supplies the farm, player, user, haptics and input. Time passes through
 * Frames and Seconds, so an assertion straight after a call, with neither between, demands an
 * immediate effect.
 */
#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/fields/IFieldState.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/AttachmentController.h"
#include "game/machines/HarvestingAttachment.h"
#include "game/machines/IrrigatingAttachment.h"
#include "game/machines/PlantingAttachment.h"
#include "game/profile/IUser.h"
#include "tests/support/LogCapture.h"

#include <deque>
#include <string>
#include <vector>

namespace player_test {
namespace {

// ---------------------------------------------------------------- the controller

class AttachmentStates : public PlayerWorld {
protected:
    // Each call makes its own child under the farm, so entries of one type still have separate
    // objects. The returned data only points at the child, which stays in the farm's tree.
    MachineAttachmentData Data(MachineAttachmentType type, const std::string& name) {
        SceneObject& object = farm->CreateChild(name);
        return {type, 0.5f, &object};
    }
    ::furrow::CharacterController bodies;
};

TEST_F(AttachmentStates, InitShowsOnlyPlantingAndChangeSwapsObjects) {
    AttachmentController controller(bodies);
    // Planting is deliberately not first in the list: Init has to pick the starting attachment by
    // type, not by position.
    std::vector<MachineAttachmentData> datas = {Data(MachineAttachmentType::Harvesting, "H"),
                                                Data(MachineAttachmentType::Planting, "P"),
                                                Data(MachineAttachmentType::Irrigating, "I")};
    controller.Init(datas);
    EXPECT_EQ(controller.CurrentState().Value()->AttachmentType(), MachineAttachmentType::Planting);
    EXPECT_TRUE(datas[1].Attachment->ActiveSelf());
    EXPECT_FALSE(datas[0].Attachment->ActiveSelf());
    EXPECT_FALSE(datas[2].Attachment->ActiveSelf());

    int changes = 0;
    Subscription watch = controller.CurrentState().Subscribe([&](IAttachmentState* const&) { ++changes; });
    controller.ChangeState(MachineAttachmentType::Harvesting);
    controller.ChangeState(MachineAttachmentType::Harvesting);
    EXPECT_TRUE(datas[0].Attachment->ActiveSelf());
    EXPECT_FALSE(datas[1].Attachment->ActiveSelf());
    EXPECT_EQ(changes, 2) << "the first delivery, then one change: the second call changes nothing";
}

// Three ways a list can fail: a type given twice, no planting entry at all, and a later request
// for a type that was not listed. Each case has its own controller, so nothing from a rejected
// list reaches the next one.
TEST_F(AttachmentStates, BrokenAttachmentListsAreRejected) {
    {
        AttachmentController controller(bodies);
        EXPECT_THROW(controller.Init({Data(MachineAttachmentType::Planting, "A"),
                                      Data(MachineAttachmentType::Planting, "B")}),
                     std::invalid_argument);
    }
    {
        AttachmentController controller(bodies);
        EXPECT_THROW(controller.Init({Data(MachineAttachmentType::Harvesting, "C")}), NotFoundError)
            << "a machine starts with its planting attachment";
    }
    AttachmentController controller(bodies);
    // One planting entry is enough for Init; the gap shows only when the irrigating type is asked
    // for.
    controller.Init({Data(MachineAttachmentType::Planting, "D")});
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // name the type that was asked for. FAIL is reached only if ChangeState returns normally.
    try {
        controller.ChangeState(MachineAttachmentType::Irrigating);
        FAIL();
    } catch (const NotFoundError& error) {
        EXPECT_STREQ(error.what(), "Not found MachineAttachmentType - Irrigating");
    }
}

// ---------------------------------------------------------------- the player's choice and its delay

class PlayerAttachments : public PlayerWorld {
protected:
    void SetUp() override {
        field = &AddField("Field", 2, 1, {20, 0, 0});
        SpawnPlayer();
        // The subscription delivers the current state at once, so `mounted` already holds Planting
        // before a test body runs, and the expected histories below begin with it.
        Subscription watch = player->AttachmentController().CurrentState().Subscribe(
            [this](IAttachmentState* const& state) { mounted.push_back(state->AttachmentType()); });
        // Moved into a member so that the subscription outlives SetUp and records throughout the
        // test.
        watching = std::move(watch);
    }
    MachineAttachmentType Mounted() const {
        return player->AttachmentController().CurrentState().Value()->AttachmentType();
    }
    // Reads the field's current state afresh on each call, so two calls advance it two stages:
    // Planting to Irrigating, then Irrigating to Harvesting.
    void CompleteStage() { field->CurrentState().Value()->Complete(); }
    // Counts only the light impact preset among the recorded haptic calls; other haptics do not
    // affect the result.
    int LightTaps() const {
        int n = 0;
        for (const std::string& call : haptics.calls)
            n += call == "Preset LightImpact";
        return n;
    }

    PlantingField* field = nullptr;
    // The whole history in order, which also catches an attachment mounted briefly and replaced,
    // something Mounted() would miss.
    std::vector<MachineAttachmentType> mounted;
    Subscription watching;
};

TEST_F(PlayerAttachments, AFieldThatNeedsTheMountedAttachmentChangesNothing) {
    globalData.SetPlantingField(WeakRef(field));
    // Time for a delayed mount to show itself; the new field is still at its planting stage, so
    // none may come.
    Seconds(1);
    EXPECT_EQ(mounted, std::vector<MachineAttachmentType>{MachineAttachmentType::Planting});
    EXPECT_EQ(LightTaps(), 0);
}

TEST_F(PlayerAttachments, StageChangeMountsAfterTheAttachmentsDelayWithOneTap) {
    // Driving matters for the hierarchy check below: the sprayer can be active in the hierarchy
    // only while its parent tractor is shown.
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    globalData.SetPlantingField(WeakRef(field));
    CompleteStage();
    // Brackets the delay: 0.1 s short of it nothing has changed, and the next 0.15 s ends 0.05 s
    // past it, when both the mount and its single tap must have happened.
    Seconds(kIrrigatingDelay - 0.1f);
    EXPECT_EQ(Mounted(), MachineAttachmentType::Planting) << "still waiting for the irrigating delay";
    EXPECT_EQ(LightTaps(), 0);
    Seconds(0.15f);
    EXPECT_EQ(Mounted(), MachineAttachmentType::Irrigating);
    EXPECT_TRUE(Find("Model/Tractor/Irrigating").ActiveInHierarchy());
    EXPECT_FALSE(Find("Model/Tractor/Planting").ActiveSelf());
    EXPECT_EQ(LightTaps(), 1);
}

TEST_F(PlayerAttachments, LeavingWithinTheDelayKeepsTheOldAttachmentAndWalks) {
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    globalData.SetPlantingField(WeakRef(field));
    CompleteStage();
    Seconds(kIrrigatingDelay / 2);
    // Clearing the field has two effects: the body turns to Person at once, with no frame in
    // between, and the pending mount is cancelled.
    globalData.SetPlantingField(nullptr);
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person);
    // Two more whole delays, 2.5 in total since the stage changed, so a mount that was merely
    // postponed would be seen.
    Seconds(kIrrigatingDelay * 2);
    EXPECT_EQ(Mounted(), MachineAttachmentType::Planting);
    EXPECT_EQ(LightTaps(), 0);
}

TEST_F(PlayerAttachments, TwoStageChangesWithinTheDelayMountOnlyTheLast) {
    globalData.SetPlantingField(WeakRef(field));
    CompleteStage();
    // A third of the way into the irrigating delay, so that change is still pending when the
    // second one replaces it.
    Seconds(kIrrigatingDelay / 3);
    CompleteStage(); // Irrigating → Harvesting before the sprayer was mounted
    Seconds(kHarvestingDelay + 0.05f);
    EXPECT_EQ(mounted, (std::vector<MachineAttachmentType>{MachineAttachmentType::Planting,
                                                           MachineAttachmentType::Harvesting}));
    // Keeps running to catch a dropped change that arrives late, which would add a third entry and
    // a second tap.
    Seconds(1);
    EXPECT_EQ(mounted.size(), 2u) << "the irrigating change was dropped";
    EXPECT_EQ(LightTaps(), 1);
}

// The body is never switched to Machine here: the choice of attachment depends on the field alone,
// while its visibility depends on the tractor.
TEST_F(PlayerAttachments, TheToolIsChosenOnFootToo) {
    globalData.SetPlantingField(WeakRef(field));
    CompleteStage();
    Seconds(kIrrigatingDelay + 0.05f);
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person);
    EXPECT_EQ(Mounted(), MachineAttachmentType::Irrigating);
    EXPECT_FALSE(Find("Model/Tractor/Irrigating").ActiveInHierarchy()) << "hidden with the tractor";
}

TEST_F(PlayerAttachments, DrivingOntoAndOffAFieldSetsTheCurrentFieldAndWalksOff) {
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    Hold({1, 0});
    // The field is entered by driving along x, not set by hand. The limit of 400 frames makes a
    // player who never arrives fail the check below instead of hanging the test.
    for (int i = 0; i < 400 && globalData.PlantingField().Value().Get() != field; ++i)
        Frames(1);
    EXPECT_EQ(globalData.PlantingField().Value().Get(), field);
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Machine);
    // The stick is still held, so the player carries on across the field and out of it.
    for (int i = 0; i < 400 && globalData.PlantingField().Value().Get(); ++i)
        Frames(1);
    EXPECT_EQ(globalData.PlantingField().Value().Get(), nullptr);
    // The field was placed at x 20 and is two tiles long, so a position beyond 21.5 shows that it
    // was crossed, not left again on the near side.
    EXPECT_GT(player->GetTransform().Position().x, 21.5f) << "left over the far side";
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person)
        << "leaving a field turns the player back into the farmer";
}

// ---------------------------------------------------------------- tile work

class TileWork : public PlayerWorld {
protected:
    // The planting attachment sits 2 units behind the player; parks it over the field's first tile.
    void ParkOverFirstTile() {
        // Needs `field` to be set already. Spawning 2 units ahead of the tile cancels the
        // attachment's offset and puts the box right over it.
        SpawnPlayer({field->SowingTiles[0]->GetTransform().Position() + Vec3(0, 0, 2)});
        player->CharacterController().ChangeState(CharacterControllerType::Machine);
    }
    // Returns an index into `counts`. Subscribing adds nothing by itself, so the count covers only
    // interactions after this call; subscribe before parking, or the first touch is missed.
    int InteractionsOf(SowingTile& tile) {
        counts.push_back(0);
        int* count = &counts.back();
        subscriptions.push_back(tile.Interacted().Subscribe([count] { ++*count; }));
        return static_cast<int>(counts.size()) - 1;
    }
    PlantingField* field = nullptr;
    // A deque because the callbacks keep pointers to its elements: push_back on a deque leaves
    // existing elements where they are, while a growing vector would move them.
    std::deque<int> counts;
    // Declared after `counts`, so it is destroyed first, while the integers its callbacks point to
    // still exist.
    std::vector<Subscription> subscriptions;
};

TEST_F(TileWork, TheMountedAttachmentWorksATileOnceWhileItStaysInTheBox) {
    field = &AddField("Field", 5, 1, {0, 0, 10});
    const int first = InteractionsOf(*field->SowingTiles[0]);
    const int third = InteractionsOf(*field->SowingTiles[2]);
    ParkOverFirstTile(); // the 2-unit box covers the first tile and half the second
    Frames(5);
    EXPECT_EQ(counts[first], 1) << "a tile entering the box is asked once, and not again while inside";
    EXPECT_EQ(field->SowingTiles[0]->SowingStateType(), SowingStateType::Irrigating);
    // Half covered is enough: a tile is worked as soon as the box overlaps it. That makes two of
    // the five tiles done and leaves three at Planting.
    EXPECT_EQ(field->SowingTiles[1]->SowingStateType(), SowingStateType::Irrigating);
    EXPECT_EQ(counts[third], 0);
    EXPECT_EQ(CountIn(*field, SowingStateType::Planting), 3) << "the rest of the row was never under it";
}

TEST_F(TileWork, WrongAttachmentChangesNothingAndTheRightOneWorksTheTileWhenMounted) {
    field = &AddField("Field", 5, 1, {0, 0, 10});
    field->CurrentState().Value()->Complete(); // every tile is finished by the field
    ASSERT_EQ(field->CurrentState().Value()->Type(), SowingStateType::Irrigating);
    SowingTile& tile = *field->SowingTiles[0];
    // Subscribed after the field finished its stage, so the count holds only touches by the
    // player's attachments. A touch is counted even when the attachment cannot work the tile.
    const int first = InteractionsOf(tile);
    ParkOverFirstTile();
    Frames(3);
    EXPECT_EQ(counts[first], 1) << "touched by the seeder";
    EXPECT_EQ(tile.SowingStateType(), SowingStateType::Irrigating) << "the seeder cannot water";
    Seconds(kIrrigatingDelay + 0.1f); // the player stands on the field: the sprayer is mounted
    EXPECT_EQ(player->AttachmentController().CurrentState().Value()->AttachmentType(),
              MachineAttachmentType::Irrigating);
    EXPECT_EQ(counts[first], 2) << "the sprayer's box appeared around the tile: that is an entry";
    EXPECT_EQ(tile.SowingStateType(), SowingStateType::Harvesting);
    EXPECT_EQ(globalData.PlantingField().Value().Get(), field)
        << "the seeder's box leaving the field's box is not the player leaving it";
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Machine);
}

// ---------------------------------------------------------------- size, effects

TEST_F(PlayerWorld, SizeUpgradeWidensTheMountedAttachmentAtOnce) {
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    Frames(1);
    BoxCollider& box = *Find("Model/Tractor/Planting").GetComponent<BoxCollider>();
    EXPECT_FLOAT_EQ(box.Size().x, 2);
    EXPECT_FALSE(Find("Model/Tractor/Planting/Size1").ActiveSelf());
    // No frame runs between the upgrade and the checks: the mounted attachment has to react to the
    // upgrade itself, resizing the same collider.
    user.Upgrade(AttachmentUpgradeType::PlantingSize);
    EXPECT_FLOAT_EQ(box.Size().x, 4);
    EXPECT_FLOAT_EQ(box.Size().y, 1) << "the other dimensions stay as authored";
    EXPECT_FLOAT_EQ(box.Center().x, 0.5f);
    EXPECT_TRUE(Find("Model/Tractor/Planting/Size0").ActiveSelf()) << "the groups add up";
    EXPECT_TRUE(Find("Model/Tractor/Planting/Size1").ActiveSelf());
}

TEST_F(PlayerWorld, HarvesterBordersMoveOutWithItsWidth) {
    // Upgraded before the player exists, so the width must come from the stored level and not from
    // a change notice. Each border sits at half the width: 4 / 2 gives x at -2 and 2.
    user.Upgrade(AttachmentUpgradeType::HarvestingSize);
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    player->AttachmentController().ChangeState(MachineAttachmentType::Harvesting);
    EXPECT_EQ(Find("Model/Tractor/Harvesting/Left").GetTransform().LocalPosition(), Vec3(-2, 0, 0.5f));
    EXPECT_EQ(Find("Model/Tractor/Harvesting/Right").GetTransform().LocalPosition(), Vec3(2, 0, 0.5f));
    EXPECT_FLOAT_EQ(Find("Model/Tractor/Harvesting").GetComponent<BoxCollider>()->Size().x, 4);
}

TEST_F(PlayerWorld, ASizeLevelPastTheAuthoredStepsIsAContentError) {
    SpawnPlayer();
    // The level becomes 1 while the only authored step is index 0. The sprayer is not mounted, so
    // the test asks it to refresh directly.
    user.Upgrade(AttachmentUpgradeType::IrrigatingSize); // the sprayer has one step only
    auto& sprayer = *Find("Model/Tractor/Irrigating").GetComponent<IrrigatingAttachment>();
    EXPECT_THROW(sprayer.RefreshUpgrades(), std::out_of_range);
}

TEST_F(PlayerWorld, EffectsRunOnlyWhileTheStickMovesOnAField) {
    PlantingField& field = AddField("Field", 1, 1, {30, 0, 30});
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    auto& seeder = *Find("Model/Tractor/Planting").GetComponent<PlantingAttachment>();
    ParticleSystem& dust = *Find("Model/Tractor/Planting/Dust").GetComponent<ParticleSystem>();
    Hold({0, 1});
    Frames(2);
    EXPECT_FALSE(seeder.IsParticleActive()) << "moving, but on no field";
    // The stick is already held, so setting the field completes the pair of conditions and the
    // effects start without waiting for a frame.
    globalData.SetPlantingField(WeakRef(&field));
    EXPECT_TRUE(seeder.IsParticleActive());
    EXPECT_TRUE(dust.IsPlaying()) << "inactive particle objects are reached too";
    Release();
    Frames(2);
    EXPECT_FALSE(seeder.IsParticleActive()) << "the stick at rest stops them";
    EXPECT_FALSE(dust.IsPlaying());
    Hold({0, 1});
    Frames(2);
    EXPECT_TRUE(dust.IsPlaying());
    globalData.SetPlantingField(nullptr);
    EXPECT_FALSE(Find("Model/Tractor/Planting").ActiveInHierarchy()) << "off the field the farmer walks";
}

TEST_F(PlayerWorld, StaffToolsRunAtFullAndIgnoreThePlayersUpgrades) {
    // Two size steps are authored, 2 and 4 wide, so a seeder that wrongly took the user's level 1
    // would be 4 wide with Size1 shown.
    WriteTemplate("StaffSeeder", R"({
      "components": {
        "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
        "RigidBody": {"isKinematic": true},
        "PlantingAttachment": {"_isPlayer": false, "_boxCollider": ".", "_sizeUpgradeConfig": [
          {"_sizeGroups": ["Size0"], "XColliderSize": 2}, {"_sizeGroups": ["Size1"], "XColliderSize": 4}]}},
      "children": [{"name": "Size0"}, {"name": "Size1"}, {"name": "Dust", "components": {"ParticleSystem": {}}}]
    })");
    user.Upgrade(AttachmentUpgradeType::PlantingSize);
    SceneObject& seeder = content->Instantiate(scenes, "StaffSeeder", farm);
    EXPECT_FLOAT_EQ(seeder.GetComponent<BoxCollider>()->Size().x, 2) << "staff machines stay at level 0";
    EXPECT_FALSE(seeder.Find("Size1")->ActiveSelf());
    EXPECT_TRUE(seeder.Find("Dust")->GetComponent<ParticleSystem>()->IsPlaying()) << "no stick, no field";
    Hold({0, 1});
    Frames(2);
    // Letting go is the step that stops the player's own seeder, so this is where a staff seeder
    // listening to the stick would fall silent.
    Release();
    Frames(2);
    EXPECT_TRUE(seeder.Find("Dust")->GetComponent<ParticleSystem>()->IsPlaying())
        << "the player's stick does not reach a staff seeder";
}

TEST_F(PlayerWorld, AStaffSprayerFollowsThePlayersStickAndField) {
    WriteTemplate("StaffSprayer", R"({
      "components": {"IrrigatingAttachment": {"_isPlayer": false, "_sizeUpgradeConfig": [{"XColliderSize": 2}]}},
      "children": [{"name": "Water", "components": {"ParticleSystem": {}}}]
    })");
    PlantingField& field = AddField("Field", 1, 1, {30, 0, 30});
    SceneObject& sprayer = content->Instantiate(scenes, "StaffSprayer", farm);
    ParticleSystem& water = *sprayer.Find("Water")->GetComponent<ParticleSystem>();
    // Unlike the staff seeder, this one is silent when created: it waits for both a current field
    // and a moving stick, even with _isPlayer false.
    EXPECT_FALSE(water.IsPlaying());
    globalData.SetPlantingField(WeakRef(&field));
    Hold({0, 1});
    Frames(2);
    EXPECT_TRUE(water.IsPlaying());
    Release();
    Frames(2);
    EXPECT_FALSE(water.IsPlaying());
}

} // namespace
} // namespace player_test
