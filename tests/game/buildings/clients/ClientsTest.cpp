// Clients on the shipped first farm: an order of three pays three flights one MoneySpawnDelay apart,
// each worth its own item; an item stacked after completion pays nothing more; all belts busy give no
// belt; the driver orders only what the farm can make and stops when disabled; the conveyor's area
// loads exactly the order from the player's backpack; a level load takes a paying client back to its
// pool; the tutorial has no clients; the orders bot plays the whole loop through the binary.
#include "game/buildings/clients/Client.h"
#include "game/buildings/clients/ConveyorArea.h"
#include "game/buildings/clients/OrderController.h"
#include "game/buildings/clients/RewardResource.h"
#include "game/fields/RecycledHarvest.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolSettings.h"
#include "tests/game/buildings/clients/ClientsTestSupport.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace furrow;
using clients_test::ClientsOnTheFarm;

// Transfer is called three times in one frame, so the spacing checked below comes from the client
// and not from when the test sent the items. The three types are mixed so that a price credited to
// the wrong item, or in the wrong order, shows up.
TEST_F(ClientsOnTheFarm, ThreeItemsPayThreeFlightsOneMoneySpawnDelayApartEachAtItsOwnPrice) {
    Boot(1);
    StopDriver();
    Client& client = TakeClient(3);
    ASSERT_TRUE(RunUntil([&] { return client.IsArrived(); }, 20));
    const std::vector<HarvestType> sent{HarvestType::Corn, HarvestType::Sunflower, HarvestType::Tomato};
    for (HarvestType type : sent)
        orders->GetConveyor()->Transfer(client, Recycled(type, client));
    std::vector<float> deliveredAt;
    // Count() rises as soon as a reward is delivered, while Rewards() holds only those that have
    // landed. The times are therefore taken from Count(), and the wait ends once the third has
    // also landed. The inner loop writes one time per delivery, so two deliveries in one frame
    // would get equal times and fail the spacing check.
    ASSERT_TRUE(RunUntil(
        [&] {
            while (static_cast<int>(deliveredAt.size()) < warehouse->Count())
                deliveredAt.push_back(Now());
            return deliveredAt.size() == 3 && warehouse->Rewards().Count() == 3;
        },
        20));
    const float delay = game->Container().Resolve<OrderSettings>().MoneySpawnDelay;
    // The test looks only once a frame, so a delivery can be seen up to one step of 0.02 s away
    // from its due time. The factor 1.01 leaves room for float rounding, which makes the tolerance
    // 0.0202 s.
    EXPECT_NEAR(deliveredAt[1] - deliveredAt[0], delay, clients_test::kStep * 1.01f);
    EXPECT_NEAR(deliveredAt[2] - deliveredAt[1], delay, clients_test::kStep * 1.01f);
    std::vector<int> paid;
    for (int i = 0; i < 3; ++i)
        paid.push_back(warehouse->Rewards()[i]->RewardItem().Count(random));
    EXPECT_EQ(paid, (std::vector<int>{Price(HarvestType::Corn), Price(HarvestType::Sunflower),
                                      Price(HarvestType::Tomato)}));
}

TEST_F(ClientsOnTheFarm, AnItemAfterTheOrderIsCompleteIsStackedButPaysNothingMore) {
    Boot(1);
    StopDriver();
    Client& client = TakeClient(1);
    ASSERT_TRUE(RunUntil([&] { return client.IsArrived(); }, 20));
    // Counts completions from before the first item is sent, so a second one caused by the extra
    // item would also be seen.
    int completed = 0;
    engine::Subscription watch = client.Completed().Subscribe([&](Client&) { ++completed; });
    orders->GetConveyor()->Transfer(client, Recycled(HarvestType::Corn, client));
    ASSERT_TRUE(RunUntil([&] { return client.CollectedHarvests().Count() == 1; }, 20));
    // Collect is called on the client directly, past the conveyor, in the same frame loop turn in
    // which the corn was seen to be stacked. The tomato thus reaches a client whose order of one
    // is already full.
    client.Collect(Recycled(HarvestType::Tomato, client));
    EXPECT_EQ(client.CollectedHarvests().Count(), 2);
    // Paid, driven off and back in the pool: one flight only, for the corn.
    ASSERT_TRUE(RunUntil([&] { return client.IsFree(); }, 30));
    // Two more seconds give a wrongly started second flight time to land before the rewards are
    // counted.
    Run(2);
    EXPECT_EQ(completed, 1);
    // An assertion that ends the test here, because the next line reads the first reward. Its
    // price must be the corn's, which rules out that the tomato was paid for instead.
    ASSERT_EQ(warehouse->Rewards().Count(), 1);
    EXPECT_EQ(warehouse->Rewards()[0]->RewardItem().Count(random), Price(HarvestType::Corn));
}

