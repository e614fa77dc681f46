// Land plots and their purchase areas on a small farm: three plots in a chain (the second unlocked by
// the first, the third by the second), a wallet that really spends, and level data in memory that
// counts its saves. Payment runs go through the real activation area: the player stands in the
// area's trigger with the stick released.
#include "tests/game/fields/HarvestTestSupport.h"

#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/LandPlotSettings.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/fields/plots/PurchasingLandPlotController.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/profile/ITutorialData.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

// Keeps the plots' records in a plain vector that the tests seed, read and clear directly. A
// record's index is its position, and lookups go through at(), so asking for a plot without a
// record throws std::out_of_range instead of reading past the end.
class MemoryLevelData final : public ILevelData {
public:
    const EventStream<int>& LandPlotPurchased() const override { return purchased; }
    std::vector<LandPlotConfig>& LandPlotConfigs() override { return configs; }
    void SetLandPlotConfigs(std::vector<LandPlotConfig> c) override { configs = std::move(c); }
    // As the stored level data does: records already kept stay, the level's new plots are added.
    void Prepare(const std::vector<PriceData>& prices) override {
        // Starts at the number of records kept: with one saved record and three prices it adds
        // plots 1 and 2 and leaves plot 0 alone, and with as many records as prices it adds
        // nothing.
        for (size_t i = configs.size(); i < prices.size(); ++i)
            configs.emplace_back(static_cast<int>(i), prices[i].IntegerCount());
        ++prepares;
    }
    const LandPlotConfig& GetLandPlotConfig(int index) const override { return configs.at(index); }
    void TryPurchaseLandPlot(int index, int amount) override {
        // c refers to the stored element, so the assignment below replaces the record in place,
        // keeping its index, price and sowing stage. The amount goes in uncapped; staying within
        // the price is up to the payer, which the payment tests check.
        LandPlotConfig& c = configs.at(index);
        c = LandPlotConfig(c.Index(), c.PurchasePrice(), c.DonatedCount() + amount, c.SowingStateType());
        portions.push_back(amount);
        // The record is written before the event goes out, so a listener that asks about the plot
        // inside its callback already finds it bought. The completion test depends on this order.
        if (c.IsPurchased())
            purchased.Invoke(index);
    }
    bool IsLandPlotPurchased(int index) const override { return configs.at(index).IsPurchased(); }
    void SetPlantingState(int, SowingStateType) override {}
    void Reset() override { configs.clear(); }

    Event<int> purchased;
    std::vector<LandPlotConfig> configs;
    std::vector<int> portions; // every payment that reached the level data
    int prepares = 0;
};

// One balance stands for every currency, because the CurrencyType arguments are ignored. Rewards
// and upgrades do nothing here.
class Wallet final : public IUser {
public:
    const EventStream<CurrencyType, int>& CurrencyChanged() const override { return changed; }
    const ReadOnlyReactiveProperty<int>& Money() const override { return money; }
    const ReadOnlyReactiveDictionary<MachineType, int>& MachineUpgrades() const override { return machines; }
    const ReadOnlyReactiveDictionary<AttachmentUpgradeType, int>& AttachmentUpgrades() const override {
        return attachments;
    }
    ReactiveProperty<int>& GetCurrencyProperty(CurrencyType) override { return money; }
    bool CanPurchase(CurrencyType, int count) const override { return money.Value() >= count; }
    // Does not ask CanPurchase first, so a payer that overdraws leaves a negative balance for the
    // tests to see.
    void SpendCurrency(CurrencyType, int count) override { money.Set(money.Value() - count); }
    void ClaimReward(const std::vector<RewardItem>&) override {}
    void ClaimReward(const RewardItem&) override {}
    void Upgrade(AttachmentUpgradeType) override {}
    int GetUpgradeLevel(AttachmentUpgradeType) const override { return 0; }
    void Upgrade(MachineType) override {}
    int GetUpgradeLevel(MachineType) const override { return 0; }

