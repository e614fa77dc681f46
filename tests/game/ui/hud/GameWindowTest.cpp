// The game window over a real field and player: the stage panel follows the field's stage and its
// progress, the panel and the tutorial hint follow the player and the tutorial; and the money counter
// of the currency bar over the real wallet.
#include "tests/game/fields/FieldTestSupport.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Graphic.h"
#include "game/frame/CalculateHelper.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/IUser.h"
#include "game/profile/RewardItem.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/UICurrencyBar.h"
#include "game/ui/hud/UICurrencyItem.h"
#include "game/ui/hud/UIScreenAnnouncer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace fields_test;

namespace {

// Only a progress of at least 1 may read 100: 0.9999 gives 99, where rounding would give 100
// before the stage is over. Values outside 0 to 1 are clamped, and NaN, which compares false with
// everything, must still come out as 0.
TEST(GameWindowPercentage, TruncatesAndClampsSoAFullStageIsShownOnce) {
    struct Case {
        float progress;
        int percentage;
    };
    const Case cases[] = {{0, 0},      {0.5f, 50}, {0.999f, 99}, {0.9999f, 99},     {1.0f, 100},
                          {1.3f, 100}, {-0.2f, 0}, {0.0149f, 1}, {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameWindow::Percentage(c.progress), c.percentage) << c.progress;
}

// Any other window: the currency bar follows every window shown.
class OtherPopup final : public Window {
public:
    bool IsPopup() const override { return true; }
};

// Builds a farm with one field and one player, then a small interface by hand, and leaves the game
// window shown. Tests then change only where the player is and what has been touched, through
// Farm::Drive and Farm::Touch, and read the widgets back.
class GameWindowOnAField : public ::testing::Test {
protected:
    GameWindowOnAField() {
        farm.registry.Register<GameWindow>();
        farm.PreparePlots({0});
        field = &farm.AddField("Field", 10);
        field->Object().SetActive(true);
        field->Prepare(0);
        player = &farm.AddPlayer(Vec3(0, 0, 50));
        farm.Frames(1);

        SceneObject& ui = farm.scene->CreateObject("UI");
        // The interface root stays inactive while its children are put together, so nothing under
        // it wakes before the bindings and serialized fields it needs are in place. It is switched
        // on at the end of this constructor.
        ui.SetActive(false);
        uiSystem = &ui.AddComponent<UISystem>();
        SceneObject& root = ui.CreateChild("GameWindow");
        root.AddComponent<RectTransform>();
        SceneObject& progress = root.CreateChild("Progress");
        percentage = &progress.CreateChild("Percentage").AddComponent<Text>();
        stageName = &progress.CreateChild("StageName").AddComponent<Text>();
        fill = &progress.CreateChild("Fill").AddComponent<UiImage>();
        stageIcon = &progress.CreateChild("StageIcon").AddComponent<UiImage>();
        progress.CreateChild("Completed");
        root.CreateChild("Hand");
        SceneObject& cheer = root.CreateChild("Announcer");
        cheerLabel = &cheer.CreateChild("Label").AddComponent<Text>();
        announcer = &cheer.AddComponent<UIScreenAnnouncer>();
        farm.registry.Register<UIScreenAnnouncer>();
        // The label path is relative to the announcer's own object, not to the window. Two
        // different texts are given, so a test has to accept either one as the cheer.
        farm.registry.SetField(*announcer, "_announcerLabels", Json::parse(R"(["Label"])"));
        farm.registry.SetField(*announcer, "_texts", Json::parse(R"(["GREAT!", "SUPER!"])"));
        // The window is injected as the interface scene injects it, when it first wakes.
        farm.Game().BindInstance(*uiSystem);
        farm.Game().BindInstance(farm.profile->Get<IUser>());
        farm.Game().BindInstance(farm.profile->Get<ITutorialData>());
        window = &root.AddComponent<GameWindow>();
        // A second window under the same container, so that a test can show something other than
        // the game window.
        SceneObject& other = ui.CreateChild("OtherPopup");
        other.AddComponent<RectTransform>();
        other.AddComponent<OtherPopup>();
        // Each path is relative to the window's object and must match a child created above;
        // renaming a child means changing its path here too.
        const std::pair<const char*, const char*> parts[] = {{"_progressGroup", "Progress"},
                                                             {"_percentageLabel", "Progress/Percentage"},
                                                             {"_stageNameLabel", "Progress/StageName"},
                                                             {"_progressImage", "Progress/Fill"},
                                                             {"_harvestStageImage", "Progress/StageIcon"},
                                                             {"_completedGroup", "Progress/Completed"},
                                                             {"_tutorialHand", "Hand"},
                                                             {"_announcer", "Announcer"}};
        for (const auto& [name, path] : parts)
            farm.registry.SetField(*window, name, path);
        // The configured name for Irrigating differs from its type, "WATERING", so a check on the
        // label tells the configured text from the type's own name. Harvesting has no entry here,
        // and the tests that reach it do not look at the name or the icon.
        farm.registry.SetField(
            *window, "_stageConfigs",
            Json::parse(R"([{"Type": "Planting", "IconColor": "#00FF00", "Name": "PLANTING"},
                                               {"Type": "Irrigating", "IconColor": "#0000FF", "Name": "WATERING"}])"));
        root.SetActive(true);
        // The container is handed over before the root is switched on and before the window is
        // asked for. By then the bindings and fields are set as well, and the two frames let the
        // shown window settle before a test reads it.
        uiSystem->SetWindowsContainer(&ui);
        ui.SetActive(true);
        uiSystem->ShowWindow<GameWindow>();
        farm.Frames(2);
    }

    // ActiveSelf reads the object's own switch and ignores its parents, so a child of a hidden
    // panel can still count as shown. The path must exist under the window, because the result of
    // Find is used without a check.
    bool Shown(const char* path) const { return window->Object().Find(path)->ActiveSelf(); }

    // Holds the scene that the raw pointers below look into. They are filled by the constructor
    // and own nothing, so they are good only as long as the farm is.
    Farm farm;
    PlantingField* field = nullptr;
    PlayerController* player = nullptr;
    UISystem* uiSystem = nullptr;
    GameWindow* window = nullptr;
    Text* percentage = nullptr;
    Text* stageName = nullptr;
    UiImage* fill = nullptr;
    UiImage* stageIcon = nullptr;
    UIScreenAnnouncer* announcer = nullptr;
    Text* cheerLabel = nullptr;
};

// Two conditions must hold for the panel: the player is on the field and sits in the machine. The
// test breaks each of them in turn, and between those checks moves the field from its first stage
// to the second.
TEST_F(GameWindowOnAField, TheStagePanelFollowsTheStageAndItsProgressInTheMachineOnly) {
    farm.Drive(*player, field, /*inMachine=*/false);
    EXPECT_FALSE(Shown("Progress")) << "on foot the panel is hidden";
    farm.Drive(*player, field, /*inMachine=*/true);
    ASSERT_TRUE(Shown("Progress"));
    EXPECT_EQ(stageName->GetText(), "PLANTING");
    EXPECT_EQ(stageIcon->Color(), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(percentage->GetText(), "0<size=65%>%");

    // Three of ten is 0.3, and 0.3 / 0.95 is 0.3158, so the label reads 31. The plain ratio would
    // read 30, and rounding would read 32.
    Farm::Touch(*field, MachineAttachmentType::Planting, 3);
    EXPECT_EQ(percentage->GetText(), "31<size=65%>%") << "3 / 10 / 0.95, truncated";
    EXPECT_FALSE(Shown("Progress/Completed"));
    // The bar takes the exact progress and not the truncated percentage, so it is compared with
    // the value of the state itself.
    EXPECT_FLOAT_EQ(fill->FillAmount(), field->CurrentState().Value()->Progress().Value());

    // The last touch completes the stage: the next one is shown from its start.
    Farm::Touch(*field, MachineAttachmentType::Planting);
    EXPECT_EQ(field->CurrentState().Value()->Type(), SowingStateType::Irrigating);
    EXPECT_EQ(stageName->GetText(), "WATERING");
    EXPECT_EQ(percentage->GetText(), "0<size=65%>%");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);

    // The player stays in the machine and only the field goes away, so this isolates the second
    // condition.
    farm.Drive(*player, nullptr, /*inMachine=*/true);
    EXPECT_FALSE(Shown("Progress")) << "off the field";
    // Showing the window again shows the current field at once.
    farm.Drive(*player, field, /*inMachine=*/true);
    window->Object().SetActive(false);
    // The label is blanked while the window is off, so the name found afterwards must have been
    // written by switching the window on and cannot be left over from before.
    stageName->SetText("");
    window->Object().SetActive(true);
    EXPECT_EQ(stageName->GetText(), "WATERING");
}

TEST_F(GameWindowOnAField, TheHintShowsWhileTheTutorialIsNotDone) {
    farm.Drive(*player, field, /*inMachine=*/false);
    // This check ties the hint to the tutorial's state and the next one pins that state, so the
    // pair cannot pass with the hint hidden. The player is on foot here, so the hint does not
    // depend on the machine.
    EXPECT_EQ(Shown("Hand"), !farm.profile->Get<ITutorialData>().IsCompleted());
    EXPECT_TRUE(Shown("Hand")) << "a new profile has its tutorial ahead";
}

TEST_F(GameWindowOnAField, AFinishedStageIsCheeredOnlyForTheDriverAndNeverForTheFirstStageSeen) {
    farm.Drive(*player, field, /*inMachine=*/true);
    EXPECT_EQ(cheerLabel->GetText(), "") << "entering a field shows its stage, it finishes nothing";
    Farm::Touch(*field, MachineAttachmentType::Planting);
    ASSERT_EQ(field->CurrentState().Value()->Type(), SowingStateType::Irrigating);
    // The announcer picks its text from the list, so the test accepts either of the two.
    const std::string first = cheerLabel->GetText();
    EXPECT_TRUE(first == "GREAT!" || first == "SUPER!") << first;

    farm.Drive(*player, field, /*inMachine=*/false);
    // Clears the earlier cheer, which would otherwise look like a new one.
    cheerLabel->SetText("");
    Farm::Touch(*field, MachineAttachmentType::Irrigating);
    // The stage did advance, so the silence checked next comes from the player being on foot and
    // not from a stage that never finished.
    ASSERT_EQ(field->CurrentState().Value()->Type(), SowingStateType::Harvesting);
    EXPECT_EQ(cheerLabel->GetText(), "") << "a stage finished on foot (by a worker) is not cheered";
}

// Each cheer differs from the one before; with fewer than two distinct texts it may only repeat.
TEST(ScreenAnnouncer, DrawsATextOtherThanTheLastUnlessThereIsNoOther) {
    struct Case {
        const char* texts;
        bool alternates;
    };
    // What counts is the number of different texts, not the length of the list: two equal entries
    // cannot alternate, while a repeated "A" beside a "B" must still give way to "B" after each
    // "A".
    const Case cases[] = {{R"(["A", "B", "C"])", true},
                          {R"(["A", "B"])", true},
                          {R"(["A"])", false},
                          {R"(["A", "A"])", false},
                          {R"(["A", "A", "B"])", true}};
    for (const Case& c : cases) {
        // A new farm and announcer for each case, so no last text carries over from the case
        // before.
        Farm farm;
        farm.registry.Register<UIScreenAnnouncer>();
        SceneObject& object = farm.scene->CreateObject("Announcer");
        Text& label = object.CreateChild("Label").AddComponent<Text>();
        Text& shadow = object.CreateChild("Shadow").AddComponent<Text>();
        auto& announcer = object.AddComponent<UIScreenAnnouncer>();
        farm.registry.SetField(announcer, "_announcerLabels", Json::parse(R"(["Label", "Shadow"])"));
        farm.registry.SetField(announcer, "_texts", Json::parse(c.texts));
        std::string last;
        // Forty draws make a lucky pass very unlikely: independent even picks from three texts
        // would avoid a repeat in all 39 neighbouring pairs with a chance of (2/3)^39, about one
        // in seven million.
        for (int i = 0; i < 40; ++i) {
            announcer.ShowAnnouncer();
            ASSERT_FALSE(announcer.Text().empty()) << c.texts;
            // The first draw has nothing before it to differ from.
            if (c.alternates && i > 0) {
                EXPECT_NE(announcer.Text(), last) << c.texts << " draw " << i;
            }
            EXPECT_EQ(label.GetText(), announcer.Text());
            EXPECT_EQ(shadow.GetText(), announcer.Text()) << "every label shows it";
            last = announcer.Text();
        }
    }
}

// ---------------------------------------------------------------- money counter

class MoneyCounter : public GameWindowOnAField {
protected:
    // The base fixture has already run, so the farm, its wallet and the UI system exist. The bar
    // is built inactive and switched on only when its item and its pulse are connected.
    MoneyCounter() {
        SceneObject& bar = farm.scene->CreateObject("CurrencyBar");
        bar.SetActive(false);
        SceneObject& money = bar.CreateChild("Money");
        label = &money.CreateChild("Label").AddComponent<Text>();
        pulse = &label->Object().AddComponent<TweenAnimation>();
        pulse->kind = TweenAnimationKind::Scale;
        pulse->value = Vec4(1.2f, 1.2f, 1, 1);
        pulse->duration = 0.075f;
        // Two Yoyo loops go out to 1.2 and back again, so one pulse takes 2 × 0.075 = 0.15 seconds
        // and ends at the original size. A single loop would leave the label enlarged.
        pulse->loops = 2;
        pulse->loopType = LoopType::Yoyo;
        SelfTweenController& controller = label->Object().AddComponent<SelfTweenController>();
        item = &money.AddComponent<UICurrencyCoinItem>();
        item->Construct(User());
        item->SetParts(nullptr, label, &controller);
        currencyBar = &bar.AddComponent<UICurrencyBar>();
        currencyBar->Construct(User(), farm.globalData);
        // The cast makes WeakRef deduce the base type for the list; from the item pointer alone it
        // would deduce the coin item's type.
        currencyBar->SetCurrencyItems({WeakRef(static_cast<UICurrencyItem*>(item))});
        bar.SetActive(true);
        farm.Frames(1);
    }
    IUser& User() { return farm.profile->Get<IUser>(); }
    // At rest the scale is 1. The small margin keeps rounding left by a finished tween from
    // counting as a pulse.
    bool Pulsing() const { return label->GetTransform().LocalScale().x > 1.001f; }

    Text* label = nullptr;
    TweenAnimation* pulse = nullptr;
    UICurrencyCoinItem* item = nullptr;
    UICurrencyBar* currencyBar = nullptr;
};

TEST_F(MoneyCounter, ShowsTheWalletFormattedAndEndsOnTheStoredValueAfterManyQuickChanges) {
    EXPECT_EQ(label->GetText(), CalculateHelper::FormatNumber(User().Money().Value()));
    // No frame runs between the 250 rewards and the spending, so the changes pile up faster than
    // one pulse can play. The expected text is then read from the wallet, so whatever was shown on
    // the way, the last stored value has to win.
    for (int i = 0; i < 250; ++i)
        User().ClaimReward(RewardItem(RewardType::Money, 7));
    User().SpendCurrency(CurrencyType::Money, 3);
    // Must outlast the 0.15 seconds of a pulse, or the last check would catch the label still
    // enlarged.
    farm.Frames(30);
    EXPECT_EQ(label->GetText(), CalculateHelper::FormatNumber(User().Money().Value()));
    EXPECT_EQ(item->Count(), User().Money().Value());
    EXPECT_FALSE(Pulsing()) << "the pulse comes back to its size";
}

TEST_F(MoneyCounter, PulsesOnAChangeOnlyAndIsShownAgainWithAWindow) {
    // The item already took in the amount when the bar was switched on, so this refresh brings
    // nothing new.
    currencyBar->Refresh();
    farm.Frames(1);
    EXPECT_FALSE(Pulsing()) << "a refresh with an unchanged amount";
    User().ClaimReward(RewardItem(RewardType::Money, 1500));
    // One frame is enough to catch the pulse under way; the twenty that follow let it finish.
    farm.Frames(1);
    EXPECT_TRUE(Pulsing());
    farm.Frames(20);
    EXPECT_FALSE(Pulsing());

    // Only the item is hidden and the bar stays active, so it takes the bar's reaction to the
    // newly shown window to bring the item back.
    item->Hide();
    uiSystem->ShowWindow<OtherPopup>();
    farm.Frames(2);
    EXPECT_TRUE(item->Object().ActiveSelf()) << "showing a window shows the amounts again";
}

} // namespace