TEST_F(ClientsOnTheFarm, WithEveryBeltBusyThereIsNoBeltUntilAClientIsBackInThePool) {
    Boot(1);
    StopDriver();
    const size_t belts = orders->GetConveyor()->ConveyorBelts().size();
    // The checks below compare the first two clients and free the second, so the farm needs at
    // least two belts.
    ASSERT_GE(belts, 2u);
    std::vector<Client*> served;
    // No frame runs inside this loop, so no client can be served and give its belt back before all
    // belts are taken.
    for (size_t i = 0; i < belts; ++i) {
        Client* client = orders->SpawnClient();
        ASSERT_NE(client, nullptr) << i;
        served.push_back(client);
    }
    EXPECT_EQ(orders->GetConveyor()->GetConveyorBelt(), nullptr);
    EXPECT_EQ(orders->SpawnClient(), nullptr);
    // Each client has a belt of its own.
    EXPECT_NE(served[0]->ConveyorBelt(), served[1]->ConveyorBelt());
    // The belt is noted before the client is freed, so the last check does not depend on what the
    // client holds afterwards. With only this belt released, it is the one the conveyor has to
    // offer.
    ConveyorBelt* freed = served[1]->ConveyorBelt();
    served[1]->Free();
    EXPECT_EQ(orders->GetConveyor()->GetConveyorBelt(), freed);
}

TEST_F(ClientsOnTheFarm, TheDriverFillsEveryBeltWithOrdersForWhatTheFarmCanMakeAndStopsWhenDisabled) {
    Boot(1);
    // The first farm's bought plots grow corn and sunflower; its mill wants wheat, which is not grown yet.
    EXPECT_EQ(orders->ProducibleHarvests(),
              (std::vector<HarvestType>{HarvestType::Corn, HarvestType::Sunflower}));
    const OrderSettings& settings = game->Container().Resolve<OrderSettings>();
    // The longest wait for two clients: the largest first delay, two of the largest delays between
    // clients, and a second to spare.
    const float upTo = settings.InitialClientSpawnDelay.Max() + settings.ClientSpawnDelay.Max() * 2 + 1;
    ASSERT_TRUE(RunUntil([&] { return orders->Clients().size() == 2; }, upTo));
    // Long enough for one more client to come if the driver ignored that both belts are taken.
    Run(settings.ClientSpawnDelay.Max() + 1);
    ASSERT_EQ(orders->Clients().size(), 2u) << "a third client came with two belts";
    for (Client* client : orders->Clients()) {
        // The type of each order is drawn at random, so the test checks that it is one of the
        // producible crops and not which one.
        EXPECT_TRUE(client->OrderHarvestType() == HarvestType::Corn ||
                    client->OrderHarvestType() == HarvestType::Sunflower);
        EXPECT_TRUE(settings.OrderResourceCount.IsInRange(client->OrderCount())) << client->OrderCount();
    }
    // The driver goes off before the belts are emptied. Otherwise it could send new clients to
    // them during the wait, and the final check would say nothing about stopping.
    StopDriver();
    for (Client* client : orders->Clients())
        client->Free();
    Run(settings.ClientSpawnDelay.Max() * 2);
    EXPECT_TRUE(orders->Clients().empty());
}

