// The tutorial on the shipped tutorial farm: the first touch, each step's completing event (and the
// events that must not complete it), the arrow's target per step, the unlocks a resumed game restores,
// the analytics events, and the tutorial switched off for good at Finish.
#include "game/tutorial/TutorialController.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/buildings/BuildingsData.h"
#include "game/buildings/Merchant.h"
#include "game/fields/PlantingField.h"
#include "game/frame/ArrowActivationTypeHelper.h"
#include "game/frame/EnumExtensions.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/profile/IUser.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UpgradePopup.h"
#include "tests/game/tutorial/TutorialGame.h"

#include <gtest/gtest.h>

using namespace furrow;
using tutorial_test::TutorialGame;
using Events = std::vector<std::string>;

namespace {

// Written as scene objects print their own path, with the leading slash, so the same constant
// serves for finding an object and for comparing with the arrow's target.
const char* kPurchaseArea = "/Farm/Fields/Plot1/Area";
const char* kField = "/Farm/Fields/Plot1/Field1";
const char* kMerchant = "/Farm/FarmBase/Merchant";
const char* kUpgradeBuilding = "/Farm/FarmBase/UpgradeBuilding";

// A missing target becomes "none", so a comparison with a path fails with readable text instead of
// following a null pointer.
std::string TargetOf(TutorialArrow& arrow) {
    return arrow.Target() ? arrow.Target()->Path() : "none";
}

// Buys plot 0 straight through the level data at its configured price, without driving the player
// to the sign. The frame afterwards gives the game a tick to react to the purchase.
void BuyFirstField(TutorialGame& game) {
    ILevelData& levelData = game.Game().Container().Resolve<ILevelData>();
    levelData.TryPurchaseLandPlot(0, levelData.GetLandPlotConfig(0).PurchasePrice());
    game.Frame();
}

// Opens the popup as its building does and closes it as its close button does, to its end.
template <class Popup>
void OpenAndClose(TutorialGame& game, const WindowData& data = {}) {
    UISystem& ui = game.Game().Container().Resolve<UISystem>();
    ui.ShowWindow<Popup>(data);
    // At 60 frames to the second this is half a second for the popup to open, and the 60 frames
    // after the return give it a whole second to close.
    game.Frames(30);
    // The cast also fails when another window is on top. A failed ASSERT leaves only this helper,
    // so the calling test still runs its own expectations.
    ASSERT_NE(dynamic_cast<Popup*>(ui.Current()), nullptr);
    ui.ReturnToPreviousWindow();
    game.Frames(60);
}

} // namespace

TEST(TutorialSteps, NextSkipsTheMissingSixAndEachArrowTestIsTrueForItsOwnValueOnly) {
    const TutorialStep order[] = {
        TutorialStep::Start,          TutorialStep::BuyField,       TutorialStep::PlantingLand,
        TutorialStep::IrrigatingLand, TutorialStep::CollectHarvest, TutorialStep::HandOverHarvest,
        TutorialStep::UpgradeMachine, TutorialStep::FinishInteract, TutorialStep::Finish};
    // Stops one short of the end, because Finish is in the list only as the successor of
    // FinishInteract. The pair UpgradeMachine after HandOverHarvest is the one that jumps from 5
    // to 7.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(EnumExtensions::Next(order[i]), order[i + 1]) << static_cast<int>(order[i]);

    // Every helper is asked about all three values, so one that answered true for a second kind
    // would fail as well.
    for (ArrowActivationType type :
         {ArrowActivationType::None, ArrowActivationType::Prioritized, ArrowActivationType::Situational}) {
        EXPECT_EQ(ArrowActivationTypeHelper::IsNone(type), type == ArrowActivationType::None);
        EXPECT_EQ(ArrowActivationTypeHelper::IsPrioritized(type), type == ArrowActivationType::Prioritized);
        EXPECT_EQ(ArrowActivationTypeHelper::IsSituational(type), type == ArrowActivationType::Situational);
    }
}

