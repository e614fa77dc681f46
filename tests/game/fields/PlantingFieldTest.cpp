/*
 * Drives planting fields on a small farm: touching tiles moves a field from planting through
 * irrigating and harvesting back to planting, and each stage it enters is recorded for its plot.
 * Fields and plots may be set up in either order, but both must exist before a field is activated
 * and prepared, and connected fields are prepared before their parent. Touches, stage changes and
 * mid-game purchases take effect inside the call, whereas triggers, bubbles and the joining of an
 * extension that is already bought need a frame.
 */
#include "tests/game/fields/FieldTestSupport.h"

#include "engine/physics/PhysicsListener.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenAnimation.h"
#include "game/fields/FieldSign.h"
#include "game/fields/PlantingBubble.h"
#include "game/ui/SelfTweenController.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fields_test;

namespace {

// Activates the field before preparing it and hands it back so that the call can be chained. The
// plot index decides which stored stage the field starts from and records to.
PlantingField& Prepared(PlantingField& field, int plot) {
    field.Object().SetActive(true);
    field.Prepare(plot);
    return field;
}

// Needs a prepared field, since the current state is dereferenced.
SowingStateType StageOf(const PlantingField& field) {
    return field.CurrentState().Value()->Type();
}

// Reads the level data rather than the field, so a test can compare what is recorded with what the
// field is doing. Empty until a stage has been recorded for the plot.
std::optional<SowingStateType> Stored(Farm& farm, int plot) {
    return farm.LevelData().GetLandPlotConfig(plot).SowingStateType();
}

// Hears the field boxes it enters.
struct FieldProbe : Component, IPhysicsListener {
    // Repeated entries are kept, so a size of one means that a field was entered exactly once.
    std::vector<PlantingField*> entered;
    // Boxes on objects without a PlantingField are passed over, which keeps an extension's own box
    // out of the list.
    void OnTriggerEnter(Collider& other) override {
        if (auto* field = other.Object().GetComponent<PlantingField>())
            entered.push_back(field);
    }
};

} // namespace

// ---------------------------------------------------------------- stages

TEST(PlantingFieldStages, AStageCompletesWhenTheFinishedShareReachesPercentageToComplete) {
    struct Case {
        int tiles;
        int touchesToComplete;
        const char* why;
    };
    // Progress is finished tiles / all tiles / 0.95, and the stage ends once it reaches 1. With 10
    // tiles, nine give 0.9 / 0.95, about 0.947, so the tenth is needed; with 20, nineteen give
    // 0.95 / 0.95 and the last one may be skipped.
    const Case cases[] = {
        {20, 19, "19 / 20 / 0.95 is exactly 1 in single precision"},
        {10, 10, "9 / 10 / 0.95 stays below 1"},
        {1, 1, "one tile completes on its first touch"},
    };
    for (const Case& c : cases) {
        Farm farm;
        farm.PreparePlots({0});
        PlantingField& field = Prepared(farm.AddField("Field", c.tiles), 0);
        farm.Frames(1);
        // Kept because the field moves on to another state object, while the progress of the
        // finished one is still checked below.
        IFieldState* planting = field.CurrentState().Value();
        Farm::Touch(field, MachineAttachmentType::Planting, c.touchesToComplete - 1);
        EXPECT_EQ(StageOf(field), SowingStateType::Planting) << c.why;
        EXPECT_LT(planting->Progress().Value(), 1.0f) << c.why;

        // The tiles before this index have been touched already, so this is the touch that
        // decides. For the one-tile case nothing was touched before it.
        field.SowingTiles[c.touchesToComplete - 1]->Interact(MachineAttachmentType::Planting);
        EXPECT_EQ(StageOf(field), SowingStateType::Irrigating) << c.why;
        // Tiles the field finishes by itself do not raise the old stage's progress: with 20 tiles
        // it stays at 19 / 20 / 0.95 = 1 instead of going on to 1 / 0.95, about 1.053.
        EXPECT_EQ(planting->Progress().Value(), c.touchesToComplete == c.tiles ? 1.0f / 0.95f : 1.0f)
            << c.why;
        EXPECT_EQ(Farm::CountIn(field.SowingTiles, SowingStateType::Irrigating), c.tiles)
            << "the stragglers were finished by the field: " << c.why;
        EXPECT_EQ(Stored(farm, 0), SowingStateType::Irrigating) << c.why;
    }
}