TEST_F(ClientsOnTheFarm, ThePlayerInTheConveyorsAreaLoadsExactlyTheOrderFromTheBackpack) {
    Boot(1);
    StopDriver();
    Client* waiting = orders->SpawnClient();
    ASSERT_NE(waiting, nullptr);
    const HarvestType type = waiting->OrderHarvestType();
    IHarvestBackpack& backpack = *Player().HarvestBackpack();
    // Two more than ordered, so that taking everything differs from taking the order: with an
    // order of 3 the backpack starts at 5 and must end at 2.
    backpack.Collect(type, waiting->OrderCount() + 2);
    PlacePlayer(Flat(Area().GetTransform().Position()));
    // Nothing goes before the client stands at its belt.
    Run(0.5f);
    // If the client had already arrived, the unchanged backpack on the next line would prove
    // nothing, so the test stops here in that case.
    ASSERT_FALSE(waiting->IsArrived());
    EXPECT_EQ(backpack.GetCount(type), waiting->OrderCount() + 2);
    ASSERT_TRUE(RunUntil([&] { return waiting->CollectedHarvests().Count() == waiting->OrderCount(); }, 30));
    // The player stays in the area for two more seconds, so a crop taken beyond the order would be
    // missing from the backpack by now.
    Run(2);
    EXPECT_EQ(backpack.GetCount(type), 2);
    EXPECT_EQ(waiting->PreCollectedHarvestCount(), waiting->OrderCount());
}

TEST_F(ClientsOnTheFarm, TheTutorialHasNoClients) {
    // On level 0 Boot accepts a scene without an OrderController and leaves orders and warehouse
    // null. StopDriver and TakeClient use orders unchecked, so they cannot be called here.
    Boot(0);
    EXPECT_EQ(game->Scenes().ActiveScene()->FindComponent<OrderController>(true), nullptr);
    EXPECT_EQ(game->Scenes().ActiveScene()->FindComponent<Conveyor>(true), nullptr);
}

TEST(OrdersBot, FillsAnOrderOnTheFirstFarmAndCollectsItsMoneyThroughTheBinary) {
    testing_support::TempDir data;
    // The save puts the bot straight on the first farm, since the tutorial has no clients to
    // serve.
    testing_support::SaveAtLevel(data.Path(), 1);
    const testing_support::CommandResult run = testing_support::RunCommand(
        std::string(FURROW_BINARY) + " --headless --seed 7 --autoplay orders --content " +
        testing_support::ShippedContentDir().string() + " --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The order of the lines matters as well as their presence: the wallet may rise only after the
    // client has paid and left.
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: orders: the conveyor has 2 belts", "autoplay: a client at the belt",
                     "autoplay: the order is on the belt", "autoplay: the client paid and left",
                     "autoplay: the wallet rose by"}));
}

TEST_F(ClientsOnTheFarm, ALevelLoadWhileAClientPaysTakesItBackToItsPoolAndPaysNoMore) {
    Boot(1);
    StopDriver();
    Client& client = TakeClient(3);
    ASSERT_TRUE(RunUntil([&] { return client.IsArrived(); }, 20));
    for (int i = 0; i < 3; ++i)
        orders->GetConveyor()->Transfer(client, Recycled(HarvestType::Corn, client));
    // Stops after the first of three payments, so two are still owed when the level is loaded.
    ASSERT_TRUE(RunUntil([&] { return warehouse->Count() == 1; }, 20));
    bool loaded = false;
    LevelFlowController& flow = game->Container().Resolve<LevelFlowController>();
    // Subscribed before the load starts, so its end cannot be missed. The load is not awaited; the
    // frames run by RunUntil carry it on.
    engine::Subscription watch = flow.Loaded().Subscribe([&] { loaded = true; });
    flow.Load().Forget();
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 30)) << game->FatalError();
    EXPECT_TRUE(client.IsFree());
    engine::Scene& level = *game->Scenes().ActiveScene();
    // The fixture's orders and warehouse still point at what Boot found in the earlier level, so
    // from here on everything is looked up again in the active scene.
    RewardWarehouse* fresh = level.FindComponent<RewardWarehouse>();
    ASSERT_NE(fresh, nullptr);
    // StopDriver would act on the earlier level's controller. The new one is switched off by hand,
    // or its own clients could take belts and upset the checks below.
    level.FindComponent<OrderController>()->Object().SetActive(false);
    // Time for the two payments still owed to arrive if the load had not ended them.
    Run(3);
    EXPECT_EQ(fresh->Count(), 0);
    for (ConveyorBelt* belt : level.FindComponent<Conveyor>()->ConveyorBelts())
        EXPECT_FALSE(belt->IsBusy());
}
