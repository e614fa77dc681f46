/*
 * Checks the lookups of the harvest catalogue on records built in memory, with no content files.
 * Two small builders make an economy record and a visual record, and the tests hand lists of them
 * to the settings. Where two records share a key the first one wins, and a key without a record
 * gives null, so a caller has to check the pointer before using it.
 */
#include "game/fields/HarvestSettings.h"
#include "game/fields/IRecycledHarvest.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Fields that are not set here, such as ConvertRatio, keep their defaults.
HarvestConfig Economy(HarvestType type, int price, int minCount, int maxCount) {
    HarvestConfig config;
    config.Type = type;
    config.SellingPrice = price;
    config.HarvestCount = Range<int>(minCount, maxCount);
    return config;
}

HarvestVisualConfig Looks(HarvestType type, const char* name, std::vector<HarvestAreaConfig> areas = {}) {
    HarvestVisualConfig config(std::move(areas));
    config.Type = type;
    config.Name = name;
    return config;
}

} // namespace

TEST(HarvestSettings, LookupsGiveTheFirstRecordOfACropOrNone) {
    const HarvestSettings settings(
        {Economy(HarvestType::Wheat, 10, 3, 3), Economy(HarvestType::Corn, 15, 2, 4),
         Economy(HarvestType::Wheat, 99, 1, 1)},
        {Looks(HarvestType::Corn, "Corn"), Looks(HarvestType::Corn, "Second corn")});

    // Compares addresses, so the lookup has to return the record held by the settings and not a
    // copy. Of wheat's two prices, 10 and 99, the earlier one wins.
    const HarvestConfig* wheat = settings.GetConfig(HarvestType::Wheat);
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat, &settings.HarvestConfigs()[0]);
    EXPECT_EQ(wheat->SellingPrice, 10);
    EXPECT_EQ(settings.GetConfig(HarvestType::Corn)->HarvestCount, Range<int>(2, 4));
    EXPECT_EQ(settings.GetConfig(HarvestType::Egg), nullptr);

    ASSERT_NE(settings.GetVisualConfig(HarvestType::Corn), nullptr);
    EXPECT_EQ(settings.GetVisualConfig(HarvestType::Corn)->Name, "Corn");
    EXPECT_EQ(settings.GetVisualConfig(HarvestType::Wheat), nullptr);

    // With no records at all, both lookups must still end in null.
    const HarvestSettings empty;
    EXPECT_EQ(empty.GetConfig(HarvestType::Wheat), nullptr);
    EXPECT_EQ(empty.GetVisualConfig(HarvestType::Wheat), nullptr);
}

TEST(HarvestVisualConfig, GivesTheFirstAreaOfAShapeOrNone) {
    // OneOnThree is listed twice, so a lookup that kept the last match would give the template
    // named Unused.
    const HarvestVisualConfig tomato = Looks(HarvestType::Tomato, "Tomato",
                                             {{HarvestAreaType::OneOnThree, {"TomatoAreaNarrow"}},
                                              {HarvestAreaType::ThreeOnOne, {"TomatoAreaWide"}},
                                              {HarvestAreaType::OneOnThree, {"Unused"}}});
    ASSERT_NE(tomato.GetHarvestAreaConfig(HarvestAreaType::OneOnThree), nullptr);
    EXPECT_EQ(tomato.GetHarvestAreaConfig(HarvestAreaType::OneOnThree)->HarvestTemplate.Name,
              "TomatoAreaNarrow");
    EXPECT_EQ(tomato.GetHarvestAreaConfig(HarvestAreaType::ThreeOnOne)->HarvestTemplate.Name,
              "TomatoAreaWide");
    EXPECT_EQ(tomato.GetHarvestAreaConfig(HarvestAreaType::OneOnOne), nullptr);
    EXPECT_EQ(tomato.GetHarvestAreaConfig(HarvestAreaType::TwoOnThree), nullptr);
}