    Event<CurrencyType, int> changed;
    ReactiveProperty<int> money{0};
    ReactiveDictionary<MachineType, int> machines;
    ReactiveDictionary<AttachmentUpgradeType, int> attachments;
};

// The pieces of one plot, pushed by Build in index order so that parts[i] belongs to Plot i. The
// pointers own nothing.
struct PlotParts {
    LandPlot* plot;
    PurchaseLandPlotArea* area;
    SceneObject* locked;
    SceneObject* unlocked;
    Text* label;
};

class LandPlots : public HarvestFixture {
protected:
    // The area boxes are 4 units wide and centred on z = 0, so this point lies far outside them.
    static constexpr Vec3 kAway{0, 0, 40};

    LandPlots() {
        // Two seconds of payment along a straight line: 16 portions of 1/8 s.
        settings.PurchaseTime = 2.0f;
        // On a straight line half the time pays half the amount, which keeps the expected numbers
        // round: 1 s of the 2 s pays 500 of 1000.
        settings.PurchaseCurve = Curve::Linear();
        player = &SpawnPlayer(kAway);
        // The fixture's container holds a wallet nobody spends from: these are injected by hand.
        scenes.SetResolver(nullptr);
    }

    // Plots at x = 0, 20, 40; each but the first unlocked by the one before it.
    void Build(std::vector<int> prices, bool ignoreTransitionOfSecond = false,
               const std::function<void(SceneObject&)>& beforeWaking = {}) {
        SceneObject& root = scene.CreateObject("Plots");
        root.SetActive(false); // wakes once wired, as a loaded scene does
        for (size_t i = 0; i < prices.size(); ++i) {
            SceneObject& o = root.CreateChild("Plot" + std::to_string(i));
            // Centres 20 units apart against boxes 4 wide: a player standing in one area cannot
            // touch its neighbour.
            o.GetTransform().SetPosition(Vec3(20.0f * static_cast<float>(i), 0, 0));
            SceneObject& locked = o.CreateChild("Locked");
            SceneObject& unlocked = o.CreateChild("Unlocked");
            SceneObject& areaObject = o.CreateChild("Area");
            areaObject.AddComponent<BoxCollider>().SetTrigger(true);
            areaObject.GetComponent<BoxCollider>()->SetSize(Vec3(4));
            SceneObject& labelObject = areaObject.CreateChild("Price");
            labelObject.AddComponent<RectTransform>();
            Text& label = labelObject.AddComponent<Text>();
            auto& area = areaObject.AddComponent<PurchaseLandPlotArea>();
            area.Construct(*progressBar, globalData, *joystick, haptics, levelData, flow, wallet, settings,
                           nullptr, nullptr);
            // Four frames of 1/8 s. A stay of 3 s is therefore 0.5 s of waiting, 2 s of paying and
            // 0.5 s to spare.
            area.SetActivationDelay(0.5f);
            area.SetPriceLabel(&label);
            LandPlot& plot = o.AddComponent<LandPlot>();
            plot.Construct(levelData, flow);
            UnlockConfig config;
            config.PriceData = PriceData(CurrencyType::Money, static_cast<float>(prices[i]));
            if (i > 0) {
                UnlockConditionConfig condition;
                // The previous plot was pushed at the end of the last pass, so parts[i - 1] exists
                // by now; building the chain in any other order would break this.
                condition._landPlot = WeakRef(parts[i - 1].plot);
                config.UnlockConditions.push_back(condition);
            }
            plot.SetAuthored(config, &locked, &unlocked, &area, ignoreTransitionOfSecond && i == 1);
            parts.push_back({&plot, &area, &locked, &unlocked, &label});
        }
        std::vector<Handle<LandPlot>> handles;
        for (const PlotParts& p : parts)
            handles.push_back(WeakRef(p.plot));
        controller = &root.AddComponent<LandPlotController>();
        controller->Construct(levelData, globalData);
        controller->SetLandPlots(handles);
        // The last moment to add components while the root is asleep, so that they wake together
        // with the plots and with their references set. LandShow adds its show controller here.
        if (beforeWaking)
            beforeWaking(root);
        root.SetActive(true);
        Frames();
        // Subscribing after the farm has woken and run its first frame means that events lists
        // what happened during play and not what was raised while loading.
        for (PlotParts& p : parts) {
            subscriptions.push_back(p.plot->Purchased().Subscribe(
                [this](IPurchasable& x) { events.push_back("bought " + Name(x)); }));
            subscriptions.push_back(p.plot->AvailabilityChanged().Subscribe(
                [this](IPurchasable& x) { events.push_back("offered " + Name(x)); }));
        }
    }
    // Casts across from the interface to the Component side of the same object to reach the scene
    // object's name. A purchasable that is not a Component makes the reference cast throw
    // std::bad_cast.
    static std::string Name(IPurchasable& p) { return dynamic_cast<Component&>(p).Object().Name(); }

