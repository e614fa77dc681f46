/*
 * Loads harvest settings through the content library, first from JSON written to a temporary
 * folder and then from the shipped content. The first fixture writes a settings file and builds a
 * new library for each load, so a test can check either the parsed values or the text of the
 * error. The second fixture loads the shipped harvest and upgrade settings, and its tests check
 * that the crops are complete and that the first upgrade's price suits the first sale.
 */
#include "engine/content/ContentLibrary.h"
#include "game/fields/FieldsContent.h"
#include "game/fields/HarvestSettings.h"
#include "game/machines/MachinesContent.h"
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

// The library is declared last, so it is destroyed before the registry it was built with and
// before the folder it reads.
struct HarvestFiles : ::testing::Test {
    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;

    HarvestFiles() { RegisterFieldsContent(registry); }

    // The parent folders are created first because an ofstream does not create them and would fail
    // without throwing. The stream is a temporary, so the file is flushed and closed at the end of
    // the statement, before a library reads it.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / relative).parent_path());
        std::ofstream(dir.Path() / relative) << text;
    }

    // Each call replaces the library, so nothing cached by an earlier load can affect this one.
    // Templates named in the text must be written before the call, because a name that cannot be
    // found makes the load throw.
    std::unique_ptr<HarvestSettings> Load(const std::string& text) {
        Write("settings/HarvestSettings.json", text);
        library = std::make_unique<engine::ContentLibrary>(dir.Path(), registry);
        return library->LoadSettings<HarvestSettings>();
    }

    // Catches ContentError alone, so an exception of another type escapes and fails the test. The
    // settings from a load that succeeds are dropped, since callers look only at the message.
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

