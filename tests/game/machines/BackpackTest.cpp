/*
 * The harvest stores are tested first on their own and then through the scene components that
 * build them. The shared tests use the player store, which has no limit, to show the common
 * behaviour: an ordered item list and a count table by crop that must agree after every call. The
 * variant tests then compare what CanCollect answers, which is advice to the caller, since Collect
 * itself takes a crop the store would refuse. The component tests add a container, because a
 * component must be injected before Init can build its store.
 */
#include "game/machines/Backpack.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "game/machines/BarnHarvestBackpack.h"
#include "game/machines/ConverterHarvestBackpack.h"
#include "game/machines/PlayerHarvestBackpack.h"
#include "game/machines/StaffHarvestBackpack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace furrow;

namespace {

using Counts = std::vector<std::pair<HarvestType, std::int32_t>>;

// Copies the entries in the dictionary's own iteration order, so a comparison with Counts checks
// the order of the crops as well as their numbers.
Counts CountsOf(const IHarvestBackpack& store) {
    return Counts(store.CollectedHarvestsDictionary().begin(), store.CollectedHarvestsDictionary().end());
}

std::vector<HarvestType> ItemsOf(const IHarvestBackpack& store) {
    return store.CollectedHarvests().Items();
}

// What list observers see: the count reported and the store's own counts at that moment.
struct CountWatch {
    std::vector<int> counts;
    std::vector<std::int32_t> wheatAtNotice;
    // Declared last so that both vectors exist before the callback can run and are still there
    // when the subscription is destroyed.
    engine::Subscription subscription;

    // The callback captures this and the store by reference, so a watch must stay where it was
    // built and must not outlive its store. Subscribing reports nothing by itself; the first entry
    // comes from the first change to the list.
    explicit CountWatch(const IHarvestBackpack& store)
        : subscription(store.CollectedHarvests().ObserveCountChanged().Subscribe([this, &store](int count) {
              counts.push_back(count);
              wheatAtNotice.push_back(store.GetCount(HarvestType::Wheat));
          })) {}
};

// The barn limit applies to each crop and the staff limit to all crops together. Tests pass 0 for
// the limit that their store does not read.
StaffSettings Capacities(std::int32_t barnPerCrop, std::int32_t staffTotal) {
    StaffSettings settings;
    settings.BarnBackpackSingleHarvestCapacity = barnPerCrop;
    settings.StaffBackpackCapacity = staffTotal;
    return settings;
}

} // namespace

// ---- the shared store -------------------------------------------------------------------------------

TEST(HarvestBackpack, GetReturnsTheNewestItemAndRemovesTheFirstOfItsKind) {
    PlayerHarvestBackpack store(nullptr);
    store.Collect(HarvestType::Wheat);
    store.Collect(HarvestType::Corn);
    store.Collect(HarvestType::Wheat);

    EXPECT_EQ(store.Get(), HarvestType::Wheat);

    // The value returned comes from the end of the list, but the item removed is the first one
    // equal to it. From Wheat, Corn, Wheat the call leaves Corn, Wheat; removing the last entry
    // instead would leave Wheat, Corn.
    EXPECT_EQ(ItemsOf(store), (std::vector<HarvestType>{HarvestType::Corn, HarvestType::Wheat}));
    EXPECT_EQ(store.GetCount(HarvestType::Wheat), 1);
    EXPECT_EQ(store.GetCount(HarvestType::Corn), 1);
}

TEST(HarvestBackpack, CollectManyNotifiesOncePerItemAfterTheCountIsSet) {
    PlayerHarvestBackpack store(nullptr);
    CountWatch watch(store);

    store.Collect(HarvestType::Wheat, 3);

    // The list reports its size after each append, so one call for three items gives 1, 2 and 3
    // rather than a single 3.
    EXPECT_EQ(watch.counts, (std::vector<int>{1, 2, 3}));
    // Observers are told about the list after the counts are final.
    EXPECT_EQ(watch.wheatAtNotice, (std::vector<std::int32_t>{3, 3, 3}));
    EXPECT_EQ(ItemsOf(store), std::vector<HarvestType>(3, HarvestType::Wheat));
}