    // In, stick released, for `seconds` (the activation takes 0.5 s of it); then out.
    void Stay(int plot, float seconds) {
        player->GetTransform().SetPosition(parts[plot].area->GetTransform().Position());
        Run(seconds);
        player->GetTransform().SetPosition(kAway);
        // A frame at the far position lets the trigger notice that the player has gone, so the
        // next Stay is a fresh entry.
        Frames();
    }
    int Donated(int plot) const { return levelData.configs.at(plot).DonatedCount(); }

    MemoryLevelData levelData;
    Wallet wallet;
    LevelFlowController flow;
    LandPlotSettings settings;
    harvest_test::TestPlayer* player = nullptr;
    LandPlotController* controller = nullptr;
    std::vector<PlotParts> parts;
    std::vector<std::string> events;
    // Declared after events and so destroyed before it, since the lambdas behind these
    // subscriptions write to that vector.
    std::vector<Subscription> subscriptions;
};

} // namespace

// ---------------------------------------------------------------- looks and unlocking

TEST_F(LandPlots, ALevelStartsFromOneFreshRecordPerPlotAndShowsOnlyWhatItsConditionsAllow) {
    levelData.configs = {LandPlotConfig(0, 0)}; // a save from a level with fewer plots
    Build({0, 1000, 2000});
    ASSERT_EQ(levelData.configs.size(), 3u);
    EXPECT_EQ(levelData.prepares, 1);
    EXPECT_EQ(levelData.configs[1], LandPlotConfig(1, 1000)) << "nothing paid, no stage";
    // Price 0 is bought from the start: its field look, no sign, no area.
    EXPECT_TRUE(parts[0].unlocked->ActiveSelf());
    EXPECT_FALSE(parts[0].locked->ActiveSelf());
    EXPECT_FALSE(parts[0].area->Object().ActiveSelf());
    // The next plot is offered: fenced, with its price.
    EXPECT_TRUE(parts[1].plot->Object().ActiveSelf());
    EXPECT_TRUE(parts[1].locked->ActiveSelf());
    EXPECT_FALSE(parts[1].unlocked->ActiveSelf());
    EXPECT_TRUE(parts[1].area->Object().ActiveSelf());
    EXPECT_EQ(parts[1].label->GetText(), "1K");
    // The third waits for the second: hidden, and standing where it would be buys nothing.
    EXPECT_FALSE(parts[2].plot->Object().ActiveSelf());
    // More than the 2000 asked, and 3 s is long enough to pay it, so being hidden is the one thing
    // that keeps this plot from being bought.
    wallet.money.Set(5000);
    Stay(2, 3.0f);
    EXPECT_EQ(Donated(2), 0);
    EXPECT_EQ(wallet.money.Value(), 5000);
    EXPECT_TRUE(events.empty()) << "a restored farm opens without camera shows";
}

