/*
 * Checks the lookup rules of the upgrade tables on small catalogues built in code: how attachments
 * pair with size upgrades, how level numbers are held to a table's ends, and what a missing entry
 * gives. Several tests compare addresses, which shows that a lookup returns the stored entry and
 * not an equal copy. Two kinds of absence are kept apart: finding a config by its type gives null,
 * while asking for a level of a missing or empty table throws NotFoundError.
 */
#include "game/frame/NotFoundError.h"
#include "game/machines/UpgradeHelper.h"
#include "game/machines/UpgradeSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace furrow;

namespace {

PriceData Money(float count) {
    return PriceData(CurrencyType::Money, count);
}

// Four levels, 0..3: the speed and the price of reaching each.
UpgradeMachineConfig FourLevelTractor() {
    // A level is simply the position in this list. Speed is 6 + level and price is 100 x level,
    // and the tests below compute their expected values from that.
    return {MachineType::Tractor,
            {{Money(0), 6.0f}, {Money(100), 7.0f}, {Money(200), 8.0f}, {Money(300), 9.0f}}};
}

// The price of each stage is its value times 1000, so value 2 costs 2000. An empty list gives a
// perk without stages, which the error test relies on.
MachineAttachmentPerkConfig Perk(AttachmentUpgradeType type, std::vector<float> values) {
    MachineAttachmentPerkConfig perk{type, {}};
    for (float value : values)
        perk.PerkStages.push_back({Money(value * 1000), value});
    return perk;
}

} // namespace

// ---- UpgradeHelper ----------------------------------------------------------------------------------

struct SizePair {
    MachineAttachmentType attachment;
    AttachmentUpgradeType size;
};

class UpgradeHelperPairs : public ::testing::TestWithParam<SizePair> {};

// Checks both directions, so a wrong entry in either mapping shows up. By the number rule, an
// attachment stored as 1 has its size upgrade stored as 20.
TEST_P(UpgradeHelperPairs, ConvertsBothWays) {
    const SizePair pair = GetParam();
    EXPECT_EQ(UpgradeHelper::GetSizeUpgradeType(pair.attachment), pair.size);
    EXPECT_EQ(UpgradeHelper::GetMachineAttachmentType(pair.size), pair.attachment);
    // The stored numbers follow the 10 x attachment + 10 rule.
    EXPECT_EQ(static_cast<int>(pair.size), 10 * static_cast<int>(pair.attachment) + 10);
}

// The pairs are listed by hand, so a new attachment type is covered only once its pair is added
// here.
INSTANTIATE_TEST_SUITE_P(
    EveryAttachment, UpgradeHelperPairs,
    ::testing::Values(SizePair{MachineAttachmentType::Planting, AttachmentUpgradeType::PlantingSize},
                      SizePair{MachineAttachmentType::Irrigating, AttachmentUpgradeType::IrrigatingSize},
                      SizePair{MachineAttachmentType::Harvesting, AttachmentUpgradeType::HarvestingSize}));

TEST(UpgradeHelper, RejectsValuesWithoutACounterpart) {
    EXPECT_THROW(UpgradeHelper::GetMachineAttachmentType(AttachmentUpgradeType::PlowingSize),
                 std::out_of_range);
    // 15 falls between the numbers the rule can produce. Inverting the rule with plain integer
    // division would turn (15 - 10) / 10 into 0 and pass for a real attachment, so such values
    // have to be refused.
    EXPECT_THROW(UpgradeHelper::GetMachineAttachmentType(static_cast<AttachmentUpgradeType>(15)),
                 std::out_of_range);
    // These two lie just outside the attachments paired above. The bare rule would still give them
    // numbers, 40 for 3 and 0 for -1, so the range has to be checked before converting.
    EXPECT_THROW(UpgradeHelper::GetSizeUpgradeType(static_cast<MachineAttachmentType>(3)), std::out_of_range);
    EXPECT_THROW(UpgradeHelper::GetSizeUpgradeType(static_cast<MachineAttachmentType>(-1)),
                 std::out_of_range);
}

// ---- level tables -----------------------------------------------------------------------------------

struct LevelCase {
    // The level asked for, which may lie outside the table, and the index of the entry that should
    // answer it.
    int level;
    int entry;
};

class MachineLevels : public ::testing::TestWithParam<LevelCase> {};