TEST(HarvestBackpack, GetManyRemovesTheOldestOfThatKindAndNotifiesPerItem) {
    PlayerHarvestBackpack store(nullptr);
    for (HarvestType type :
         {HarvestType::Wheat, HarvestType::Corn, HarvestType::Wheat, HarvestType::Tomato, HarvestType::Wheat})
        store.Collect(type);
    CountWatch watch(store);

    store.Get(HarvestType::Wheat, 2);

    // The list was Wheat, Corn, Wheat, Tomato, Wheat. Taking two Wheat from the front removes the
    // first and third entries and leaves the others in order.
    EXPECT_EQ(ItemsOf(store),
              (std::vector<HarvestType>{HarvestType::Corn, HarvestType::Tomato, HarvestType::Wheat}));
    EXPECT_EQ(watch.counts, (std::vector<int>{4, 3}));
    // The wheat count drops from 3 to 1 before the first removal is reported, so an observer never
    // sees the halfway value 2.
    EXPECT_EQ(watch.wheatAtNotice, (std::vector<std::int32_t>{1, 1}));
}

TEST(HarvestBackpack, CountsKeepEveryCropEverHeldInFirstHeldOrder) {
    PlayerHarvestBackpack store(nullptr);
    EXPECT_EQ(store.GetCount(HarvestType::Milk), 0);
    // Reading the count of a crop that was never held gives 0 without adding an entry for it.
    EXPECT_FALSE(store.CollectedHarvestsDictionary().ContainsKey(HarvestType::Milk));

    store.Collect(HarvestType::Tomato);
    store.Collect(HarvestType::Wheat, 2);
    store.Get(HarvestType::Tomato, 1);

    // Tomato keeps its entry and its first place after its count falls to 0, so anything that
    // walks the table must expect zero counts.
    EXPECT_EQ(CountsOf(store), (Counts{{HarvestType::Tomato, 0}, {HarvestType::Wheat, 2}}));
}

TEST(HarvestBackpack, CollectingZeroStillEntersTheCrop) {
    PlayerHarvestBackpack store(nullptr);
    CountWatch watch(store);
    store.Collect(HarvestType::Egg, 0);
    // The entry is made even though no item is added, and the list stays silent because its size
    // did not change.
    EXPECT_EQ(CountsOf(store), (Counts{{HarvestType::Egg, 0}}));
    EXPECT_TRUE(watch.counts.empty());
}

TEST(HarvestBackpack, TakingWhatIsNotHeldThrowsAndChangesNothing) {
    PlayerHarvestBackpack store(nullptr);
    EXPECT_THROW(store.Get(), std::out_of_range);

    store.Collect(HarvestType::Corn, 2);
    store.Collect(HarvestType::Wheat);
    CountWatch watch(store);

    // Three items are held in all but only two are Corn, so the amount has to be checked against
    // the count of that crop and not against the length of the list.
    EXPECT_THROW(store.Get(HarvestType::Corn, 3), std::out_of_range);
    EXPECT_THROW(store.Get(HarvestType::Milk, 1), std::out_of_range);
    // A negative amount is refused in both directions, but with different types: out_of_range when
    // taking and invalid_argument when collecting.
    EXPECT_THROW(store.Get(HarvestType::Corn, -1), std::out_of_range);
    EXPECT_THROW(store.Collect(HarvestType::Corn, -2), std::invalid_argument);

    // Each refusal has to come before the first change. A check made while removing would already
    // have taken two Corn before failing on the third, and the watch would have seen it.
    EXPECT_EQ(CountsOf(store), (Counts{{HarvestType::Corn, 2}, {HarvestType::Wheat, 1}}));
    EXPECT_EQ(ItemsOf(store),
              (std::vector<HarvestType>{HarvestType::Corn, HarvestType::Corn, HarvestType::Wheat}));
    EXPECT_TRUE(watch.counts.empty());
}

TEST(HarvestBackpack, TakingNoneOfAnAbsentCropIsANoOp) {
    PlayerHarvestBackpack store(nullptr);
    store.Get(HarvestType::Milk, 0);
    // Unlike collecting zero, taking zero of an unknown crop does not enter it in the table.
    EXPECT_EQ(store.CollectedHarvestsDictionary().Count(), 0);
}

// ---- what each variant accepts ----------------------------------------------------------------------

TEST(PlayerHarvestBackpack, AcceptsEverythingWithoutLimit) {
    PlayerHarvestBackpack store(nullptr);
    store.Collect(HarvestType::Wheat, 10000);
    for (HarvestType type : EnumTraits<HarvestType>::Values())
        EXPECT_TRUE(store.CanCollect(type)) << EnumTraits<HarvestType>::ToName(type);
}

