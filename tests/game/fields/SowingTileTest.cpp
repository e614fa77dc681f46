/*
 * Drives sowing tiles on a small field through the Planting, Irrigating and Harvesting cycle and
 * checks what each change causes: the next stage, the ground fade, the crop and fruit tweens, the
 * harvest units handed out and the phone ticks. The fixture keeps one farm and a pointer to the
 * field under test, and touches go either to one tile or to the field through Farm::Touch.
 * Settings and stored stages are put in place before the field is prepared, so it starts from
 * them. Fades and growth are then advanced by running frames, and checks made with no frame in
 * between cover what must happen inside the call itself.
 */
#include "tests/game/fields/FieldTestSupport.h"

#include <gtest/gtest.h>

using namespace fields_test;

namespace {

// One prepared field on a bought plot, its tiles listening to their stage.
struct TileFarm : ::testing::Test {
    Farm farm;
    // Null until Field() runs or a test assigns it; Tile() and Cycle() dereference it without a
    // check.
    PlantingField* field = nullptr;

    PlantingField& Field(int tiles) {
        field = &farm.AddField("Field", tiles);
        // A test that starts in a later stage has already prepared plot 0 and stored the stage;
        // that stage survives this second call.
        farm.PreparePlots({0});
        field->Object().SetActive(true);
        field->Prepare(0);
        farm.Frames(1); // tiles subscribe to their stage one frame after they are enabled
        return *field;
    }
    // An index past the last tile throws from at() rather than reading outside the vector.
    SowingTile& Tile(int i = 0) { return *field->SowingTiles.at(i); }
    // Advances the field by one stage, not a whole cycle: Planting, Irrigating and Harvesting
    // touches in that order bring it back to Planting.
    void Cycle(MachineAttachmentType type) { Farm::Touch(*field, type); }
};

// Each channel is compared with a small tolerance, because a fade adds up float steps and seldom
// lands on the exact value.
void ExpectColor(Rgba actual, Rgba expected, const char* when) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << when;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << when;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << when;
    EXPECT_NEAR(actual.a, expected.a, 1e-4) << when;
}

} // namespace

// ---------------------------------------------------------------- machine

TEST_F(TileFarm, OnlyTheAttachmentTheStageAsksForFinishesItAndEveryTouchIsAnnounced) {
    Field(4);
    SowingTile& tile = Tile();
    int announced = 0;
    engine::Subscription listening = tile.Interacted().Subscribe([&] { ++announced; });
    struct Step {
        MachineAttachmentType attachment;
        SowingStateType after;
    };
    // Starting in Planting, touches 1, 2 and 4 carry the wrong attachment and leave the stage as
    // it was; touches 3, 5 and 6 carry the right one and move it on.
    const Step steps[] = {
        {MachineAttachmentType::Irrigating, SowingStateType::Planting},
        {MachineAttachmentType::Harvesting, SowingStateType::Planting},
        {MachineAttachmentType::Planting, SowingStateType::Irrigating},
        {MachineAttachmentType::Planting, SowingStateType::Irrigating},
        {MachineAttachmentType::Irrigating, SowingStateType::Harvesting},
        {MachineAttachmentType::Harvesting, SowingStateType::Planting},
    };
    int touches = 0;
    for (const Step& step : steps) {
        tile.Interact(step.attachment);
        ++touches;
        EXPECT_EQ(tile.SowingStateType(), step.after) << "touch " << touches;
        EXPECT_EQ(announced, touches) << "raised whether or not the tile changed";
    }
}

TEST_F(TileFarm, AWrongAttachmentChangesNoTileButRecountsTheStageProgress) {
    Field(4);
    // A whole cycle: each stage ends with its progress at 1 and keeps it until recounted.
    Cycle(MachineAttachmentType::Planting);
    Cycle(MachineAttachmentType::Irrigating);
    Cycle(MachineAttachmentType::Harvesting);
    // The state reached after the cycle is kept by pointer, so the later comparison shows that the
    // wrong touch left the same state current.
    IFieldState* planting = field->CurrentState().Value();
    ASSERT_EQ(planting->Type(), SowingStateType::Planting);
    EXPECT_GE(planting->Progress().Value(), 1.0f) << "the progress held from the last cycle";

    // Lets the ground settle before its colour is sampled; a fade still running would change the
    // colour without any touch.
    farm.Frames(30);
    const Rgba colour = Tile().MeshRenderer()->Color();
    // Harvesting is wrong in Planting, yet it makes the field count again: none of the four tiles
    // is planted, so progress drops from the held 1 to 0.
    Tile(1).Interact(MachineAttachmentType::Harvesting);
    EXPECT_EQ(Farm::CountIn(field->SowingTiles, SowingStateType::Planting), 4) << "no tile changed";
    EXPECT_EQ(field->CurrentState().Value(), planting);
    EXPECT_EQ(planting->Progress().Value(), 0.0f) << "the touch recounted the field";
    farm.Frames(30);
    ExpectColor(Tile().MeshRenderer()->Color(), colour, "the ground is left alone");
}