TEST_F(LandPlots, BuyingAPlotSwapsItsLookAndOffersTheNextInOneRefreshInArrayOrder) {
    Build({0, 1000, 2000});
    flow.Start();
    // Exactly the price of plot 1, so nothing is left to pay into plot 2 once it is offered.
    wallet.money.Set(1000);
    Stay(1, 3.0f);
    ASSERT_TRUE(levelData.IsLandPlotPurchased(1));
    // The whole list is compared, so a repeated notice, or an offer raised before the purchase,
    // fails here too.
    EXPECT_EQ(events, (std::vector<std::string>{"bought Plot1", "offered Plot2"}));
    EXPECT_TRUE(parts[1].unlocked->ActiveSelf());
    EXPECT_FALSE(parts[1].locked->ActiveSelf());
    EXPECT_FALSE(parts[1].area->Object().ActiveSelf());
    EXPECT_TRUE(parts[2].plot->Object().ActiveSelf());
    EXPECT_TRUE(parts[2].area->Object().ActiveSelf());
}

TEST_F(LandPlots, APlotThatSkipsTheShowChangesItsLookButRaisesNoPurchase) {
    Build({0, 1000, 2000}, /*ignoreTransitionOfSecond=*/true);
    flow.Start();
    wallet.money.Set(1000);
    Stay(1, 3.0f);
    ASSERT_TRUE(levelData.IsLandPlotPurchased(1));
    EXPECT_TRUE(parts[1].unlocked->ActiveSelf());
    // There is no "bought Plot1", yet the next plot is still offered: the flag silences the notice
    // without breaking the chain.
    EXPECT_EQ(events, (std::vector<std::string>{"offered Plot2"}));
}

// ---------------------------------------------------------------- the day's end

TEST_F(LandPlots, TheFarmIsCompletedByTheLastPaymentAndForgottenWhenTheDayEnds) {
    Build({0, 1000, 2000});
    flow.Start();
    // Plot 1 takes 1000 and leaves 1500, less than the 2000 of plot 2, so the short stay below
    // cannot finish the farm.
    wallet.money.Set(2500);
    EXPECT_FALSE(controller->IsCompleted()) << "two plots left";
    Stay(1, 3.0f);
    ASSERT_TRUE(levelData.IsLandPlotPurchased(1));
    EXPECT_FALSE(controller->IsCompleted()) << "one plot left";
    Stay(2, 1.5f); // a part of the price paid, then out
    EXPECT_GT(Donated(2), 0);
    EXPECT_FALSE(controller->IsCompleted()) << "the last plot partly paid";
    wallet.money.Set(5000);
    bool completedAtPurchase = false;
    // Samples IsCompleted from inside the purchase event. A controller that caught up a frame
    // later would leave the flag false, although the check after the stay would still pass.
    Subscription watch =
        levelData.purchased.Subscribe([&](int) { completedAtPurchase = controller->IsCompleted(); });
    Stay(2, 3.0f);
    EXPECT_TRUE(completedAtPurchase) << "true from the purchase that bought the last plot";
    EXPECT_TRUE(controller->IsCompleted());
    // The day's end forgets the records: the old farm is no longer whole (and nothing throws).
    levelData.Reset();
    // With the records cleared, at() would throw for any index, so the controller has to cope with
    // missing records before it reads one.
    EXPECT_FALSE(controller->IsCompleted());
}

