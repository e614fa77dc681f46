// The field-cycle bot through the game binary, headless: it plays the first field through its three
// stages with pointer events only, and its report is the player's view of that cycle.
#include "tests/game/frame/startup/FurrowBinary.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using startup_test::Furrow;

TEST(Autoplay, FieldCycleDrivesTheFirstFieldThroughEveryStageAndStoresTheCrop) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay field-cycle --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: field-cycle on the Wheat field, 20 tiles, in Planting",
                     "autoplay: stage Irrigating after", "autoplay: stage Harvesting after",
                     "autoplay: stage Planting after", "autoplay: crop 60 Wheat in the store"}));

    // The field was saved back in Planting: a second cycle on the same save starts there again.
    const testing_support::CommandResult again =
        Furrow("--headless --seed 7 --autoplay field-cycle --data-dir " + data.Path().string());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("20 tiles, in Planting"), std::string::npos) << again.output;
}

TEST(Autoplay, SellPlaysAFieldWalksToTheMerchantAndSellsTheCropForItsPrice) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay sell --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: crop 60 Wheat in the store", "autoplay: to the merchant",
                     "autoplay: tapping the merchant's bubble",
                     "autoplay: merchant popup open with 5 crops; carrying 60 Wheat at 10",
                     "autoplay: sold 60 Wheat at 10 for 600 money"}));
}

TEST(Autoplay, ConvertMillsTheCropPicksUpTheFlourAndSellsItForMoreThanTheWheat) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay convert --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output,
        {"autoplay: crop 60 Wheat in the store", "autoplay: to the Mill's input area", "autoplay: unloaded;",
         "autoplay: the batches are done: 18 Wheat_Flour", "autoplay: picked up 18 Wheat_Flour",
         "autoplay: merchant popup open with 5 crops; carrying 18 Wheat_Flour at 45",
         "autoplay: sold 18 Wheat_Flour at 45 for 810 money"}));
}

TEST(Autoplay, BuyPlotSellsThenStandsInTheNextPlotsAreaUntilItIsBoughtAndItsFieldAppears) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay buy-plot --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: sold 60 Wheat at 10 for 600 money", "autoplay: closed the merchant popup",
                     "autoplay: to plot 1 (/Farm/Fields/Plot2), its sign shows 2.4K; 5300 money",
                     "autoplay: standing in the purchase area", "autoplay: sign shows ",
                     "autoplay: plot 1 bought for 2400 money, its field is in play; 2900 money left"}));

    // The purchase was saved: the next run finds plot 1 bought and offers plot 2, which only plot 1 unlocks.
    const testing_support::CommandResult again =
        Furrow("--headless --seed 7 --autoplay buy-plot --data-dir " + data.Path().string());
    EXPECT_NE(again.output.find("autoplay: to plot 2 (/Farm/Fields/Plot3)"), std::string::npos)
        << again.output;
}

// A phone at 5 frames a second: the bot's thumb slows to arrive, so a frame's longer stride never carries
// the player or the tractor past a sign or a row's end (at full stick it circled them for ever).
TEST(Autoplay, BuyPlotPlaysTheSameGameAtFiveFramesASecond) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --fixed-dt 0.2 --autoplay buy-plot --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: bought the first field after", "autoplay: crop 60 Wheat in the store",
                     "autoplay: sold 60 Wheat at 10 for 600 money",
                     "autoplay: plot 1 bought for 2400 money, its field is in play; 2900 money left"}));
}

// On a new farm the tutorial shows the building at its upgrade step: the bot plays the tutorial up to it.
TEST(Autoplay, UpgradeWalksToTheBuildingAndBuysTheTractorsNextLevelAsStored) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay upgrade --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: to the upgrade building (/Farm/FarmBase/UpgradeBuilding)",
                     "autoplay: standing in the upgrade area", "autoplay: the upgrade popup is open",
                     "autoplay: tapped the tractor tab",
                     "autoplay: tapped the tractor's price 3K (LVL 1); 5300 money in the wallet",
                     "autoplay: tractor upgraded to level 1 for 3000 money, as stored; 2300 money left"}));

    // The next run starts from the stored level: the popup offers level 2 for its price.
    const testing_support::CommandResult again =
        Furrow("--headless --seed 7 --autoplay upgrade --data-dir " + data.Path().string());
    EXPECT_NE(again.output.find("autoplay: tapped the tractor's price 6K (LVL 2); 2300 money"),
              std::string::npos)
        << again.output;
    EXPECT_EQ(again.exitCode, 1) << "2300 money does not pay for level 2";
}

TEST(Autoplay, AnUnknownScriptIsAUsageError) {
    testing_support::TempDir data;
    const testing_support::CommandResult run =
        Furrow("--headless --autoplay dance --data-dir " + data.Path().string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("unknown autoplay script \"dance\" (known: field-cycle, sell, convert, "
                              "buy-plot, staff, debug-menu, tutorial, orders, upgrade, next-day)"),
              std::string::npos)
        << run.output;
}