TEST(PlantingFieldStages, TheCycleRunsThroughEveryStageAndEachEntryIsRecorded) {
    Farm farm;
    farm.PreparePlots({0});
    PlantingField& field = Prepared(farm.AddField("Field", 4), 0);
    EXPECT_EQ(Stored(farm, 0), SowingStateType::Planting) << "the first entry records too";
    std::vector<SowingStateType> seen;
    // Subscribing reports the current stage at once, which is why four rounds of touches give five
    // entries in the list. The subscription has to be held in a variable for as long as the
    // changes are to be heard.
    engine::Subscription watching =
        field.CurrentState().Subscribe([&](IFieldState* s) { seen.push_back(s->Type()); });
    const MachineAttachmentType order[] = {MachineAttachmentType::Planting, MachineAttachmentType::Irrigating,
                                           MachineAttachmentType::Harvesting,
                                           MachineAttachmentType::Planting};
    for (MachineAttachmentType attachment : order) {
        // A stage names the work it is waiting for, so the attachment it asks for is the one that
        // will complete it.
        EXPECT_EQ(field.CurrentState().Value()->MachineAttachmentType(), attachment);
        Farm::Touch(field, attachment);
    }
    EXPECT_EQ(seen, (std::vector<SowingStateType>{SowingStateType::Planting, SowingStateType::Irrigating,
                                                  SowingStateType::Harvesting, SowingStateType::Planting,
                                                  SowingStateType::Irrigating}));
    EXPECT_EQ(Stored(farm, 0), SowingStateType::Irrigating);
}

// Stage objects are reused from one cycle to the next, and entering one does not reset its
// progress. The value from the last cycle, 1 / 0.95, stays until a touch recounts the tiles: one
// of two gives 0.5 / 0.95, about 0.526.
TEST(PlantingFieldStages, ReenteringAStageShowsItsOldProgressUntilATileOfItIsTouched) {
    Farm farm;
    farm.PreparePlots({0});
    PlantingField& field = Prepared(farm.AddField("Field", 2), 0);
    IFieldState* planting = field.CurrentState().Value();
    Farm::Touch(field, MachineAttachmentType::Planting);
    Farm::Touch(field, MachineAttachmentType::Irrigating);
    Farm::Touch(field, MachineAttachmentType::Harvesting);
    // The same object as at the start, which is what lets the old value be seen.
    ASSERT_EQ(field.CurrentState().Value(), planting);
    EXPECT_FLOAT_EQ(planting->Progress().Value(), 1.0f / 0.95f);
    field.SowingTiles[0]->Interact(MachineAttachmentType::Planting);
    EXPECT_FLOAT_EQ(planting->Progress().Value(), 0.5f / 0.95f);
}

// ---------------------------------------------------------------- saved stage

TEST(PlantingFieldSaves, TheStageSurvivesARestartForEveryTileConnectedOnesIncluded) {
    Farm farm;
    // Used before and after the restart, so both farms have the same layout. The extension's plot
    // costs 100 and is not bought, so its tiles are covered without having joined.
    auto build = [&farm] {
        PlantingField& field = farm.AddField("Field", 3);
        ConnectedPlantingField& extension = farm.AddConnectedField(field, "Extension", 2, {0, 0, 6});
        farm.PreparePlots({0, 100});
        extension.Object().SetActive(true);
        extension.Prepare(1);
        return &Prepared(field, 0);
    };
    PlantingField* field = build();
    farm.Frames(1);
    Farm::Touch(*field, MachineAttachmentType::Planting);
    ASSERT_EQ(StageOf(*field), SowingStateType::Irrigating);

    farm.Restart();
    // Checked before the field is built again, because preparing a field records a stage too and
    // would hide a lost one.
    EXPECT_EQ(Stored(farm, 0), SowingStateType::Irrigating) << "read back from the document";
    // The old pointer belongs to the farm before the restart and has to be replaced.
    field = build();
    EXPECT_EQ(StageOf(*field), SowingStateType::Irrigating);
    const std::vector<SowingTile*> all = field->AllSowingTiles();
    ASSERT_EQ(all.size(), 5u);
    // Three tiles of the field and two of the extension. Preparation puts even the tiles of an
    // unbought extension into the parent's stored stage.
    EXPECT_EQ(Farm::CountIn(all, SowingStateType::Irrigating), 5) << "tiles start in their field's stage";
    farm.Frames(40);
    for (SowingTile* tile : all)
        EXPECT_NEAR(tile->HarvestTransform()->LocalScale().x, 0.5f, 1e-4) << "the crop sprouted at once";
    EXPECT_EQ(Stored(farm, 1), std::nullopt) << "a connected field records nothing of its own";
}