TEST_F(LandPlots, AFarmRestoredWithEveryPlotBoughtIsCompletedAndAnEmptyFarmIsNot) {
    // Records 1 and 2 have as much donated as they cost and plot 0 is free, so all three count as
    // bought without a payment in this run.
    levelData.configs = {LandPlotConfig(0, 0), LandPlotConfig(1, 1000, 1000, SowingStateType::Planting),
                         LandPlotConfig(2, 2000, 2000, SowingStateType::Planting)};
    Build({0, 1000, 2000});
    EXPECT_TRUE(controller->IsCompleted()) << "a restart after the last purchase";
    SceneObject& none = scene.CreateObject("NoPlots");
    none.SetActive(false);
    // Has no plots of its own but shares level data in which all the records are bought, so the
    // answer must come from the controller's own plots and not from the records.
    LandPlotController& empty = none.AddComponent<LandPlotController>();
    empty.Construct(levelData, globalData);
    none.SetActive(true);
    EXPECT_FALSE(empty.IsCompleted()) << "a level without plots has nothing to complete";
}

// ---------------------------------------------------------------- payment

struct PaymentCase {
    // Also becomes the suffix of the gtest name, so it must be unique and hold just letters,
    // digits and underscores.
    std::string name;
    int price;
    // Put into the record before the level is built, as a payment broken off earlier would leave
    // it.
    int paidBefore;
    int balance;
    float stay; // seconds in the area, activation included
    // The plot's total after the stay, paidBefore included: 400 before and 250 paid now make 650.
    int paidAfter;
    // What is still owed, in short form: 1000 - 650 shows as 350, and an untouched 1000 as 1K.
    std::string label;
};
// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// PaymentCase; without it a failure would print the struct's raw bytes.
void PrintTo(const PaymentCase& c, std::ostream* os) {
    *os << c.name;
}

class Payments : public LandPlots, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Payments, PayWhatTheWalletAndThePriceAllowInGrowingPortions) {
    const PaymentCase& c = GetParam();
    // All three records are present before Build, so Prepare adds none and plot 1 keeps its
    // paidBefore.
    levelData.configs = {LandPlotConfig(0, 0), LandPlotConfig(1, c.price, c.paidBefore, std::nullopt),
                         LandPlotConfig(2, 2000)};
    Build({0, c.price, 2000});
    flow.Start();
    wallet.money.Set(c.balance);
    Stay(1, c.stay);
    EXPECT_EQ(Donated(1), c.paidAfter);
    // Money out equals money in: with a balance of 250, 250 - (650 - 400) leaves 0.
    EXPECT_EQ(wallet.money.Value(), c.balance - (c.paidAfter - c.paidBefore)) << "the wallet paid the plot";
    EXPECT_GE(wallet.money.Value(), 0);
    EXPECT_LE(Donated(1), c.price) << "never overpaid";
    EXPECT_EQ(parts[1].label->GetText(), c.label);
    for (int portion : levelData.portions)
        EXPECT_GT(portion, 0) << "a portion of nothing saves nothing";
    // Portions grow along the curve; each reached the level data on its own.
    if (c.paidAfter > c.paidBefore && c.stay >= 2.5f) {
        // A stay of 2.5 s covers the wait and the full 2 s of paying. The case with 250 in the
        // wallet must reach 8 portions as well; paid at the pace of the 600 owed, 37.5 a frame,
        // the money would be gone after seven.
        EXPECT_GE(levelData.portions.size(), 8u);
    }
}