TEST(StaffHarvestBackpack, FullAtTheTotalCapacityOverAllCropsAndAcceptsAgainAfterOneGet) {
    StaffSettings settings = Capacities(0, 3);
    StaffHarvestBackpack store(nullptr);
    store.Construct(settings);

    store.Collect(HarvestType::Wheat, 2);
    EXPECT_TRUE(store.CanCollect(HarvestType::Corn));
    store.Collect(HarvestType::Corn);
    // Two Wheat and one Corn reach the capacity of 3. The total decides, so even a crop with no
    // items in the store is refused.
    for (HarvestType type : EnumTraits<HarvestType>::Values())
        EXPECT_FALSE(store.CanCollect(type)) << EnumTraits<HarvestType>::ToName(type);

    EXPECT_EQ(store.Get(), HarvestType::Corn);
    // One Get brings the total down to 2, and the free place is open to any crop, not just the
    // Corn that left.
    EXPECT_TRUE(store.CanCollect(HarvestType::Tomato));
}

TEST(StaffHarvestBackpack, ZeroCapacityRefusesAtOnce) {
    StaffSettings settings = Capacities(0, 0);
    StaffHarvestBackpack store(nullptr);
    store.Construct(settings);
    // Holding 0 items already meets a capacity of 0, so the store is full while empty.
    EXPECT_FALSE(store.CanCollect(HarvestType::Wheat));
}

TEST(StaffHarvestBackpack, AskingBeforeInjectionIsAnError) {
    StaffHarvestBackpack staff(nullptr);
    BarnHarvestBackpack barn(nullptr, {HarvestType::Wheat});
    // The capacities arrive through Construct, which is not called here. Wheat is on the barn's
    // list, so its answer depends on the missing capacity rather than on the list.
    EXPECT_THROW(staff.CanCollect(HarvestType::Wheat), std::logic_error);
    EXPECT_THROW(barn.CanCollect(HarvestType::Wheat), std::logic_error);
}

TEST(BarnHarvestBackpack, ListsItsCropsAtZeroInAuthoredOrderWithAnEmptyList) {
    BarnHarvestBackpack store(nullptr, {HarvestType::Sunflower, HarvestType::Wheat, HarvestType::Corn});
    // The listed crops are in the table before anything is collected, in the order given to the
    // constructor and not in enum order.
    EXPECT_EQ(CountsOf(store),
              (Counts{{HarvestType::Sunflower, 0}, {HarvestType::Wheat, 0}, {HarvestType::Corn, 0}}));
    EXPECT_TRUE(store.CollectedHarvests().Empty());

    // A crop stored later joins after the listed ones.
    store.Collect(HarvestType::Milk);
    // Index 3 is the entry after the three listed crops. Collect takes Milk although it is not on
    // the list.
    EXPECT_EQ(store.CollectedHarvestsDictionary().begin()[3], (std::pair{HarvestType::Milk, 1}));
}

TEST(BarnHarvestBackpack, RefusesUnlistedCropsAndCapsEachListedCropOnItsOwn) {
    StaffSettings settings = Capacities(2, 0);
    BarnHarvestBackpack store(nullptr, {HarvestType::Wheat, HarvestType::Corn});
    store.Construct(settings);

    EXPECT_FALSE(store.CanCollect(HarvestType::Tomato));
    store.Collect(HarvestType::Wheat, 2);
    EXPECT_FALSE(store.CanCollect(HarvestType::Wheat));
    EXPECT_TRUE(store.CanCollect(HarvestType::Corn));
    store.Collect(HarvestType::Corn);
    // The barn now holds three items against a limit of 2, yet Corn is still accepted because its
    // own count is only 1.
    EXPECT_TRUE(store.CanCollect(HarvestType::Corn));
    store.Get(HarvestType::Wheat, 1);
    EXPECT_TRUE(store.CanCollect(HarvestType::Wheat));
}

TEST(ConverterHarvestBackpack, CapsOnlyTheProduct) {
    // The limit of 2 is given to the constructor together with the product, so this store answers
    // CanCollect without a call to Construct.
    ConverterHarvestBackpack store(nullptr, HarvestType::Wheat_Flour, 2);

    store.Collect(HarvestType::Wheat, 500);
    EXPECT_TRUE(store.CanCollect(HarvestType::Wheat));
    // The 500 Wheat do not count towards the product's limit, so the flour still has both of its
    // places free.
    EXPECT_TRUE(store.CanCollect(HarvestType::Wheat_Flour));
    store.Collect(HarvestType::Wheat_Flour, 2);
    EXPECT_FALSE(store.CanCollect(HarvestType::Wheat_Flour));
    EXPECT_TRUE(store.CanCollect(HarvestType::Wheat));
    EXPECT_TRUE(store.CanCollect(HarvestType::Milk));
    store.Get(HarvestType::Wheat_Flour, 1);
    EXPECT_TRUE(store.CanCollect(HarvestType::Wheat_Flour));
}