TEST(Tutorial, TheFirstTouchStartsBuyFieldPointsAtTheSignAndAPurchaseLeadsToTheField) {
    TutorialGame game;
    EXPECT_EQ(game.Step(), TutorialStep::Start);
    EXPECT_FALSE(game.Arrow().Object().ActiveInHierarchy()) << "no arrow before the first touch";
    EXPECT_EQ(game.Message(), "");
    // Both buildings are in the level scene from the start and merely inactive, which is why Find
    // can return them here.
    EXPECT_FALSE(game.Find(kMerchant).ActiveSelf());
    EXPECT_FALSE(game.Find(kUpgradeBuilding).ActiveSelf());

    // The step moves from Start to BuyField without a "Completed" event. Only the start of step 1
    // is reported.
    game.StartDay();
    EXPECT_EQ(game.Step(), TutorialStep::BuyField);
    EXPECT_EQ(TargetOf(game.Arrow()), kPurchaseArea);
    EXPECT_EQ(game.Arrow().CurrentActivationType(), ArrowActivationType::Prioritized);
    EXPECT_EQ(game.Message(), "Stand on the sign to buy your first field");
    EXPECT_EQ(game.TutorialEvents(), (Events{"Started 1"})) << "the start of the day completes no step";

    BuyFirstField(game);
    EXPECT_EQ(game.Step(), TutorialStep::PlantingLand);
    EXPECT_EQ(TargetOf(game.Arrow()), kField) << "the player is in no field";
    // The purchase completes step 1 and starts step 2 in that order, and the list still holds the
    // earlier event because it covers the whole life of the profile.
    EXPECT_EQ(game.TutorialEvents(), (Events{"Started 1", "Completed", "Started 2"}));
}

TEST(Tutorial, APurchaseOutsideBuyFieldAndAMerchantPopupOutsideHandOverHarvestChangeNothing) {
    // UpgradeMachine waits for neither a purchase nor the merchant, so both of the events below
    // arrive at the wrong time.
    TutorialGame game(TutorialStep::UpgradeMachine);
    game.StartDay();
    BuyFirstField(game);
    OpenAndClose<MerchantPopup>(game, {{UIKeys::MerchantHarvestTypesData, std::vector<HarvestType>{}}});
    EXPECT_EQ(game.Step(), TutorialStep::UpgradeMachine);
    // Empty although a step is active: a step that is resumed is not reported as started a second
    // time.
    EXPECT_EQ(game.TutorialEvents(), Events{});
}

TEST(Tutorial, ClosingTheUpgradePopupAtUpgradeMachineAdvancesWithNothingBought) {
    TutorialGame game(TutorialStep::UpgradeMachine);
    BuyFirstField(game);
    game.StartDay();
    // Read after the field was paid for, so only money spent in the popup could change the
    // balance.
    const std::int64_t money = game.Game().Container().Resolve<IUser>().Money().Value();
    OpenAndClose<UpgradePopup>(game);
    EXPECT_EQ(game.Game().Container().Resolve<IUser>().Money().Value(), money) << "nothing bought";
    // Closing the popup is what counts. A player who can't or won't buy anything is not held at
    // this step.
    EXPECT_EQ(game.Step(), TutorialStep::FinishInteract);
    EXPECT_EQ(TargetOf(game.Arrow()), "/Farm/CameraZones/FieldsArea");
    EXPECT_EQ(game.TutorialEvents(), (Events{"Completed", "Started 8"}));
    EXPECT_EQ(game.Message(), "Head back to your fields");
}

TEST(Tutorial, ClosingTheMerchantPopupAtHandOverHarvestLeadsToTheUpgradeBuilding) {
    TutorialGame game(TutorialStep::HandOverHarvest);
    game.StartDay();
    EXPECT_EQ(TargetOf(game.Arrow()), kMerchant);
    // The list of harvest types is empty, so the step completes without any harvest being handed
    // over.
    OpenAndClose<MerchantPopup>(game, {{UIKeys::MerchantHarvestTypesData, std::vector<HarvestType>{}}});
    EXPECT_EQ(game.Step(), TutorialStep::UpgradeMachine) << "value 7: there is no step 6";
    EXPECT_EQ(TargetOf(game.Arrow()), kUpgradeBuilding);
    EXPECT_TRUE(game.Find(kUpgradeBuilding).ActiveSelf());
    EXPECT_EQ(game.TutorialEvents(), (Events{"Completed", "Started 7"}));
}

