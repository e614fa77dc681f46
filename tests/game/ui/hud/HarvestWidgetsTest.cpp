// The widgets of the harvest loop: the world progress bar over an interaction area, the crop counters
// of the currency bar (which crop where, pulses on changes only), the bar following the player's store,
// and the in-game interface's projection of world points.
#include "tests/game/fields/HarvestTestSupport.h"

#include "engine/tween/TweenAnimation.h"
#include "game/ui/SelfTweenController.h"

#include <string>
#include <utility>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;
using harvest_test::TestPlayer;

namespace {

// ---------------------------------------------------------------- world progress bar

using WorldProgressBar = HarvestFixture;

// A progress of zero has two meanings here: on showing it is only the starting value and must
// leave the bar visible, while a return to zero after some progress hides it.
TEST_F(WorldProgressBar, StartsHiddenFillsWithTheProgressAndHidesWhenItIsBackToZero) {
    EXPECT_FALSE(BarShown());
    SceneObject& area = scene.CreateObject("Merchant");
    area.GetTransform().SetPosition(Vec3(3, 0, 4));
    progressBar->SetOffset(Vec3(0, 1.5f, 0));

    progressBar->Setup(area.GetTransform());
    EXPECT_TRUE(BarShown()) << "the progress delivered on showing (0) does not hide it";
    // The bar stands at the area's position plus the offset: (3, 0, 4) + (0, 1.5, 0).
    EXPECT_EQ(progressBar->GetTransform().Position(), Vec3(3, 1.5f, 4));
    globalData.SetEnterNormalizedProgress(0.5f);
    EXPECT_FLOAT_EQ(progressImage->FillAmount(), 0.5f);
    globalData.SetEnterNormalizedProgress(1.0f);
    EXPECT_FLOAT_EQ(progressImage->FillAmount(), 1.0f);
    // A full bar stays up; only the return to zero below takes it away.
    EXPECT_TRUE(BarShown());
    globalData.SetEnterNormalizedProgress(0);
    EXPECT_FALSE(BarShown());

    // Hidden, it no longer follows the progress until it is shown again.
    globalData.SetEnterNormalizedProgress(0.25f);
    EXPECT_FLOAT_EQ(progressImage->FillAmount(), 0);
    // Showing it again delivers the current value at once, so the 0.25 set while the bar was
    // hidden is not lost.
    progressBar->Setup(area.GetTransform());
    EXPECT_FLOAT_EQ(progressImage->FillAmount(), 0.25f);
}

// ---------------------------------------------------------------- crop counters

class CropCounters : public HarvestFixture {
protected:
    // The player exists before any test builds the bar, so the bar finds a store to follow from
    // the start.
    CropCounters() { SpawnPlayer(Vec3(0, 0, 50)); }
    // Looks the player up on each call, so after a second spawn it returns the new one. The
    // downcast holds because the players here come from SpawnPlayer, which makes a TestPlayer.
    TestPlayer& Player() { return static_cast<TestPlayer&>(*globalData.PlayerController().Value().Get()); }
    // Lists the active counters as pairs of icon name and count text, in the container's order, so
    // one comparison checks what is shown, where and with which number.
    std::vector<std::pair<std::string, std::string>> Shown() const {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto& item : harvestContainer->HarvestItems())
            if (item->Object().ActiveSelf())
                shown.emplace_back(item->IconName(),
                                   item->Object().Find("Count")->GetComponent<Text>()->GetText());
        return shown;
    }
};

TEST_F(CropCounters, RegistersTheBarAndShowsOneCounterPerCropInTheOrderFirstCarried) {
    BuildCurrencyBar();
    EXPECT_EQ(globalData.UICurrencyBar(), currencyBar);
    // The full set of counters exists from the start, and those without a crop are merely
    // inactive.
    ASSERT_EQ(harvestContainer->HarvestItems().size(),
              static_cast<size_t>(UIHarvestContainer::MaxHarvestCount));
    Frames();
    EXPECT_TRUE(Shown().empty());

    // Corn comes first and again last, so its counter must add up to 2 + 1 = 3 without moving
    // behind wheat.
    Player().Store().Collect(HarvestType::Corn, 2);
    Player().Store().Collect(HarvestType::Wheat);
    Player().Store().Collect(HarvestType::Corn);
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(Shown(), (std::vector<Row>{{"icon_corn", "3"}, {"icon_wheat", "1"}}))
        << "every change of the store refreshes the counters";

    // Takes out all three. If the empty counter were dropped, wheat would slide into the first
    // place while crops may still be flying to the second.
    Player().Store().Get(HarvestType::Corn, 3);
    EXPECT_EQ(Shown(), (std::vector<Row>{{"icon_corn", "0"}, {"icon_wheat", "1"}}))
        << "an emptied crop keeps its place";
}