// The half-way case has 1 s of paying, hence 500. The odd price splits into 16 steps of 62.3125,
// so whole-number portions must make up for their rounding and still add up to 997.
INSTANTIATE_TEST_SUITE_P(
    LandPlots, Payments,
    ::testing::Values(PaymentCase{"EnoughMoneyPaysTheRestAndBuys", 1000, 400, 1000, 3.0f, 1000, "0"},
                      PaymentCase{"LessMoneyPaysAllOfItAndLeavesTheRest", 1000, 400, 250, 3.0f, 650, "350"},
                      PaymentCase{"NoMoneyPaysNothing", 1000, 0, 0, 3.0f, 0, "1K"},
                      PaymentCase{"LeavingHalfWayKeepsWhatWasPaid", 1000, 0, 5000, 1.5f, 500, "500"},
                      PaymentCase{"AnOddPriceEndsExactlyOnIt", 997, 0, 5000, 3.0f, 997, "0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LandPlots, AnInterruptedPaymentResumesFromWhatWasPaidAndTheNextStayFinishesIt) {
    Build({0, 1000, 2000});
    flow.Start();
    wallet.money.Set(1000);
    Stay(1, 1.5f); // half a second of activation, one second of the two of paying
    const int first = Donated(1);
    EXPECT_EQ(first, 500);
    EXPECT_EQ(wallet.money.Value(), 500);
    EXPECT_FALSE(levelData.IsLandPlotPurchased(1));
    // The 500 still owed is paid after a new activation wait, and both the plot and the wallet
    // must come out even.
    Stay(1, 3.0f);
    EXPECT_TRUE(levelData.IsLandPlotPurchased(1));
    EXPECT_EQ(Donated(1), 1000);
    EXPECT_EQ(wallet.money.Value(), 0);
}

TEST_F(LandPlots, ACurveOvershootingItsEndNeverPaysMoreThanThePriceOrTheWallet) {
    // Rises to 1.4 at half time and ends at 1.2. Followed without a limit, it would ask for 840
    // when 600 is to be paid, so the payment has to be capped.
    settings.PurchaseCurve = Curve({{0, 0}, {0.5f, 1.4f}, {1, 1.2f}});
    Build({0, 1000, 2000});
    flow.Start();
    wallet.money.Set(600);
    Stay(1, 3.0f);
    EXPECT_EQ(Donated(1), 600);
    EXPECT_EQ(wallet.money.Value(), 0);
}

TEST_F(LandPlots, TouchingTheStickWhileWaitingStopsThePaymentBeforeItStarts) {
    Build({0, 1000, 2000});
    flow.Start();
    wallet.money.Set(1000);
    player->GetTransform().SetPosition(parts[1].area->GetTransform().Position());
    // Lets the area see the player and begin its wait, so that the press falls inside the 0.5 s.
    Frames();
    Press();
    Run(3.0f);
    EXPECT_EQ(Donated(1), 0);
    // The test has not moved the player out, so letting go of the stick must be enough to begin
    // the wait anew.
    Lift();
    Run(3.0f);
    EXPECT_EQ(Donated(1), 1000);
}

TEST_F(LandPlots, APriceInACurrencyWithoutABalanceIsAnErrorNamingThePlotAndTheField) {
    SceneObject& o = scene.CreateObject("Plot9");
    // Stays asleep, as Prepare is called by hand below.
    o.SetActive(false);
    LandPlot& plot = o.AddComponent<LandPlot>();
    UnlockConfig config;
    config.PriceData = PriceData(CurrencyType::Ads);
    // The looks and the area can be null because the price is expected to be refused.
    plot.SetAuthored(config, nullptr, nullptr, nullptr);
    try {
        plot.Prepare(0);
        // Reached when Prepare returns normally. An exception of another type passes the handler
        // below and fails the test by itself.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Plot9"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("UnlockConfig.PriceData"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------- the camera show of new land

namespace {

// Starts out finished, which lets the show run; a test that needs the tutorial still going sets an
// earlier step.
class Tutorial final : public ITutorialData {
public:
    const ReadOnlyReactiveProperty<TutorialStep>& Step() const override { return step; }
    bool IsCompleted() const override { return step.Value() == TutorialStep::Finish; }
    void SetupStep(TutorialStep s) override { step.Set(s); }
    ReactiveProperty<TutorialStep> step{TutorialStep::Finish};
};

class LandShow : public LandPlots {
protected:
    // The show controller on the plots' parent, as the level scenes carry it.
    void BuildShown(std::vector<int> prices, bool ignoreTransitionOfSecond = false) {
        // Build runs this callback before it wakes the root, so the show controller already has
        // its dependencies when it wakes.
        Build(std::move(prices), ignoreTransitionOfSecond, [this](SceneObject& root) {
            show = &root.AddComponent<PurchasingLandPlotController>();
            show->Construct(globalData, nullptr, tutorial);
        });
    }
    // Stands in plot `plot`'s area and follows the show frame by frame for `seconds`: what it showed, and
    // from when (seconds after the plot was bought), "player" for the return.
    std::vector<std::string> Watch(int plot, float seconds) {
        player->GetTransform().SetPosition(parts[plot].area->GetTransform().Position());
        std::vector<std::string> seen;
        IPurchasable* last = nullptr;
        bool wasShowing = false;
        // Stays -1 until the purchase; up to then t below is simply the time watched so far, since
        // frame + 1 frames have run.
        int boughtAt = -1;
        for (int frame = 0; frame < seconds / kDt; ++frame) {
            Frames();
            if (boughtAt < 0 && levelData.IsLandPlotPurchased(plot))
                boughtAt = frame;
            // Gives 0 in the frame of the purchase and 2.5 twenty frames later.
            const float t = static_cast<float>(frame - boughtAt) * kDt;
            char when[16];
            std::snprintf(when, sizeof when, "%.1f", t);
            // Notes changes and not frames, so a plot shown for 2.5 s gives a single entry. Null
            // means that the player is in view again.
            if (show->Shown() != last) {
                last = show->Shown();
                seen.push_back((last ? Name(*last) : std::string("player")) + "@" + when);
            }
            // The controller still counts as showing for a while after the return to the player,
            // so the end gets an entry of its own.
            if (wasShowing && !show->IsShowing())
                seen.push_back(std::string("idle@") + when);
            wasShowing = show->IsShowing();
        }
        player->GetTransform().SetPosition(kAway);
        return seen;
    }

    Tutorial tutorial;
    PurchasingLandPlotController* show = nullptr;
};

} // namespace

TEST_F(LandShow, ShowsTheBoughtPlotThenTheNewlyOfferedOneForShowTimeEachThenThePlayer) {
    BuildShown({0, 1000, 2000});
    ASSERT_EQ(show->Purchasables().size(), 6u) << "each plot and each purchase area";
    flow.Start();
    // One purchase leads to two shows of 2.5 s each, and the controller goes idle 2 s after the
    // return: 0, 2.5, 5 and 7.
    wallet.money.Set(1000);
    // Frames of 1/8 s: the 0.1 s before the first show ends within the frame of the purchase.
    EXPECT_EQ(Watch(1, 10.0f),
              (std::vector<std::string>{"Plot1@0.0", "Plot2@2.5", "player@5.0", "idle@7.0"}));
    EXPECT_EQ(show->QueuedCount(), 0u);
}

TEST_F(LandShow, APlotThatSkipsTheShowIsNotShownButWhatItOffersIs) {
    BuildShown({0, 1000, 2000}, /*ignoreTransitionOfSecond=*/true);
    flow.Start();
    wallet.money.Set(1000);
    // With one show fewer everything after it comes 2.5 s sooner: the return at 2.5 and idle at
    // 4.5.
    EXPECT_EQ(Watch(1, 10.0f), (std::vector<std::string>{"Plot2@0.0", "player@2.5", "idle@4.5"}));
}

TEST_F(LandShow, BeforeTheTutorialIsOverNothingIsShownNorKeptForLater) {
    // Set before the level is built, so the show controller wakes while the tutorial is still
    // running.
    tutorial.step.Set(TutorialStep::BuyField);
    BuildShown({0, 1000, 2000});
    flow.Start();
    wallet.money.Set(1000);
    EXPECT_TRUE(Watch(1, 5.0f).empty());
    EXPECT_EQ(show->QueuedCount(), 0u);
    // Without a real purchase the two checks above would pass without proving anything.
    ASSERT_TRUE(levelData.IsLandPlotPurchased(1));
}