// The activation stays outside the expectation, so that only Prepare can satisfy it. The stored
// number has no stage in the cycle, and the field throws instead of falling back to planting.
TEST(PlantingFieldSaves, AStoredStageOutsideTheCycleStopsThePreparation) {
    Farm farm;
    farm.PreparePlots({0});
    farm.LevelData().SetPlantingState(0, static_cast<SowingStateType>(7));
    PlantingField& field = farm.AddField("Field", 2);
    field.Object().SetActive(true);
    EXPECT_THROW(field.Prepare(0), std::out_of_range);
}

// Plot 0 holds a different stage as a decoy: a field that looked up the wrong plot would start in
// harvesting. Having no record is an empty optional and leads to planting, which is then recorded.
TEST(PlantingFieldSaves, APlotWithNoStageRecordedYetStartsInPlanting) {
    Farm farm;
    farm.PreparePlots({0, 0});
    farm.LevelData().SetPlantingState(0, SowingStateType::Harvesting);
    ASSERT_EQ(Stored(farm, 1), std::nullopt);
    PlantingField& field = Prepared(farm.AddField("Field", 2), 1);
    EXPECT_EQ(StageOf(field), SowingStateType::Planting);
    EXPECT_EQ(Stored(farm, 1), SowingStateType::Planting);
}

// ---------------------------------------------------------------- connected fields

TEST(ConnectedFields, AFieldWhosePlotIsBoughtMidGameJoinsAtOnce) {
    Farm farm;
    PlantingField& field = farm.AddField("Field", 4);
    ConnectedPlantingField& extension = farm.AddConnectedField(field, "Extension", 2, {0, 0, 6});
    // One appear group on the extension: a sprout that grows when the field comes into view.
    SceneObject& sprout = extension.Object().CreateChild("Sprout");
    // Starts well away from the target scale of 2, so the check further down can tell that the
    // animation ran.
    sprout.GetTransform().SetLocalScale(Vec3(0.25f));
    TweenAnimationSettings grow;
    grow.kind = TweenAnimationKind::Scale;
    grow.value = Vec4(2, 2, 2, 0);
    grow.duration = 0.2f;
    sprout.AddComponent<TweenAnimation>(grow);
    SelfTweenController& appear = sprout.AddComponent<SelfTweenController>();
    farm.PreparePlots({0, 100});
    extension.Object().SetActive(true);
    extension.Prepare(1);
    TileAnimationConfig group;
    group._appearController.push_back(WeakRef(&appear));
    // Written before the parent is prepared; the sprout is given by the name of the extension's
    // child object.
    farm.registry.SetField(extension, "_animationConfigs",
                           Json::array({{{"_appearController", {"Sprout"}}}}));
    Prepared(field, 0);

    SceneObject& player = farm.scene->CreateObject("Player");
    player.GetTransform().SetPosition({0, 0, 8}); // only inside the joined box
    player.AddComponent<RigidBody>().SetKinematic(true);
    player.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
    FieldProbe& probe = player.AddComponent<FieldProbe>();
    int extended = 0;
    engine::Subscription hearing = field.Extended().Subscribe([&] { ++extended; });
    // The player already stands in place, so the entry seen later comes from the box growing and
    // not from a move.
    farm.Frames(3);
    EXPECT_TRUE(probe.entered.empty());

    // Touches the parent's four tiles only. The stage change does not reach the extension's two,
    // which stay behind until they join.
    Farm::Touch(field, MachineAttachmentType::Planting);
    ASSERT_EQ(StageOf(field), SowingStateType::Irrigating);
    EXPECT_EQ(Farm::CountIn(extension.SowingTiles, SowingStateType::Planting), 2)
        << "set up in the field's first stage and left there until the plot is bought";

    // The purchase joins the extension before it returns: the event has fired and the tiles have
    // moved to the parent's stage with no frame run in between.
    farm.LevelData().TryPurchaseLandPlot(1, 100);
    EXPECT_EQ(extended, 1);
    ASSERT_EQ(field.SowingTiles.size(), 6u);
    EXPECT_EQ(Farm::CountIn(field.SowingTiles, SowingStateType::Irrigating), 6)
        << "joined in the parent's stage";
    ASSERT_EQ(field.Path.size(), 1u);
    EXPECT_EQ(field.Path[0], extension.Path[0]);
    EXPECT_EQ(field.AnimationConfigs().size(), 1u);
    // Centre 3 and length 12 span -3 to 9 along z, which takes in the player at 8.
    EXPECT_EQ(field.TriggerBox->Center(), Vec3(0, 0, 3)) << "the joined box, seen from the parent";
    EXPECT_EQ(field.TriggerBox->Size(), Vec3(5, 1, 12));
    farm.Frames(20);
    EXPECT_NEAR(sprout.GetTransform().LocalScale().x, 2.0f, 1e-4) << "the appear group played";
    ASSERT_EQ(probe.entered.size(), 1u) << "the grown box reaches the player";
    EXPECT_EQ(probe.entered[0], &field);

    // The joined tiles count from now on: four old tiles of six are not enough.
    Farm::Touch(field, MachineAttachmentType::Irrigating, 5);
    // Five of six tiles give 5 / 6 / 0.95, about 0.877, so the stage holds until the sixth.
    EXPECT_EQ(StageOf(field), SowingStateType::Irrigating);
    field.SowingTiles[5]->Interact(MachineAttachmentType::Irrigating);
    EXPECT_EQ(StageOf(field), SowingStateType::Harvesting);

    farm.LevelData().TryPurchaseLandPlot(1, 0); // raised again for a bought plot
    EXPECT_EQ(extended, 1) << "connecting twice does nothing";
    EXPECT_EQ(field.SowingTiles.size(), 6u);
}