// Compares addresses, so the test fails if a clamped level returns a copy or a default entry
// instead of the table's own first or last one.
TEST_P(MachineLevels, AreHeldToTheTableEnds) {
    const UpgradeMachineConfig tractor = FourLevelTractor();
    const MachinePerkLevelConfig& config = tractor.GetPerkLevelConfig(GetParam().level);
    EXPECT_EQ(&config, &tractor.LevelConfigs[static_cast<std::size_t>(GetParam().entry)]);
}

// Level -1 falls back to entry 0, while 4 and 99 both stop at entry 3, the last of the four.
INSTANTIATE_TEST_SUITE_P(FourEntries, MachineLevels,
                         ::testing::Values(LevelCase{-1, 0}, LevelCase{0, 0}, LevelCase{1, 1},
                                           LevelCase{2, 2}, LevelCase{3, 3}, LevelCase{4, 3},
                                           LevelCase{99, 3}));

TEST(UpgradeMachineConfig, FourEntriesGiveLevelsZeroToThreeAndTheNextPriceBelowTheTop) {
    const UpgradeMachineConfig tractor = FourLevelTractor();
    EXPECT_EQ(tractor.GetMaxLevel(), 3);

    // What the upgrade offer reads: below the top, the next level's price and speed.
    for (int level = 0; level < tractor.GetMaxLevel(); ++level) {
        // From level 0 this reads entry 1, with price 100 and speed 7. The loop stops below the
        // top level, so level + 1 is a real entry and is not clamped.
        const MachinePerkLevelConfig& next = tractor.GetPerkLevelConfig(level + 1);
        EXPECT_EQ(next.PriceData, Money(100.0f * static_cast<float>(level + 1))) << "level " << level;
        EXPECT_FLOAT_EQ(next.MovementSpeeds, 7.0f + static_cast<float>(level));
    }
    // At level 3 (and at a stored level above it) the offer is "MAX".
    EXPECT_GE(3, tractor.GetMaxLevel());
    EXPECT_FLOAT_EQ(tractor.GetPerkLevelConfig(3).MovementSpeeds, 9.0f);
}

TEST(UpgradeMachineConfig, ATableWithoutLevelsIsAContentError) {
    const UpgradeMachineConfig empty{MachineType::Tractor, {}};
    // The top level is the number of entries minus one, so an empty table gives -1 and leaves no
    // entry to clamp to. That is why the lookup below throws.
    EXPECT_EQ(empty.GetMaxLevel(), -1);
    // Caught by hand because the message is checked as well as the type. FAIL returns from the
    // test when nothing is thrown.
    try {
        empty.GetPerkLevelConfig(0);
        FAIL() << "expected NotFoundError";
    } catch (const NotFoundError& e) {
        EXPECT_STREQ(e.what(), "Not found MachineType - Tractor");
    }
}

TEST(UpgradeMachineAttachmentConfig, FindsTheFirstPerkOfATypeAndHoldsItsLevels) {
    // The same type is listed twice on purpose. The second perk has a single stage of value 9, so
    // finding it by mistake would change both the top level and the values below.
    const UpgradeMachineAttachmentConfig harvesting(
        MachineAttachmentType::Harvesting, {Perk(AttachmentUpgradeType::HarvestingSize, {1, 2, 3, 4}),
                                            Perk(AttachmentUpgradeType::HarvestingSize, {9})});

    const MachineAttachmentPerkConfig* perk = harvesting.GetPerkConfig(AttachmentUpgradeType::HarvestingSize);
    // Stops the test here on null, since the next checks dereference the pointer.
    ASSERT_NE(perk, nullptr);
    EXPECT_EQ(perk, &harvesting.PerkConfigs()[0]);
    EXPECT_EQ(perk->GetMaxLevel(), 3);
    EXPECT_EQ(harvesting.GetPerkConfig(AttachmentUpgradeType::PlantingSize), nullptr);

    // The value at level n is n + 1, with the same clamping as for machines: -1 reads the first
    // stage (1) and 99 the last (4).
    EXPECT_FLOAT_EQ(harvesting.GetPerkLevelConfig(AttachmentUpgradeType::HarvestingSize, -1).Value, 1);
    EXPECT_FLOAT_EQ(harvesting.GetPerkLevelConfig(AttachmentUpgradeType::HarvestingSize, 2).Value, 3);
    EXPECT_FLOAT_EQ(harvesting.GetPerkLevelConfig(AttachmentUpgradeType::HarvestingSize, 99).Value, 4);
}