// The two templates are written first because the settings refer to them by name. They hold
// nothing but that name, which is enough for the references to resolve.
TEST_F(HarvestFiles, ReadEveryAuthoredField) {
    Write("templates/CornRider.json", R"({"name": "CornRider"})");
    Write("templates/CornPatch.json", R"({"name": "CornPatch"})");
    std::unique_ptr<HarvestSettings> settings = Load(R"({
      "_harvestConfigs": [{"Type": "Corn", "SellingPrice": 16, "HarvestCount": {"Min": 2, "Max": 4}, "ConvertRatio": 2}],
      "_harvestVisualConfigs": [{"Type": "Corn", "Icon": "icon_corn", "Name": "Corn", "Description": "Cobs",
          "RecycledHarvest": "CornRider", "ParticleType": "FruitGreenCutter", "Mesh": "crop_corn",
          "_harvestAreaConfigs": [{"Type": "TwoOnThree", "HarvestTemplate": "CornPatch"}]}],
      "MovementSettings": {"_localMoveTime": 0.3, "_localCollectFinalScale": [1, 2, 3], "_jumpRandomCoef": 0.6,
          "_dropResourceHigh": 2.5, "_jumpDuration": 0.35, "_jumpCurve": "linear", "_jumpFinalScale": [0.8, 0.8, 0.8],
          "_collectTime": 0.4, "_finalScale": [0.5, 0.5, 0.5], "_collectCurve": [[0, 0], [1, 2]],
          "_isLocalMovementEnabled": false, "_isCollectingByConverterEnabled": false, "_isCollectableCurrency": false,
          "_localMoveCurve": "easeInOut"},
      "AppearStartScale": [0.2, 0.2, 0.2], "AppearDuration": {"Min": 0.25, "Max": 0.4},
      "AppearCurve": [[0, 0], [1, 1]], "ShakeValue": [0.1, 0.2, 0.3], "ShakeDuration": 0.25,
      "IdleDuration": 1.2, "IdleCurve": "easeInOut", "IdleRotation": [0, 0, 6],
      "DisappearFinalScale": [0, 0, 0], "DisappearDuration": 0.2, "DisappearCurve": "linear"
    })");

    const HarvestConfig* corn = settings->GetConfig(HarvestType::Corn);
    ASSERT_NE(corn, nullptr);
    EXPECT_EQ(corn->SellingPrice, 16);
    EXPECT_EQ(corn->HarvestCount, Range<int>(2, 4));
    EXPECT_EQ(corn->ConvertRatio, 2);

    const HarvestVisualConfig* looks = settings->GetVisualConfig(HarvestType::Corn);
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->Icon, "icon_corn");
    EXPECT_EQ(looks->Description, "Cobs");
    EXPECT_EQ(looks->RecycledHarvest.Name, "CornRider");
    // The reference is also tested through its conversion to bool, apart from the name it carries.
    EXPECT_TRUE(looks->RecycledHarvest);
    EXPECT_EQ(looks->ParticleType, ParticleType::FruitGreenCutter);
    EXPECT_EQ(looks->Mesh, "crop_corn");
    ASSERT_NE(looks->GetHarvestAreaConfig(HarvestAreaType::TwoOnThree), nullptr);
    EXPECT_EQ(looks->GetHarvestAreaConfig(HarvestAreaType::TwoOnThree)->HarvestTemplate.Name, "CornPatch");

    const CollectableMovementSettings& flight = settings->MovementSettings;
    EXPECT_FLOAT_EQ(flight.LocalMoveTime(), 0.3f);
    EXPECT_EQ(flight.LocalCollectFinalScale(), engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(flight.JumpRandomCoef(), 0.6f);
    EXPECT_FLOAT_EQ(flight.DropResourceHigh(), 2.5f);
    EXPECT_FLOAT_EQ(flight.JumpDuration(), 0.35f);
    // A linear curve gives back its input, so 0.5 in must be 0.5 out. This shows that a curve can
    // be given by name.
    EXPECT_FLOAT_EQ(flight.JumpCurve().Evaluate(0.5f), 0.5f);
    EXPECT_EQ(flight.JumpFinalScale(), engine::Vec3(0.8f, 0.8f, 0.8f));
    EXPECT_FLOAT_EQ(flight.CollectTime(), 0.4f);
    EXPECT_EQ(flight.FinalScale(), engine::Vec3(0.5f, 0.5f, 0.5f));
    // This curve is given as keys, (0, 0) and (1, 2), so at time 1 it must give 2. A linear curve
    // would give 1 there, which tells the two apart.
    EXPECT_FLOAT_EQ(flight.CollectCurve().Evaluate(1.0f), 2.0f);

    EXPECT_EQ(settings->AppearStartScale, engine::Vec3(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(settings->AppearDuration, Range<float>(0.25f, 0.4f));
    EXPECT_EQ(settings->ShakeValue, engine::Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(settings->ShakeDuration, 0.25f);
    EXPECT_FLOAT_EQ(settings->IdleDuration, 1.2f);
    EXPECT_EQ(settings->IdleRotation, engine::Vec3(0, 0, 6));
    EXPECT_EQ(settings->DisappearFinalScale, engine::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(settings->DisappearDuration, 0.2f);
}

// Each text holds one mistake, and the message must say where it is or what it names, so that an
// author can find the entry. The checks search for a part of the message, which leaves the rest of
// the wording free to change.
TEST_F(HarvestFiles, RejectMistakesInRangesAndTemplatesWithTheirPath) {
    // Keys are case-sensitive, so "max" does not count as "Max". The path ends in the unknown key
    // itself, and [0] is the record's index in its array.
    const std::string misspelt =
        ErrorOf(R"({"_harvestConfigs": [{"Type": "Corn", "HarvestCount": {"Min": 2, "max": 4}}]})");
    EXPECT_NE(misspelt.find("_harvestConfigs[0].HarvestCount.max"), std::string::npos) << misspelt;

    const std::string notAnObject = ErrorOf(R"({"_harvestConfigs": [{"Type": "Corn", "HarvestCount": 3}]})");
    EXPECT_NE(notAnObject.find("_harvestConfigs[0].HarvestCount"), std::string::npos) << notAnObject;

    // The yield is a range of int, so 2.5 has to be refused and not cut down to 2.
    const std::string fractional =
        ErrorOf(R"({"_harvestConfigs": [{"Type": "Corn", "HarvestCount": {"Min": 2.5, "Max": 4}}]})");
    EXPECT_NE(fractional.find("HarvestCount.Min"), std::string::npos) << fractional;

    // A record without its crop would silently stand in for wheat.
    const std::string untyped = ErrorOf(R"({"_harvestConfigs": [{"SellingPrice": 3}]})");
    EXPECT_NE(untyped.find("_harvestConfigs[0]"), std::string::npos) << untyped;
    EXPECT_NE(untyped.find("Type"), std::string::npos) << untyped;

    // Template names are resolved while the settings load, so a missing one is reported here and
    // not when the crop is first used.
    const std::string missingTemplate =
        ErrorOf(R"({"_harvestVisualConfigs": [{"Type": "Corn", "RecycledHarvest": "Nowhere"}]})");
    EXPECT_NE(missingTemplate.find("Nowhere"), std::string::npos) << missingTemplate;
}

// ---- the authored catalogue and the first upgrade -----------------------------------------------------

namespace {

// Both sets of content types are registered before the library is built, because the one library
// loads the harvest and the upgrade settings. The data comes from the shipped folder, so an edit
// to that data can fail these tests with no change in code.
struct AuthoredCrops : ::testing::Test {
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLibrary> library;
    std::unique_ptr<HarvestSettings> crops;
    std::unique_ptr<UpgradeSettings> upgrades;

    void SetUp() override {
        const std::filesystem::path root = testing_support::ShippedContentDir();
        RegisterFieldsContent(registry);
        RegisterMachinesContent(registry);
        library = std::make_unique<engine::ContentLibrary>(root, registry);
        crops = library->LoadSettings<HarvestSettings>();
        upgrades = library->LoadSettings<UpgradeSettings>();
    }
};

} // namespace

TEST_F(AuthoredCrops, EveryCropHasItsEconomyAndLooks) {
    // Walks the enum's own list of values, so a newly added type fails here until it has both an
    // economy record and a visual record.
    for (HarvestType type : EnumTraits<HarvestType>::Values()) {
        const HarvestConfig* config = crops->GetConfig(type);
        ASSERT_NE(config, nullptr) << EnumTraits<HarvestType>::ToName(type);
        EXPECT_GT(config->SellingPrice, 0);
        EXPECT_GE(config->HarvestCount.Min(), 1);
        EXPECT_LE(config->HarvestCount.Min(), config->HarvestCount.Max());
        const HarvestVisualConfig* looks = crops->GetVisualConfig(type);
        ASSERT_NE(looks, nullptr) << EnumTraits<HarvestType>::ToName(type);
        EXPECT_FALSE(looks->Name.empty());
        EXPECT_FALSE(looks->Icon.empty());
        EXPECT_FALSE(looks->Mesh.empty());
    }
}

TEST_F(AuthoredCrops, TheFirstWheatSaleMakesTheFirstTractorUpgradeAffordable) {
    // The tutorial's field is 20 tiles of wheat; count the least it can yield.
    constexpr int TutorialFieldTiles = 20;
    constexpr int StartingMoney = 5000;
    // Uses the low end of the yield, so the result holds for the unluckiest harvest. As an
    // illustration with invented values, a minimum of 3 at a price of 10 gives 20 × 3 × 10 = 600;
    // the upgrade would then have to cost more than 600 and at most 5600.
    const HarvestConfig& wheat = *crops->GetConfig(HarvestType::Wheat);
    const int firstSale = TutorialFieldTiles * wheat.HarvestCount.Min() * wheat.SellingPrice;
    // Perk level 1 is taken as the first upgrade.
    const int firstUpgrade = upgrades->GetUpgradeMachineConfig(MachineType::Tractor)
                                 ->GetPerkLevelConfig(1)
                                 .PriceData.IntegerCount();

    EXPECT_LE(firstUpgrade, StartingMoney + firstSale);
    // ...and it is a goal, not pocket change: one field of wheat alone does not pay for it.
    EXPECT_GT(firstUpgrade, firstSale);
}