// ---------------------------------------------------------------- colour

TEST_F(TileFarm, AFadeStartsFromTheColourReachedWhenTheStageChangesMidway) {
    // Fades last one second here, so each 0.1 second frame covers a tenth of the way. Planting is
    // red, irrigating green and harvesting blue.
    farm.tileSettings = TestTileSettings(1.0f);
    Field(1);
    MeshRenderer& ground = *Tile().MeshRenderer();
    farm.Frames(12, 0.1f);
    ExpectColor(ground.Color(), {1, 0, 0, 1}, "faded into the planting colour");

    Tile().Interact(MachineAttachmentType::Planting);
    farm.Frames(5, 0.1f);
    ExpectColor(ground.Color(), {0.5f, 0.5f, 0, 1}, "halfway to the irrigating colour");

    Tile().Interact(MachineAttachmentType::Irrigating);
    // Half a second from (0.5, 0.5, 0) towards blue gives (0.25, 0.25, 0.5). A fade that began at
    // pure green would give (0, 0.5, 0.5) instead.
    farm.Frames(5, 0.1f);
    ExpectColor(ground.Color(), {0.25f, 0.25f, 0.5f, 1},
                "halfway from where it was to the harvesting colour");
    // Brings the second fade to 1.1 seconds, past its end. The first had half a second left when
    // it was interrupted, so green would show here if it were still writing.
    farm.Frames(6, 0.1f);
    ExpectColor(ground.Color(), {0, 0, 1, 1}, "the first fade stopped; the second arrived");
}

TEST_F(TileFarm, AFadeWithoutDurationShowsTheStageColourAtOnce) {
    farm.tileSettings = TestTileSettings(0.0f);
    Field(1);
    ExpectColor(Tile().MeshRenderer()->Color(), {1, 0, 0, 1}, "planting, on entering");
    // No frame runs between this touch and the check, so the colour has to be set inside the call.
    Tile().Interact(MachineAttachmentType::Planting);
    ExpectColor(Tile().MeshRenderer()->Color(), {0, 1, 0, 1}, "irrigating, in the same call");
}

TEST_F(TileFarm, RefreshIntoTheSameStageRestartsTheFadeButNotifiesNoObserver) {
    farm.tileSettings = TestTileSettings(1.0f);
    Field(2);
    farm.Frames(12, 0.1f);
    int deliveries = 0;
    // Subscribing delivers the current state at once, so the count is already 1 before the
    // refresh.
    engine::Subscription watching =
        Tile().StateMachine()->CurrentState().Subscribe([&](ISowingTileState*) { ++deliveries; });
    // Black makes a restarted fade visible: halfway to red is (0.5, 0, 0), whereas a ground left
    // at rest would stay black.
    Tile().MeshRenderer()->SetColor({0, 0, 0, 1});
    Tile().Refresh();
    EXPECT_EQ(deliveries, 1) << "only the delivery at subscription";
    farm.Frames(5, 0.1f);
    ExpectColor(Tile().MeshRenderer()->Color(), {0.5f, 0, 0, 1}, "the planting fade ran again");
}

// ---------------------------------------------------------------- crop

