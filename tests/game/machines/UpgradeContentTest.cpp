/*
 * Checks how UpgradeSettings is read from JSON, first from short texts and then from the catalogue
 * shipped with the game. UpgradeFiles writes a text into its own temporary folder and loads it
 * through ContentLibrary, so values and error messages come by the same route as the real file.
 * AuthoredUpgrades loads the shipped catalogue before each test, and its tests hold that data to
 * rules: complete records, steady gains in speed and width, and rising prices. A change to the
 * shipped numbers can therefore fail tests here with no change in code.
 */
#include "engine/content/ContentLibrary.h"
#include "game/machines/MachinesContent.h"
#include "game/machines/UpgradeHelper.h"
#include "game/machines/UpgradeSettings.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace furrow;

namespace {

// Each test gets a new fixture, and so an empty folder and a fresh registry. The library is
// declared after both because it is built from them, and so it is destroyed first.
struct UpgradeFiles : ::testing::Test {
    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;

    UpgradeFiles() { RegisterMachinesContent(registry); }

    // Can be called repeatedly within a test: an existing folder is accepted, the file is
    // overwritten, and a new library replaces the old one, so the new text does not meet a library
    // built for the earlier one.
    std::unique_ptr<UpgradeSettings> Load(const std::string& text) {
        std::filesystem::create_directories(dir.Path() / "settings");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the library reads it.
        std::ofstream(dir.Path() / "settings" / "UpgradeSettings.json") << text;
        library = std::make_unique<engine::ContentLibrary>(dir.Path(), registry);
        return library->LoadSettings<UpgradeSettings>();
    }

