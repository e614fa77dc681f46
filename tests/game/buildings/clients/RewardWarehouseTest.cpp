// The reward warehouse on the shipped first farm: a player standing in it gets the stack back top
// first, one every _collectDelay seconds, one "+N" counting them up (a text that has gone starts the
// count afresh); a player who leaves keeps what flew and
// the rest stays; a reward still jumping is not handed over before it lands; a ranged reward is
// credited with the amount its text shows.
#include "game/buildings/clients/RewardResource.h"
#include "game/buildings/clients/RewardResourceSettings.h"
#include "game/ui/InGameUISystem.h"
#include "game/ui/UIAnnouncer.h"
#include "tests/game/buildings/clients/ClientsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace furrow;

namespace {

class RewardStack : public clients_test::ClientsOnTheFarm {
protected:
    void SetUp() override {
        Boot(1);
        StopDriver();
        away = Flat(Player().GetTransform().Position());
    }

    // A reward from its pool at the conveyor, delivered to the warehouse.
    RewardResource& Deliver(const RewardItem& item) {
        PoolManager& pools = game->Container().Resolve<PoolManager>();
        const auto& settings = game->Container().Resolve<RewardResourceSettings>();
        RewardResource& reward = pools.Get<RewardResource>(
            PoolTemplate(*settings.GetCreatedResourceVisual(RewardType::Money)),
            orders->GetConveyor()->GetTransform().Position(), engine::Quat{1, 0, 0, 0});
        reward.Setup(item);
        warehouse->Delivery(reward);
        return reward;
    }
    void EnterWarehouse() { PlacePlayer(Flat(warehouse->GetTransform().Position()) - engine::Vec2(0, 1.4f)); }
    void Leave() { PlacePlayer(away); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> shown;
        for (size_t i = 0; i < game->Scenes().SceneCount(); ++i)
            if (const InGameUISystem* system = game->Scenes().SceneAt(i).FindComponent<InGameUISystem>())
                for (const auto& announcer : system->Announcers())
                    if (announcer && announcer->IsActive())
                        shown.push_back(announcer->Label()->GetText());
        return shown;
    }

    engine::Vec2 away{0.0f};
};

} // namespace

TEST_F(RewardStack, AStandingPlayerGetsTheStackTopFirstOneEveryCollectDelayInOneTextCountingUp) {
    for (int amount : {10, 20, 30, 40, 50})
        Deliver(RewardItem(RewardType::Money, amount));
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 5; }, 10));
    const int before = Money();
    EnterWarehouse();
    std::vector<int> gains;
    std::vector<float> times;
    std::vector<std::vector<std::string>> shown; // the texts on screen after each payment
    int last = Money();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Money() != last) {
                gains.push_back(Money() - last);
                times.push_back(Now());
                shown.push_back(Texts());
                last = Money();
            }
            return warehouse->Rewards().Count() == 0;
        },
        5));
    EXPECT_EQ(gains, (std::vector<int>{50, 40, 30, 20, 10}));
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.05f, clients_test::kStep * 1.01f) << i;
    EXPECT_EQ(Money() - before, 150);
    EXPECT_EQ(warehouse->Count(), 0);
    using TextList = std::vector<std::string>;
    EXPECT_EQ(shown, (std::vector<TextList>{{"+50"}, {"+90"}, {"+120"}, {"+140"}, {"+150"}}));

    // The count stays up a second after the last payment; once it has gone, the next starts afresh.
    Run(UIAnnouncer::ShowTime - 0.1f);
    EXPECT_EQ(Texts(), TextList{"+150"});
    Run(0.2f);
    EXPECT_TRUE(Texts().empty());
    Deliver(RewardItem(RewardType::Money, 7));
    ASSERT_TRUE(RunUntil([&] { return Money() == before + 157; }, 5));
    EXPECT_EQ(Texts(), TextList{"+7"});
}

TEST_F(RewardStack, APlayerWhoLeavesAfterTwoKeepsThemAndTheRestStays) {
    for (int amount : {10, 20, 30, 40, 50})
        Deliver(RewardItem(RewardType::Money, amount));
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 5; }, 10));
    const int before = Money();
    EnterWarehouse();
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 3; }, 5));
    Leave();
    Run(2);
    EXPECT_EQ(Money() - before, 90);
    EXPECT_EQ(warehouse->Rewards().Count(), 3);
    EXPECT_EQ(warehouse->Count(), 3);
    // The next visit takes the rest, the top first.
    EnterWarehouse();
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 0; }, 5));
    EXPECT_EQ(Money() - before, 150);
}

TEST_F(RewardStack, ARewardStillJumpingIsHandedOverOnlyOnceItHasLanded) {
    EnterWarehouse();
    const int before = Money();
    Deliver(RewardItem(RewardType::Money, 25));
    EXPECT_EQ(warehouse->Count(), 1);
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 1 || Money() != before; }, 5));
    EXPECT_EQ(Money(), before) << "handed over before it landed";
    ASSERT_TRUE(RunUntil([&] { return Money() != before; }, 2));
    EXPECT_EQ(Money() - before, 25);
}

TEST_F(RewardStack, ARangedRewardIsCreditedWithTheAmountItsTextShows) {
    RewardResource& reward = Deliver(RewardItem(RewardType::Money, Range<std::int32_t>(1, 100000)));
    ASSERT_TRUE(RunUntil([&] { return warehouse->Rewards().Count() == 1; }, 10));
    // The item itself draws anew on every read.
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(reward.RewardItem().Count(random));
    EXPECT_GT(std::count(draws.begin(), draws.end(), draws[0]), 0);
    EXPECT_LT(std::count(draws.begin(), draws.end(), draws[0]), 4) << "four equal draws from 100000";
    const int before = Money();
    EnterWarehouse();
    ASSERT_TRUE(RunUntil([&] { return Money() != before; }, 2));
    EXPECT_EQ(Texts(), std::vector<std::string>{"+" + std::to_string(Money() - before)});
}