TEST_F(TileFarm, TheCropSproutsRipensPopsItsFruitSwaysAndShrinksFromSequencesBuiltOnce) {
    Field(1);
    SowingTile& tile = Tile();
    Transform& crop = *tile.HarvestTransform();
    const float ripe = tile.RipeScale();
    EXPECT_GE(ripe, 0.9f);
    EXPECT_LE(ripe, 1.1f);
    EXPECT_EQ(crop.LocalScale(), Vec3(0)) << "nothing grows on a tile that starts in Planting";
    // Baseline taken before the first touch. Each cycle must come back to this count, so a
    // sequence created anew and kept would show up as a surplus.
    const size_t tweensHeld = farm.tweens.ActiveCount();

    // The second pass is the one that proves the sequences can be replayed from their end state.
    for (int cycle = 0; cycle < 2; ++cycle) {
        tile.Interact(MachineAttachmentType::Planting);
        farm.Frames(40);
        EXPECT_NEAR(crop.LocalScale().x, 0.5f, 1e-4) << "sprouted, cycle " << cycle;

        tile.Interact(MachineAttachmentType::Irrigating);
        farm.Frames(60);
        EXPECT_NEAR(crop.LocalScale().x, ripe, 1e-4) << "ripe at the scale drawn once, cycle " << cycle;
        for (Transform* fruit : tile.FruitItems())
            EXPECT_NEAR(fruit->LocalScale().x, 1.0f, 1e-4) << "fruit popped, cycle " << cycle;
        const Quat before = crop.LocalRotation();
        farm.Frames(20);
        // The dot product of two equal unit quaternions is 1, and a turn by a small angle a lowers
        // it by about a*a/8, so the threshold asks for roughly 0.0009 radians of sway.
        EXPECT_GT(std::abs(glm::dot(before, crop.LocalRotation()) - 1.0f), 1e-7f)
            << "swaying, cycle " << cycle;

        tile.Interact(MachineAttachmentType::Harvesting);
        for (Transform* fruit : tile.FruitItems())
            EXPECT_EQ(fruit->LocalScale(), Vec3(0)) << "fruit gone at once, cycle " << cycle;
        farm.Frames(30);
        EXPECT_NEAR(crop.LocalScale().x, 0.0f, 1e-4) << "shrunk, cycle " << cycle;
        // Sampled once the shrink is over; ten more frames must leave it exactly equal, with no
        // tolerance, since nothing may still write the rotation.
        const Quat still = crop.LocalRotation();
        farm.Frames(10);
        EXPECT_EQ(still, crop.LocalRotation()) << "the sway stops with the harvest, cycle " << cycle;
        EXPECT_EQ(farm.tweens.ActiveCount(), tweensHeld) << "replayed, never rebuilt, cycle " << cycle;
    }
}

TEST_F(TileFarm, ATileLoadedInIrrigatingSproutsRightAfterTheSceneStarts) {
    farm.PreparePlots({0});
    // Has to come after the plot exists and before Field() prepares the field, which takes its
    // starting stage from here.
    farm.LevelData().SetPlantingState(0, SowingStateType::Irrigating);
    Field(3);
    EXPECT_EQ(Farm::CountIn(field->SowingTiles, SowingStateType::Irrigating), 3);
    farm.Frames(40);
    for (SowingTile* tile : field->SowingTiles)
        EXPECT_NEAR(tile->HarvestTransform()->LocalScale().x, 0.5f, 1e-4);
}

// ---------------------------------------------------------------- hand-out

TEST_F(TileFarm, TheFirstPlantingDeliveryHandsOutNothingAndEveryHarvestHandsOutItsDraws) {
    // Equal bounds fix the draw at three units per tile, so totals can be stated exactly: four
    // tiles give 12.
    farm.harvestSettings = TestHarvestSettings(3, 3);
    PlantingField& f = farm.AddField("Field", 4);
    // Field() is not used because the worker must already be there when the field is prepared;
    // otherwise a hand-out on the first delivery would go unnoticed.
    StaffDouble& staff = farm.AddStaff(f);
    field = &f;
    farm.PreparePlots({0});
    f.Object().SetActive(true);
    f.Prepare(0);
    farm.Frames(2);
    EXPECT_EQ(staff.store.collected, 0) << "loading in Planting is not a harvest";

    Cycle(MachineAttachmentType::Planting);
    Cycle(MachineAttachmentType::Irrigating);
    EXPECT_EQ(staff.store.collected, 0);
    Cycle(MachineAttachmentType::Harvesting);
    EXPECT_EQ(staff.store.collected, 12) << "three units from each of four tiles";
    EXPECT_EQ(staff.store.types, std::vector<HarvestType>(12, HarvestType::Wheat));
}