// The player walks onto the field that is already in the stage the step waits for.
TEST(Tutorial, AFieldEnteredInTheAwaitedStageCompletesOneStepAtOnceAndTheArrowFollowsThePlayer) {
    TutorialGame game(TutorialStep::PlantingLand);
    BuyFirstField(game);
    // PlantingLand counts as done once the field has reached Irrigating. The state is set while
    // the player is outside the field, so nothing completes yet.
    game.Game().Container().Resolve<ILevelData>().SetPlantingState(0, SowingStateType::Irrigating);
    // The new game builds the field from the stored profile, so it is in the awaited stage before
    // the player gets there.
    game.Restart();
    game.StartDay();
    // The stage alone did not complete the step: the arrow still leads to the field.
    EXPECT_EQ(TargetOf(game.Arrow()), kField);

    // First down to the height of the field, then sideways into it. Each leg is a straight line,
    // since DriveTo steers directly at its target.
    ASSERT_TRUE(game.DriveTo({0, 3}));
    ASSERT_TRUE(game.DriveTo({-5, 3}));
    // The field counts as entered only when GlobalData holds it, so this makes sure that the step
    // below was completed by the entry.
    ASSERT_NE(game.Game().Container().Resolve<GlobalData>().PlantingField().Value().Get(), nullptr);
    EXPECT_EQ(game.Step(), TutorialStep::IrrigatingLand) << "one state completes one step";
    EXPECT_FALSE(game.Arrow().Object().ActiveInHierarchy()) << "in the field the field is the guide";

    ASSERT_TRUE(game.DriveTo({0, 9}));
    EXPECT_EQ(game.Game().Container().Resolve<GlobalData>().PlantingField().Value().Get(), nullptr);
    EXPECT_EQ(TargetOf(game.Arrow()), kField) << "off the field the arrow points back at it";
}

// Each case gets a game and a profile of its own, so no unlock can leak from one step into the
// next.
TEST(Tutorial, AResumedGameShowsWhatItsStepAndEveryEarlierStepUnlocked) {
    struct Case {
        TutorialStep step;
        bool merchant;
        bool upgradeBuilding;
        const char* target; // after the first touch
    };
    const Case cases[] = {
        {TutorialStep::BuyField, false, false, kPurchaseArea},
        {TutorialStep::CollectHarvest, false, false, kField},
        {TutorialStep::HandOverHarvest, true, false, kMerchant},
        {TutorialStep::UpgradeMachine, true, true, kUpgradeBuilding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumTraits<TutorialStep>::ToName(c.step));
        TutorialGame game(c.step);
        // At BuyField the purchase would complete the very step under test. The later steps get
        // the plot that a player would own by then.
        if (c.step != TutorialStep::BuyField)
            BuyFirstField(game);
        // Checked before the first touch: the unlocks have to come with the load itself.
        EXPECT_EQ(game.Find(kMerchant).ActiveSelf(), c.merchant);
        EXPECT_EQ(game.Find(kUpgradeBuilding).ActiveSelf(), c.upgradeBuilding);
        game.StartDay();
        EXPECT_EQ(game.Step(), c.step) << "the first touch of a resumed game completes nothing";
        // The target is compared only after StartDay, since there is no arrow to follow before the
        // first touch.
        EXPECT_EQ(TargetOf(game.Arrow()), c.target);
        EXPECT_NE(game.Message(), "") << "the step is said again";
    }
}

// The player starts on the fields zone's edge: a game resumed at FinishInteract is where the step leads.
TEST(Tutorial, BeingInTheFieldsAtFinishInteractEndsTheTutorialForGood) {
    // No StartDay is needed here. The constructor plays the frames after the load, and in them the
    // controller finds the player in the fields and moves on from 8 to 100.
    TutorialGame game(TutorialStep::FinishInteract);
    EXPECT_TRUE(game.Find(kMerchant).ActiveSelf()) << "everything the steps before unlocked";
    EXPECT_TRUE(game.Find(kUpgradeBuilding).ActiveSelf());
    EXPECT_EQ(game.Step(), TutorialStep::Finish);
    EXPECT_EQ(game.TutorialEvents(), (Events{"Completed", "Started 100"}));
    EXPECT_FALSE(game.Arrow().Object().ActiveInHierarchy());
    ASSERT_NE(game.Controller(), nullptr);
    EXPECT_FALSE(game.Controller()->Enabled());
    // Its "Well done" came with the load, while the loading screen faded, and went by itself.
    EXPECT_EQ(game.Message(), "");

    // The profile now holds Finish, so this boot shows the state of a player who completed the
    // tutorial in an earlier session.
    game.Restart();
    EXPECT_FALSE(game.Controller()->Enabled()) << "disabled from its creation on";
    EXPECT_TRUE(game.Find(kMerchant).ActiveSelf());
    EXPECT_TRUE(game.Find(kUpgradeBuilding).ActiveSelf());
    game.StartDay();
    // Leaves the fields and enters them again, the movement that completed FinishInteract before.
    // It must have no effect on a disabled controller.
    ASSERT_TRUE(game.DriveTo({0, 12})); // into the farm base and back onto the fields
    ASSERT_TRUE(game.DriveTo({0, 6}));
    EXPECT_FALSE(game.Arrow().Object().ActiveInHierarchy());
    EXPECT_EQ(game.Message(), "");
    // The two entries are the ones from before the restart, as the events are stored with the
    // profile. A third would mean that something was reported again.
    EXPECT_EQ(game.TutorialEvents(), (Events{"Completed", "Started 100"})) << "nothing more is reported";
}