TEST_F(CropCounters, ACounterPulsesWhenItsCountChangesOnly) {
    BuildCurrencyBar();
    UIHarvestItem& first = *harvestContainer->HarvestItems()[0];
    SceneObject& label = *first.Object().Find("Count");
    TweenAnimationSettings pulse;
    // No loop count is set, so the tween runs once, from 1 to 1.5, and stays there. That is why
    // the scale is put back by hand further down.
    pulse.kind = TweenAnimationKind::Scale;
    pulse.value = Vec4(1.5f, 1.5f, 1.5f, 0);
    pulse.duration = 0.5f;
    pulse.ease = Ease::Linear;
    label.AddComponent<TweenAnimation>(std::move(pulse));
    SelfTweenController& controller = label.AddComponent<SelfTweenController>();
    // Passes the counter's own fly point back in, so only the label and its controller are
    // replaced.
    first.SetParts(first.FlyPoint(), nullptr, label.GetComponent<Text>(), &controller);

    first.Refresh(HarvestType::Wheat, 1);
    Frames(2);
    EXPECT_GT(label.GetTransform().LocalScale().x, 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.5f);
    // Without this reset the label would still read 1.5 and the next check could not tell a new
    // pulse from the old one.
    label.GetTransform().SetLocalScale(Vec3(1));
    first.Refresh(HarvestType::Wheat, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.0f) << "same count: no pulse";
    first.Refresh(HarvestType::Wheat, 2);
    Frames(2);
    EXPECT_GT(label.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(CropCounters, ACarriedCropFliesToItsOwnCounterAndANewOneToTheFirst) {
    BuildCurrencyBar();
    Player().Store().Collect(HarvestType::Corn);
    Player().Store().Collect(HarvestType::Wheat);
    // Corn was collected first, so it holds counter 0 and wheat holds counter 1.
    const Vec2 cornPoint = harvestContainer->HarvestItems()[0]->FlyPoint()->ScreenPosition();
    const Vec2 wheatPoint = harvestContainer->HarvestItems()[1]->FlyPoint()->ScreenPosition();
    ASSERT_NE(cornPoint, wheatPoint);

    // Egg is not carried, so it has no counter of its own and is expected at the first one, which
    // is corn's.
    struct Case {
        HarvestType type;
        Vec2 lands;
    } cases[] = {
        {HarvestType::Wheat, wheatPoint}, {HarvestType::Corn, cornPoint}, {HarvestType::Egg, cornPoint}};
    for (const Case& c : cases) {
        int calls = 0;
        harvestContainer->Visualise(c.type, Vec3(270, 800, 0.5f), [&] { ++calls; });
        // The first icon serves every case, because the flight before has ended and left it
        // inactive, free to be used again.
        RectTransform& icon = *harvestContainer->Icons()[0]->Rect();
        Run(0.5f);
        // Halfway the icon must have left its start by more than ten pixels while the callback
        // still waits; it may run only on landing, and only once.
        EXPECT_EQ(calls, 0);
        const Vec2 midway = icon.ScreenPosition();
        EXPECT_GT(glm::length(midway - Vec2(270, 800)), 10.0f);
        Run(0.5f);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(icon.ScreenPosition().x, c.lands.x, 1e-3f);
        EXPECT_NEAR(icon.ScreenPosition().y, c.lands.y, 1e-3f);
        EXPECT_FALSE(icon.Object().ActiveSelf());
    }
}

// With nothing to fly, the callback still runs, and does so before Visualise returns, so whatever
// waits for the landing is not left waiting.
TEST_F(CropCounters, WithoutIconsOrCountersTheCropLandsAtOnce) {
    BuildCurrencyBar(0);
    int calls = 0;
    harvestContainer->Visualise(HarvestType::Wheat, Vec3(10, 10, 0), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(CropCounters, ANewPlayerIsFollowedAndTheOldOneDropped) {
    BuildCurrencyBar();
    // Taken before the second spawn, since Player() returns the newcomer afterwards.
    TestPlayer& first = Player();
    TestPlayer& second = SpawnPlayer(Vec3(0, 0, 60));
    second.Store().Collect(HarvestType::Wheat);
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(Shown(), (std::vector<Row>{{"icon_wheat", "1"}}));
    // The old store still changes, but the counters must not react to it.
    first.Store().Collect(HarvestType::Corn, 4);
    EXPECT_EQ(Shown(), (std::vector<Row>{{"icon_wheat", "1"}}));
}

// ---------------------------------------------------------------- the in-game interface

using InGameInterface = HarvestFixture;

TEST_F(InGameInterface, ProjectsWorldPointsThroughTheGameCamera) {
    InGameUISystem& system = BuildInGameUI();
    EXPECT_EQ(globalData.InGameUISystem(), &system);
    // The camera looks at the origin: it sits in the middle of the 540×960 view.
    const Vec3 centre = system.GetScreenPosition(Vec3(0));
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    EXPECT_GT(centre.z, 0) << "in front of the camera";
    // The same point as a share of the view: 270 / 540 and 480 / 960 are both 0.5.
    const Vec2 viewport = system.GetViewportPosition(Vec3(0));
    EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-4f);
    // East is to the right and north is up the screen.
    EXPECT_GT(system.GetScreenPosition(Vec3(2, 0, 0)).x, centre.x);
    // Screen y grows downwards, so a point further north has the smaller value.
    EXPECT_LT(system.GetScreenPosition(Vec3(0, 0, 2)).y, centre.y);
}

} // namespace