TEST(UpgradeMachineAttachmentConfig, LevelsOfAMissingOrEmptyPerkAreAContentError) {
    const UpgradeMachineAttachmentConfig planting(MachineAttachmentType::Planting,
                                                  {Perk(AttachmentUpgradeType::PlantingSize, {})});
    try {
        // This type is not listed at all, and the message must name the type that was asked for.
        planting.GetPerkLevelConfig(AttachmentUpgradeType::IrrigatingSize, 0);
        FAIL() << "expected NotFoundError";
    } catch (const NotFoundError& e) {
        EXPECT_STREQ(e.what(), "Not found AttachmentUpgradeType - IrrigatingSize");
    }
    // Here the perk is listed but has no stages, which must throw just like a missing perk.
    EXPECT_THROW(planting.GetPerkLevelConfig(AttachmentUpgradeType::PlantingSize, 0), NotFoundError);
}

// ---- catalogue lookups ------------------------------------------------------------------------------

TEST(UpgradeSettings, EachLookupGivesTheFirstEntryOfItsTypeOrNone) {
    UpgradeMachineConfig first = FourLevelTractor();
    // A duplicate tractor with one level. The top level of 3 checked below shows that the first
    // entry wins.
    UpgradeMachineConfig second{MachineType::Tractor, {{Money(0), 1.0f}}};
    MachineVisualConfig tractorVisual;
    tractorVisual.Type = MachineType::Tractor;
    tractorVisual.Name = "Tractor";
    MachineAttachmentVisualConfig wideHarvester;
    wideHarvester.Type = AttachmentUpgradeType::HarvestingSize;
    wideHarvester.Name = "Wide harvester";
    UpgradeLandPlotConfig plotSize;
    plotSize.Type = LandPlotUpgradeType::Size;

    const UpgradeSettings settings(
        {first, second},
        {UpgradeMachineAttachmentConfig(MachineAttachmentType::Irrigating,
                                        {Perk(AttachmentUpgradeType::IrrigatingSize, {1, 2})})},
        {plotSize}, {tractorVisual}, {wideHarvester});

    ASSERT_NE(settings.GetUpgradeMachineConfig(MachineType::Tractor), nullptr);
    EXPECT_EQ(settings.GetUpgradeMachineConfig(MachineType::Tractor), &settings.UpgradeMachineConfigs()[0]);
    EXPECT_EQ(settings.GetUpgradeMachineConfig(MachineType::Tractor)->GetMaxLevel(), 3);

    EXPECT_EQ(settings.GetUpgradeMachineAttachmentConfig(MachineAttachmentType::Irrigating),
              &settings.UpgradeMachineAttachmentConfigs()[0]);
    EXPECT_EQ(settings.GetUpgradeMachineAttachmentConfig(MachineAttachmentType::Planting), nullptr);

    ASSERT_NE(settings.GetMachineVisualConfig(MachineType::Tractor), nullptr);
    EXPECT_EQ(settings.GetMachineVisualConfig(MachineType::Tractor)->Name, "Tractor");
    ASSERT_NE(settings.GetMachineAttachmentVisualConfig(AttachmentUpgradeType::HarvestingSize), nullptr);
    EXPECT_EQ(settings.GetMachineAttachmentVisualConfig(AttachmentUpgradeType::HarvestingSize)->Name,
              "Wide harvester");
    EXPECT_EQ(settings.GetMachineAttachmentVisualConfig(AttachmentUpgradeType::PlantingSize), nullptr);
    EXPECT_NE(settings.GetUpgradeLandPlotConfig(LandPlotUpgradeType::Size), nullptr);

    // A default-built catalogue has no entries, and its lookups must answer null and not throw.
    const UpgradeSettings empty;
    EXPECT_EQ(empty.GetUpgradeMachineConfig(MachineType::Tractor), nullptr);
    EXPECT_EQ(empty.GetMachineVisualConfig(MachineType::Tractor), nullptr);
    EXPECT_EQ(empty.GetUpgradeLandPlotConfig(LandPlotUpgradeType::Size), nullptr);
}