// Two checks with the same number rule out different mistakes. After the first touch, counting all
// four tiles would give 0.25 / 0.95 instead of 0.5 / 0.95. After the second, adding the
// extension's finished tile to the parent's two would give 2 / 2 and end the stage.
TEST(ConnectedFields, TilesOfAnUnboughtExtensionRecountTheParentButDoNotCount) {
    Farm farm;
    PlantingField& field = farm.AddField("Field", 2);
    ConnectedPlantingField& extension = farm.AddConnectedField(field, "Extension", 2, {0, 0, 6});
    farm.PreparePlots({0, 100});
    extension.Object().SetActive(true);
    extension.Prepare(1);
    Prepared(field, 0);
    farm.Frames(2);
    field.SowingTiles[0]->Interact(MachineAttachmentType::Planting);
    IFieldState* planting = field.CurrentState().Value();
    EXPECT_FLOAT_EQ(planting->Progress().Value(), 0.5f / 0.95f);
    extension.SowingTiles[0]->Interact(MachineAttachmentType::Planting);
    EXPECT_FLOAT_EQ(planting->Progress().Value(), 0.5f / 0.95f) << "recounted over the field's own tiles";
    EXPECT_EQ(StageOf(field), SowingStateType::Planting);
}

// Both plots cost nothing, so the extension is already bought when it is prepared. Preparing does
// not join it: the parent keeps its 2 tiles until the first frame brings them to 2 + 3 = 5.
TEST(ConnectedFields, AnExtensionBoughtBeforeTheGameStartsJoinsOnTheFirstFrame) {
    Farm farm;
    PlantingField& field = farm.AddField("Field", 2);
    ConnectedPlantingField& extension = farm.AddConnectedField(field, "Extension", 3, {0, 0, 6});
    farm.PreparePlots({0, 0});
    extension.Object().SetActive(true);
    extension.Prepare(1);
    Prepared(field, 0);
    EXPECT_EQ(field.SowingTiles.size(), 2u);
    farm.Frames(1);
    EXPECT_EQ(field.SowingTiles.size(), 5u);
}

// ---------------------------------------------------------------- farmer, sign and bubble