TEST(Tutorial, ALaterLevelShowsNoneOfIt) {
    // Index 1 is the level after the tutorial farm. The name check below makes sure that the other
    // scene was really loaded, or the empty results would prove nothing.
    TutorialGame game(TutorialStep::Finish, 1);
    EXPECT_NE(game.Game().Scenes().ActiveScene()->Name(), "Level_Tutorial");
    game.StartDay();
    // A full second of play, so a message that came late would be seen too.
    game.Frames(60);
    EXPECT_EQ(game.Message(), "");
    EXPECT_EQ(game.TutorialEvents(), Events{});
}

// The arrow's own rules, on the shipped arrow of the farm.
TEST(TutorialArrowRules, ASituationalTargetNeverReplacesACurrentOneAndTheLineEndsNearTheTarget) {
    TutorialGame game(TutorialStep::Finish); // the controller leaves the arrow alone
    TutorialArrow& arrow = game.Arrow();
    engine::Transform& merchant = game.Find(kMerchant).GetTransform();
    engine::Transform& field = game.Find(kField).GetTransform();

    arrow.Setup(field, ArrowActivationType::Situational);
    EXPECT_EQ(TargetOf(arrow), kField) << "accepted with no current target";
    arrow.Setup(merchant, ArrowActivationType::Situational);
    EXPECT_EQ(TargetOf(arrow), kField);
    // The current target is Situational, so a request to hide the Prioritized one leaves it in
    // place.
    arrow.TryHide(ArrowActivationType::Prioritized);
    EXPECT_EQ(TargetOf(arrow), kField) << "hides only its own kind";
    // Prioritized takes over from a current target, which Situational could not do two calls
    // earlier.
    arrow.Setup(merchant, ArrowActivationType::Prioritized);
    EXPECT_EQ(TargetOf(arrow), kMerchant);
    arrow.Setup(field, ArrowActivationType::Situational);
    EXPECT_EQ(TargetOf(arrow), kMerchant);
    // The same call as before now matches the current kind, so it clears the target and hides the
    // arrow.
    arrow.TryHide(ArrowActivationType::Prioritized);
    EXPECT_EQ(arrow.CurrentActivationType(), ArrowActivationType::None);
    EXPECT_FALSE(arrow.Object().ActiveInHierarchy());

    // The line runs on the ground from the player to the field while the player is far from it.
    arrow.Setup(field, ArrowActivationType::Prioritized);
    // The line is laid out as frames run, so its end points are read only after some have passed.
    game.Frames(2);
    ASSERT_NE(arrow.Line(), nullptr);
    EXPECT_TRUE(arrow.Line()->Enabled());
    const engine::Vec3 to = field.Position();
    // At() returns the ground position, with world z in its y, so only x is compared with the
    // line's start.
    const engine::Vec2 from = game.At();
    EXPECT_NEAR(arrow.Line()->Positions()[0].x, from.x, 0.1f);
    EXPECT_NEAR(arrow.Line()->Positions()[1].z, to.z, 1e-4f);
    // Both ends have the same height, so the line stays level whatever the heights of player and
    // field are.
    EXPECT_FLOAT_EQ(arrow.Line()->Positions()[0].y, arrow.Line()->Positions()[1].y);
    game.StartDay();
    ASSERT_TRUE(game.DriveTo({0, 3}));
    // Stops within 0.4 of a point 1 unit beside the field, so the player ends less than 1.4 units
    // from the target, near enough for the line to go.
    ASSERT_TRUE(game.DriveTo({to.x + 1.0f, to.z}, 0.4f));
    EXPECT_FALSE(arrow.Line()->Enabled()) << "closer than the square root of the minimum distance";
    EXPECT_TRUE(arrow.Object().ActiveInHierarchy()) << "the arrow keeps its target";
}