TEST_F(TileFarm, AStaffStoreTakesWhatFitsAndLosesTheRest) {
    farm.harvestSettings = TestHarvestSettings(3, 3);
    PlantingField& f = farm.AddField("Field", 4);
    StaffDouble& staff = farm.AddStaff(f);
    staff.store.capacity = 10;
    field = &f;
    farm.PreparePlots({0});
    farm.LevelData().SetPlantingState(0, SowingStateType::Harvesting);
    f.Object().SetActive(true);
    f.Prepare(0);
    farm.Frames(2);
    // Three tiles by the machine; the fourth is a straggler the field finishes, and it hands out too.
    Farm::Touch(f, MachineAttachmentType::Harvesting, 3);
    // Three tiles of three units fit within the capacity of 10.
    EXPECT_EQ(staff.store.collected, 9);
    // Three more units are offered with room for one, so 9 becomes 10 while the number asked
    // reaches 12.
    f.SowingTiles[3]->Interact(MachineAttachmentType::Harvesting);
    EXPECT_EQ(staff.store.collected, 10);
    EXPECT_EQ(staff.store.asked, 12) << "every unit is offered";
}

TEST_F(TileFarm, AHarvestWithNoFarmerHandsOutNothing) {
    farm.harvestSettings = TestHarvestSettings(3, 3);
    farm.PreparePlots({0});
    farm.LevelData().SetPlantingState(0, SowingStateType::Harvesting);
    Field(2);
    // This worker belongs to another field, so a hand-out that picked any available farmer would
    // be caught.
    StaffDouble& bystander = farm.AddStaff(*farm.AddField("Other", 1).ParentField());
    Cycle(MachineAttachmentType::Harvesting);
    EXPECT_EQ(Farm::CountIn(field->SowingTiles, SowingStateType::Planting), 2);
    EXPECT_EQ(bystander.store.collected, 0);
}

// ---------------------------------------------------------------- the player's machine

namespace {

// Counts calls whose recorded text matches exactly, so other haptics played meanwhile do not
// matter. Each comparison adds 0 or 1.
int TileTicks(const profile_test::FakeHaptics& haptics) {
    int ticks = 0;
    for (const std::string& call : haptics.calls)
        ticks += call == "Constant 0.010000 0.000000 0.023000";
    return ticks;
}

} // namespace

TEST_F(TileFarm, EveryStageChangeTicksThePhoneWhileThePlayerDrivesOnTheField) {
    PlayerController& player = farm.AddPlayer();
    StaffDouble& staff = farm.AddStaff(Field(3));
    profile_test::FakeHaptics& haptics = farm.profile->haptics;
    EXPECT_EQ(field->Farmer(), &staff);

    farm.Drive(player, field);
    EXPECT_EQ(field->Farmer(), &player);
    // Drops whatever was recorded during setup and boarding, leaving only what the touches below
    // cause.
    haptics.calls.clear();
    Tile(0).Interact(MachineAttachmentType::Planting);
    Tile(1).Interact(MachineAttachmentType::Harvesting);
    EXPECT_EQ(TileTicks(haptics), 1) << "one tick per stage change, none for a wrong attachment";
    Tile(2).Refresh();
    EXPECT_EQ(TileTicks(haptics), 1) << "refreshing into the stage the tile has delivers nothing";

    farm.Drive(player, field, false);
    EXPECT_EQ(field->Farmer(), &staff) << "on foot the player is no farmer";
    // A real stage change, but the staff worker is the farmer by now, so the count has to stay at
    // 1.
    Tile(1).Interact(MachineAttachmentType::Planting);
    farm.Drive(player, nullptr);
    EXPECT_EQ(field->Farmer(), &staff) << "driving elsewhere";
    Tile(2).Interact(MachineAttachmentType::Planting);
    EXPECT_EQ(TileTicks(haptics), 1) << "no ticks for a staff worker's field";
}

TEST_F(TileFarm, ThePlayersHarvestIsThrownAsPooledFruitFromTheTilesFruit) {
    farm.harvestSettings = TestHarvestSettings(3, 3);
    PlayerController& player = farm.AddPlayer();
    farm.PreparePlots({0});
    farm.LevelData().SetPlantingState(0, SowingStateType::Harvesting);
    Field(4);
    farm.Drive(player, field);
    const size_t before = farm.FruitOut();
    Tile(0).Interact(MachineAttachmentType::Harvesting);
    EXPECT_EQ(farm.FruitOut(), before + 3) << "three fruit from one tile";
    // Tile 0 is back in Planting and gives nothing more; the other three tiles add nine fruit to
    // its three.
    Cycle(MachineAttachmentType::Harvesting);
    EXPECT_EQ(farm.FruitOut(), before + 12) << "the stragglers' fruit are thrown too";
    // No frame has run since the cut, so every fruit is still in flight and the backpack is empty.
    EXPECT_EQ(player.HarvestBackpack()->GetCount(HarvestType::Wheat), 0)
        << "the units land when their icons do, not at the cut";
}