TEST(PlantingFieldParts, TheStaffWorkerIsTheFarmerUnlessThePlayerDrivesOnTheField) {
    // The farmer follows the staff worker as it is set and cleared, and is null when there is
    // none.
    Farm farm;
    PlantingField& field = farm.AddField("Field", 1);
    EXPECT_EQ(field.Farmer(), nullptr);
    StaffDouble& staff = farm.AddStaff(field);
    EXPECT_EQ(field.Farmer(), &staff);
    field.SetupStaff(nullptr);
    EXPECT_EQ(field.Farmer(), nullptr);
}

TEST(PlantingFieldParts, TheSignAndTheBubbleShowTheCropAndItsPrice) {
    Farm farm;
    PlantingField& field = farm.AddField("Field", 1, Vec3(0), HarvestType::Corn);
    SceneObject& signObject = field.Object().CreateChild("Sign");
    // Switched off beforehand, so finding it active afterwards proves that the field did it.
    signObject.SetActive(false);
    FieldSign& sign = signObject.AddComponent<FieldSign>();
    farm.registry.SetField(field, "_fieldSign", "Sign");
    farm.PreparePlots({0});
    Prepared(field, 0);
    EXPECT_TRUE(signObject.ActiveSelf()) << "the field switches its sign on";
    EXPECT_EQ(sign.Icon(), "CornIcon");

    SceneObject& bubbleObject = farm.scene->CreateObject("Bubble");
    PlantingBubble& bubble = bubbleObject.AddComponent<PlantingBubble>();
    bool near = false;
    // The condition is captured by reference and asked again as frames run, so each change of the
    // flag shows only after the next frame.
    bubble.Setup(field, [&] { return near; });
    EXPECT_EQ(bubble.Icon(), "CornIcon");
    EXPECT_EQ(bubble.PriceText(), "12");
    farm.Frames(1);
    EXPECT_FALSE(bubble.IsBubbleActive());
    near = true;
    farm.Frames(1);
    EXPECT_TRUE(bubble.IsBubbleActive());
    near = false;
    farm.Frames(1);
    EXPECT_FALSE(bubble.IsBubbleActive());

    PlantingBubble& silent = farm.scene->CreateObject("Silent").AddComponent<PlantingBubble>();
    // An empty condition is allowed and counts as never near.
    silent.Setup(field, {});
    farm.Frames(1);
    EXPECT_FALSE(silent.IsBubbleActive()) << "a bubble without a condition stays hidden";
}

// The range is compared with the squared distance, so 4 to 100 means 2 to 10 units. At (6, 0, 8)
// that is 36 + 64 = 100, still inside because the bound is inclusive; at (1, 0, 1) it is 2, below
// the minimum.
TEST(PlantingFieldParts, TheBubbleShowsWhileThePlayerIsInRangeButNotOnTheField) {
    Farm farm;
    PlantingField& field = farm.AddField("Field", 1);
    SceneObject& bubbleObject = field.Object().CreateChild("Bubble");
    PlantingBubble& bubble = bubbleObject.AddComponent<PlantingBubble>();
    farm.registry.SetField(field, "_plantingBubble", "Bubble");
    farm.registry.SetField(field, "_plantingBubbleRange", Json{{"Min", 4}, {"Max", 100}});
    farm.PreparePlots({0});
    Prepared(field, 0);
    PlayerController& player = farm.AddPlayer({30, 0, 0});
    struct Step {
        Vec3 position;
        bool onField;
        bool shown;
        const char* where;
    };
    const Step steps[] = {
        {{30, 0, 0}, false, false, "far away (900)"},
        {{10, 0, 0}, false, true, "at the far bound (100)"},
        {{6, 0, 8}, false, true, "within range (100)"},
        {{3, 0, 0}, true, false, "in the field's box"},
        {{3, 0, 0}, false, true, "left the box, still near (9)"},
        {{1, 0, 1}, false, false, "closer than the near bound (2)"},
    };
    for (const Step& step : steps) {
        player.GetTransform().SetPosition(step.position);
        // Being on the field is taken from the global data, not from the position. Two steps share
        // the position (3, 0, 0) and differ only in this, and an empty handle means the player is
        // on no field.
        farm.globalData.SetPlantingField(step.onField ? WeakRef(&field) : engine::Handle<PlantingField>());
        farm.Frames(1);
        EXPECT_EQ(bubble.IsBubbleActive(), step.shown) << step.where;
    }
}
