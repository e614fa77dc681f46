// The barn: the player standing in its area takes its stock at an even rate over the delivery time and
// keeps what moved on leaving; a store that refuses a crop stops the transfer; the bubble shows inside
// the squared bubble distance only.
#include "tests/game/fields/HarvestTestSupport.h"

#include "game/buildings/Barn.h"
#include "game/machines/StaffHarvestBackpack.h"
#include "game/machines/StaffSettings.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"

#include <vector>

using namespace engine;
using namespace furrow;
using harvest_test::HarvestFixture;

namespace {

// A staff worker's body as the barn sees it: a holder with a store of the worker's kind.
class StaffHolder : public Component, public IBackpack {
public:
    IHarvestBackpack* HarvestBackpack() const override { return _store; }
    void SetHarvestBackpack(IHarvestBackpack* store) override { _store = store; }
    void Init(IHarvestBackpack& store) override { _store = &store; }

private:
    IHarvestBackpack* _store = nullptr;
};

class Barns : public HarvestFixture {
protected:
    static constexpr Vec3 kAway{30, 0, 0};

    Barns() {
        staffSettings.BarnBackpackSingleHarvestCapacity = 50;
        staffSettings.StaffBackpackCapacity = 20;
        container.BindInstance(staffSettings);
        bubble = &ui.CreateObject("UIWorldHarvestContainer").AddComponent<UIWorldHarvestContainer>();
        container.BindInstance(*bubble);

        SceneObject& o = scene.CreateObject("Barn", false);
        o.AddComponent<BoxCollider>().SetTrigger(true);
        o.GetComponent<BoxCollider>()->SetSize(Vec3(4));
        BarnBackpack& backpack = o.AddComponent<BarnBackpack>(std::vector<HarvestType>{HarvestType::Corn});
        barn = &o.AddComponent<Barn>();
        barn->SetBackpack(&backpack);
        barn->SetDeliveryTime(2);
        barn->SetActivationDelay(0.25f);
        barn->SetBubbleDistance(100);
        o.SetActive(true);
        player = &SpawnPlayer(kAway);
    }

    IHarvestBackpack& Stock() { return *barn->HarvestBackpack(); }
    int Carried() { return player->Store().GetCount(HarvestType::Corn); }
    void Place(Component& who, Vec3 where) {
        who.GetTransform().SetPosition(where);
        Frames();
    }

    StaffSettings staffSettings;
    UIWorldHarvestContainer* bubble = nullptr;
    Barn* barn = nullptr;
    harvest_test::TestPlayer* player = nullptr;
};

} // namespace

TEST_F(Barns, APlayerInTheAreaTakesTenItemsEvenlyOverTheDeliveryTime) {
    Stock().Collect(HarvestType::Corn, 10);
    Place(*player, Vec3(0));
    Frames(2); // the activation delay: 0.25 s at 1/8 s a step
    ASSERT_EQ(Carried(), 0);
    std::vector<int> carried;
    for (int step = 0; step < 16; ++step) {
        Frames();
        carried.push_back(Carried());
    }
    // floor(10 × k/16): an item about every 0.2 s, the last one at 2 s.
    EXPECT_EQ(carried, (std::vector<int>{0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10}));
    EXPECT_EQ(Stock().GetCount(HarvestType::Corn), 0);
}

TEST_F(Barns, LeavingHalfWayKeepsWhatMovedAndTheRestStaysInTheBarn) {
    Stock().Collect(HarvestType::Corn, 10);
    Place(*player, Vec3(0));
    Frames(2 + 8); // the delay, then one second of the two
    Place(*player, kAway);
    const int kept = Carried();
    EXPECT_EQ(kept, 5);
    Run(3);
    EXPECT_EQ(Carried(), kept);
    EXPECT_EQ(Stock().GetCount(HarvestType::Corn), 10 - kept);
}

TEST_F(Barns, AStaffWorkerUnloadingACropTheBarnDoesNotListMovesNothing) {
    SceneObject& worker = scene.CreateObject("Staff");
    StaffHolder& staff = worker.AddComponent<StaffHolder>();
    StaffHarvestBackpack store(&worker.GetTransform());
    store.Construct(staffSettings);
    staff.Init(store);
    store.Collect(HarvestType::Wheat, 4);
    store.Collect(HarvestType::Corn, 3);
    CancellationSource token;
    barn->CollectAsync(staff, *barn, token.Token()).Forget();
    Run(2.5f);
    // The corn on top moves; the wheat under it is refused, goes back on top and stops the rest.
    EXPECT_EQ(Stock().GetCount(HarvestType::Corn), 3);
    EXPECT_EQ(Stock().GetCount(HarvestType::Wheat), 0);
    EXPECT_EQ(store.GetCount(HarvestType::Wheat), 4);
}

TEST_F(Barns, TheBubbleShowsOnlyStrictlyInsideTheSquaredDistance) {
    Stock().Collect(HarvestType::Corn, 2);
    Place(*player, Vec3(10, 0, 0)); // squared distance 100, equal to the bubble distance
    EXPECT_FALSE(barn->IsBubbleActive());
    EXPECT_FALSE(bubble->IsShown());
    Place(*player, Vec3(9.9f, 0, 0));
    EXPECT_TRUE(barn->IsBubbleActive());
    EXPECT_TRUE(bubble->IsShown());
    Place(*player, kAway);
    EXPECT_FALSE(bubble->IsShown());
}