// ---- backpack components ----------------------------------------------------------------------------

namespace {

// Supplies a scene whose components are injected with capacities of 4 for each barn crop and 2 for
// a staff member's whole store.
struct BackpackScene : ::testing::Test {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    engine::Container container;
    StaffSettings settings = Capacities(4, 2);

    BackpackScene() {
        container.BindInstance(settings);
        container.Start();
        scenes.SetResolver(&container);
    }
    // This initialiser runs before the constructor body, so the scene exists before the resolver
    // is set. The tests add their objects later, when injection is available.
    engine::Scene& scene = scenes.CreateScene("Farm");
};

} // namespace

TEST_F(BackpackScene, EachComponentBuildsItsStoreOnceWithItsOwnTransformAndInjectsIt) {
    engine::SceneObject& worker = scene.CreateObject("Worker");
    auto& staff = worker.AddComponent<StaffBackpack>();
    EXPECT_EQ(staff.HarvestBackpack(), nullptr);

    staff.Init();
    IHarvestBackpack* store = staff.HarvestBackpack();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Transform(), &worker.GetTransform());
    store->Collect(HarvestType::Wheat, 2);
    EXPECT_FALSE(store->CanCollect(HarvestType::Wheat)); // the injected capacity of 2

    // A second Init must leave the store alone. Building a new one would change the pointer held
    // by callers and lose the two Wheat.
    staff.Init();
    EXPECT_EQ(staff.HarvestBackpack(), store);
    EXPECT_EQ(store->GetCount(HarvestType::Wheat), 2);
}

TEST_F(BackpackScene, BarnComponentBuildsAStoreOfItsAuthoredCrops) {
    auto& barn = scene.CreateObject("Barn").AddComponent<BarnBackpack>(
        std::vector<HarvestType>{HarvestType::Wheat, HarvestType::Corn});
    barn.Init();
    EXPECT_EQ(CountsOf(*barn.HarvestBackpack()), (Counts{{HarvestType::Wheat, 0}, {HarvestType::Corn, 0}}));
    EXPECT_TRUE(barn.HarvestBackpack()->CanCollect(HarvestType::Corn));
    EXPECT_FALSE(barn.HarvestBackpack()->CanCollect(HarvestType::Tomato));
}

TEST_F(BackpackScene, PlayerComponentBuildsAnUnlimitedStore) {
    auto& player = scene.CreateObject("Player").AddComponent<PlayerBackpack>();
    player.Init();
    // 100 is far above both capacities bound in the fixture, so neither of them can be limiting
    // this store.
    player.HarvestBackpack()->Collect(HarvestType::Corn, 100);
    EXPECT_TRUE(player.HarvestBackpack()->CanCollect(HarvestType::Corn));
}

TEST_F(BackpackScene, ACopyFromATemplateBuildsItsOwnStore) {
    engine::SceneObject& original = scene.CreateObject("Barn");
    auto& barn = original.AddComponent<BarnBackpack>(std::vector<HarvestType>{HarvestType::Egg});
    barn.Init();
    barn.HarvestBackpack()->Collect(HarvestType::Egg);

    engine::SceneObject& copy = scenes.Instantiate(original);
    auto* copied = copy.GetComponent<BarnBackpack>();
    ASSERT_NE(copied, nullptr);
    // The copy takes over the authored crop list but not the running store. The original holds one
    // Egg, while the copy has no store until its own Init and then starts at 0, tied to its own
    // transform.
    EXPECT_EQ(copied->HarvestBackpack(), nullptr);
    copied->Init();
    EXPECT_EQ(copied->HarvestBackpack()->Transform(), &copy.GetTransform());
    EXPECT_EQ(copied->HarvestBackpack()->GetCount(HarvestType::Egg), 0);
    EXPECT_EQ(copied->Types(), std::vector<HarvestType>{HarvestType::Egg});
}

TEST(Backpack, InitBeforeInjectionIsAnError) {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    auto& player = scenes.CreateScene("Bare").CreateObject("Player").AddComponent<PlayerBackpack>();
    // No resolver was set on this scene manager, so the component was never injected and Init has
    // nothing to build the store with.
    EXPECT_THROW(player.Init(), std::logic_error);
}