    // Returns the message of the ContentError, or an empty string when the text loads without one.
    // Other exception types are not caught and fail the test.
    std::string ErrorOf(const std::string& text) {
        try {
            Load(text);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

} // namespace

TEST_F(UpgradeFiles, ReadEveryAuthoredField) {
    // Fills all five lists. The first price leaves out _count on purpose, to show what an omitted
    // count reads as.
    std::unique_ptr<UpgradeSettings> settings = Load(R"({
      "_upgradeMachineConfigs": [{"Type": "Tractor", "LevelConfigs": [
          {"PriceData": {"_currencyType": "Free"}, "MovementSpeeds": 5.5},
          {"PriceData": {"_currencyType": "Ads", "_count": 1}, "MovementSpeeds": 6.5}]}],
      "_upgradeMachineAttachmentConfigs": [{"_type": "Harvesting", "_perkConfigs": [
          {"Type": "HarvestingSize", "PerkStages": [{"PriceData": {"_currencyType": "Money", "_count": 250.5}, "Value": 2}]}]}],
      "_upgradeLandPlotConfigs": [{"Type": "Size", "Icon": "i", "Name": "n", "Description": "d"}],
      "_machineVisualConfigs": [{"Type": "Tractor", "Icon": "tractor", "Name": "Tractor", "Description": "Fast"}],
      "_machineAttachmentVisualConfigs": [{"Type": "HarvestingSize", "Icon": "h", "Name": "Harvester", "Description": "Wide"}]
    })");

    const UpgradeMachineConfig* tractor = settings->GetUpgradeMachineConfig(MachineType::Tractor);
    ASSERT_NE(tractor, nullptr);
    // Must hold before LevelConfigs[1] is read below, so it ends the test on a mismatch.
    ASSERT_EQ(tractor->GetMaxLevel(), 1);
    // The omitted _count is read as 0.
    EXPECT_EQ(tractor->LevelConfigs[0].PriceData, PriceData(CurrencyType::Free, 0));
    EXPECT_EQ(tractor->LevelConfigs[1].PriceData, PriceData(CurrencyType::Ads, 1));
    EXPECT_FLOAT_EQ(tractor->LevelConfigs[1].MovementSpeeds, 6.5f);

    const UpgradeMachineAttachmentConfig* harvesting =
        settings->GetUpgradeMachineAttachmentConfig(MachineAttachmentType::Harvesting);
    ASSERT_NE(harvesting, nullptr);
    const MachineAttachmentPerkLevel& stage =
        harvesting->GetPerkLevelConfig(AttachmentUpgradeType::HarvestingSize, 0);
    EXPECT_EQ(stage.PriceData, PriceData(CurrencyType::Money, 250.5f));
    // The whole-number count drops the fraction: 250.5 gives 250, not 251.
    EXPECT_EQ(stage.PriceData.IntegerCount(), 250);
    EXPECT_FLOAT_EQ(stage.Value, 2);

    ASSERT_NE(settings->GetUpgradeLandPlotConfig(LandPlotUpgradeType::Size), nullptr);
    EXPECT_EQ(settings->GetUpgradeLandPlotConfig(LandPlotUpgradeType::Size)->Description, "d");
    ASSERT_NE(settings->GetMachineVisualConfig(MachineType::Tractor), nullptr);
    EXPECT_EQ(settings->GetMachineVisualConfig(MachineType::Tractor)->Icon, "tractor");
    ASSERT_NE(settings->GetMachineAttachmentVisualConfig(AttachmentUpgradeType::HarvestingSize), nullptr);
    EXPECT_EQ(settings->GetMachineAttachmentVisualConfig(AttachmentUpgradeType::HarvestingSize)->Name,
              "Harvester");
}

TEST_F(UpgradeFiles, RejectMistakesInPricesWithTheirPath) {
    // _amount is not a field of a price. The error must name the file and the full path with list
    // indexes, so that an author can find the bad key in a long catalogue.
    const std::string unknown = ErrorOf(R"({"_upgradeMachineConfigs": [{"Type": "Tractor", "LevelConfigs": [
        {"PriceData": {"_currencyType": "Money", "_amount": 3}}]}]})");
    EXPECT_NE(unknown.find("UpgradeSettings.json"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("_upgradeMachineConfigs[0].LevelConfigs[0].PriceData._amount"), std::string::npos)
        << unknown;

    // Here the key is right but the value names no currency, so the path must end at
    // _currencyType.
    const std::string currency = ErrorOf(R"({"_upgradeMachineConfigs": [{"Type": "Tractor", "LevelConfigs": [
        {"PriceData": {"_currencyType": "Coins", "_count": 3}}]}]})");
    EXPECT_NE(currency.find("PriceData._currencyType"), std::string::npos) << currency;

    // A bare number where an object belongs must also be refused. Only the presence of an error is
    // checked, not its wording.
    EXPECT_NE(
        ErrorOf(R"({"_upgradeMachineConfigs": [{"Type": "Tractor", "LevelConfigs": [{"PriceData": 3}]}]})"),
        "");
}

// ---- the authored catalogue -------------------------------------------------------------------------

namespace {

// The library is handed back through the reference parameter, so the fixture keeps it alive beside
// the settings.
std::unique_ptr<UpgradeSettings> AuthoredCatalogue(engine::ComponentRegistry& registry,
                                                   std::unique_ptr<engine::ContentLibrary>& library) {
    library = std::make_unique<engine::ContentLibrary>(testing_support::ShippedContentDir(), registry);
    return library->LoadSettings<UpgradeSettings>();
}

struct AuthoredUpgrades : ::testing::Test {
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;
    std::unique_ptr<UpgradeSettings> settings;

    // The machine types are registered before the library is built and the catalogue loaded.
    void SetUp() override {
        RegisterMachinesContent(registry);
        settings = AuthoredCatalogue(registry, library);
    }
};

} // namespace

TEST_F(AuthoredUpgrades, EveryMachineAndAttachmentHasItsRecords) {
    // Walks the enum's own list of values, so a newly added machine type fails here until the
    // catalogue has records for it.
    for (MachineType type : EnumTraits<MachineType>::Values()) {
        const UpgradeMachineConfig* config = settings->GetUpgradeMachineConfig(type);
        ASSERT_NE(config, nullptr) << EnumTraits<MachineType>::ToName(type);
        // A top level of at least 1 means two or more entries, so there is at least one upgrade to
        // buy.
        EXPECT_GE(config->GetMaxLevel(), 1);
        EXPECT_NE(settings->GetMachineVisualConfig(type), nullptr);
    }
    for (MachineAttachmentType type : EnumTraits<MachineAttachmentType>::Values()) {
        const UpgradeMachineAttachmentConfig* config = settings->GetUpgradeMachineAttachmentConfig(type);
        ASSERT_NE(config, nullptr) << EnumTraits<MachineAttachmentType>::ToName(type);
        // Attachments read their width from their own size upgrade, so that perk must be listed.
        EXPECT_NE(config->GetPerkConfig(UpgradeHelper::GetSizeUpgradeType(type)), nullptr);
        // Covers all the perks an attachment lists, not only its size, since each needs a visual
        // record and at least one upgrade.
        for (const MachineAttachmentPerkConfig& perk : config->PerkConfigs()) {
            EXPECT_NE(settings->GetMachineAttachmentVisualConfig(perk.Type), nullptr)
                << EnumTraits<AttachmentUpgradeType>::ToName(perk.Type);
            EXPECT_GE(perk.GetMaxLevel(), 1);
        }
    }
}

TEST_F(AuthoredUpgrades, EveryTractorLevelIsFifteenToTwentyFivePercentFasterAndDearer) {
    const UpgradeMachineConfig& tractor = *settings->GetUpgradeMachineConfig(MachineType::Tractor);
    for (int level = 1; level <= tractor.GetMaxLevel(); ++level) {
        const MachinePerkLevelConfig& before = tractor.GetPerkLevelConfig(level - 1);
        const MachinePerkLevelConfig& after = tractor.GetPerkLevelConfig(level);
        // The gain is a ratio to the level just before, not to level 0. From a speed of 6, the
        // next level may lie between 6.9 and 7.5.
        const float gain = after.MovementSpeeds / before.MovementSpeeds;
        EXPECT_GE(gain, 1.15f) << "level " << level;
        EXPECT_LE(gain, 1.25f) << "level " << level;
        EXPECT_EQ(after.PriceData.Type(), CurrencyType::Money) << "level " << level;
        // Level 1 is not compared with level 0, whose currency this test does not check. From
        // level 2 on, the price before was already shown to be Money in the previous pass, so the
        // two counts can be compared.
        if (level > 1) {
            EXPECT_GT(after.PriceData.Count(), before.PriceData.Count()) << "level " << level;
        }
    }
}

TEST_F(AuthoredUpgrades, EveryWidthLevelAddsOneTileAndCostsMoreThanTheLast) {
    for (const UpgradeMachineAttachmentConfig& attachment : settings->UpgradeMachineAttachmentConfigs()) {
        for (const MachineAttachmentPerkConfig& perk : attachment.PerkConfigs()) {
            // Together with the step of 1 checked below, this fixes the width at level n to n + 1,
            // so level 3 is four tiles wide.
            EXPECT_FLOAT_EQ(perk.PerkStages[0].Value, 1.0f);
            for (int level = 1; level <= perk.GetMaxLevel(); ++level) {
                // Indexes this perk's own stages directly. A lookup by type would return the first
                // perk of that type, and a duplicate would then go unchecked. The level runs from
                // 1 to the top, so both indexes stay in range.
                const MachineAttachmentPerkLevel& before =
                    perk.PerkStages[static_cast<std::size_t>(level - 1)];
                const MachineAttachmentPerkLevel& after = perk.PerkStages[static_cast<std::size_t>(level)];
                EXPECT_FLOAT_EQ(after.Value - before.Value, 1.0f) << "level " << level;
                EXPECT_EQ(after.PriceData.Type(), CurrencyType::Money);
                // The starting stage is again left out of the price comparison, because its
                // currency is not checked.
                if (level > 1) {
                    EXPECT_GT(after.PriceData.Count(), before.PriceData.Count()) << "level " << level;
                }
            }
        }
    }
}
