// Saves follow content and versions: a stored document from an older or newer game, or a hand edit, is
// read as far as it makes sense and written back whole, never reset. Each case stores one document,
// starts the profile (and the level, for plot lists), stops it, and compares the stored text byte for
// byte; every change the game made to what was stored is told in a warning.
#include "engine/store/KeyValueStore.h"
#include "game/frame/ILevelData.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace save_migration {

using namespace furrow;

// These are the keys as they stand in existing saves. If one no longer matched its record, the
// game would not find the stored document and its text would stay as the test wrote it.
constexpr const char* kUser = "Project.Meta.UserStorageData";
constexpr const char* kLevel = "Project.Meta.LevelData.LevelDataStorageData";
constexpr const char* kProgress = "Project.Meta.ProgressData.ProgressDataStorageData";

// One stored document and what must be left of it after a run of the game. The level's rows give
// plot prices, which makes the test call Prepare; the other rows leave them empty.
struct Migration {
    const char* name;
    const char* key;
    std::string stored;
    std::vector<int> plotPrices; // the level's plots, for the level document (Prepare runs when given)
    std::string expected;
    int warnings;
    const char* told; // a fragment of the first warning ("" when there is none)
};

// Writes one plot as the game does, indentation included, since the comparison is byte for byte.
// The stage is raw text, so both \"null\" and a number such as \"1\" fit.
std::string Plot(int index, int price, int donated, const char* stage, bool purchased) {
    return std::string("    {\n      \"Index\": ") + std::to_string(index) +
           ",\n      \"PurchasePrice\": " + std::to_string(price) +
           ",\n      \"DonatedCount\": " + std::to_string(donated) +
           ",\n      \"SowingStateType\": " + stage +
           ",\n      \"IsPurchased\": " + (purchased ? "true" : "false") + "\n    }";
}

// Puts a comma after each plot but the last. It needs at least one plot, because the game writes
// an empty list as [] on one line.
std::string Plots(const std::vector<std::string>& plots) {
    std::string text = "{\n  \"PlantingFieldConfigs\": [\n";
    for (std::size_t i = 0; i < plots.size(); ++i)
        text += plots[i] + (i + 1 < plots.size() ? ",\n" : "\n");
    return text + "  ]\n}";
}

// The machines are pasted in as they are, so a filled dictionary must bring its own line breaks
// and indentation, as in \"{\\n    \\\"Tractor\\\": 1\\n  }\".
std::string User(int money, const char* machines = "{}") {
    return "{\n  \"MoneyCount\": " + std::to_string(money) + ",\n  \"MachineUpgrades\": " + machines +
           ",\n  \"AttachmentUpgrades\": {}\n}";
}

// The stored lists are laid out differently from what the game writes. A match with the expected
// text therefore shows that the document was written back, not merely left alone.
const std::string kTwoPlots = R"({"PlantingFieldConfigs": [
  {"Index": 0, "PurchasePrice": 100, "DonatedCount": 100, "SowingStateType": 1, "IsPurchased": true},
  {"Index": 1, "PurchasePrice": 300, "DonatedCount": 40, "SowingStateType": null, "IsPurchased": false}]})";
const std::string kThreePlots = R"({"PlantingFieldConfigs": [
  {"Index": 0, "PurchasePrice": 100, "DonatedCount": 100, "SowingStateType": 1, "IsPurchased": true},
  {"Index": 1, "PurchasePrice": 300, "DonatedCount": 40, "SowingStateType": null, "IsPurchased": false},
  {"Index": 2, "PurchasePrice": 500, "DonatedCount": 500, "SowingStateType": 2, "IsPurchased": true}]})";
// The same two plots as kTwoPlots in the opposite order, so the expected text can be shared.
const std::string kReordered = R"({"PlantingFieldConfigs": [
  {"Index": 1, "PurchasePrice": 300, "DonatedCount": 40, "SowingStateType": null, "IsPurchased": false},
  {"Index": 0, "PurchasePrice": 100, "DonatedCount": 100, "SowingStateType": 1, "IsPurchased": true}]})";
const std::string kNoPrice = R"({"PlantingFieldConfigs": [
  {"Index": 0, "DonatedCount": 0, "SowingStateType": null}]})";
const std::string kNegativePaid = R"({"PlantingFieldConfigs": [
  {"Index": 0, "PurchasePrice": 100, "DonatedCount": -50, "SowingStateType": null}]})";

// The expected form of the plots stored above: 100 paid of 100 is purchased, 40 of 300 is not.
// These strings are built at start-up in the order they are defined, so they must stay above
// kCases, which copies them.
const std::string kPlot0 = Plot(0, 100, 100, "1", true);
const std::string kPlot1 = Plot(1, 300, 40, "null", false);
const std::string kPlot2 = Plot(2, 500, 500, "2", true);

// With prices 100, 300 and 700, a two-plot save gains plot 2 at 700 with nothing paid. With just
// two prices, a saved third plot is kept. Plots come back in Index order. None of this warns, but
// a replaced or dropped value does: a payment of -50 becomes 0, and Tractor level 2147483647
// becomes 5. Of a member given twice the first counts, so money 10 then 20 stays 10.
const std::vector<Migration> kCases = {
    {"ShorterPlotList",
     kLevel,
     kTwoPlots,
     {100, 300, 700},
     Plots({kPlot0, kPlot1, Plot(2, 700, 0, "null", false)}),
     0,
     ""},
    {"LongerPlotList", kLevel, kThreePlots, {100, 300}, Plots({kPlot0, kPlot1, kPlot2}), 0, ""},
    {"ReorderedPlotList", kLevel, kReordered, {100, 300}, Plots({kPlot0, kPlot1}), 0, ""},
    {"MissingPriceIsTheAuthoredOne",
     kLevel,
     kNoPrice,
     {250},
     Plots({Plot(0, 250, 0, "null", false)}),
     1,
     "read as the authored 250"},
    {"NegativePaymentReadAsNothing",
     kLevel,
     kNegativePaid,
     {100},
     Plots({Plot(0, 100, 0, "null", false)}),
     1,
     "DonatedCount -50 read as 0"},
    {"UnknownMember",
     kUser,
     R"({"MoneyCount": 4321, "Gems": 3, "MachineUpgrades": {}, "AttachmentUpgrades": {}})",
     {},
     User(4321),
     1,
     "Gems is not known to this version"},
    {"MemberInOtherCase",
     kUser,
     R"({"MoneyCount": 4321, "moneyCount": 7})",
     {},
     User(4321),
     1,
     "moneyCount is not known"},
    {"UnknownMachine",
     kUser,
     R"({"MoneyCount": 12, "MachineUpgrades": {"Rocket": 2, "Tractor": 1}})",
     {},
     User(12, "{\n    \"Tractor\": 1\n  }"),
     1,
     "MachineUpgrades.Rocket is not known"},
    {"NegativeMoney", kUser, R"({"MoneyCount": -100})", {}, User(0), 1, "MoneyCount -100 read as 0"},
    {"LowestMoney",
     kUser,
     R"({"MoneyCount": -2147483648})",
     {},
     User(0),
     1,
     "MoneyCount -2147483648 read as 0"},
    {"NegativeUpgradeLevel",
     kUser,
     R"({"MoneyCount": 5, "MachineUpgrades": {"Tractor": -5}})",
     {},
     User(5, "{\n    \"Tractor\": 0\n  }"),
     1,
     "MachineUpgrades.Tractor -5 read as 0"},
    {"UpgradeLevelPastTheCatalogue",
     kUser,
     R"({"MoneyCount": 5, "MachineUpgrades": {"Tractor": 2147483647}})",
     {},
     User(5, "{\n    \"Tractor\": 5\n  }"),
     1,
     "Tractor level 2147483647 is past the catalogue; read as 5"},
    {"NegativeLevelIndex",
     kProgress,
     R"({"LevelIndex": -3})",
     {},
     "{\n  \"LevelIndex\": 0\n}",
     1,
     "LevelIndex -3 read as 0"},
    {"DuplicateKeyKeepsTheFirst",
     kUser,
     R"({"MoneyCount": 10, "MoneyCount": 20})",
     {},
     User(10),
     1,
     "gives \"MoneyCount\" twice; the first is kept"},
    {"DuplicateKeyInAPlot",
     kLevel,
     R"({"PlantingFieldConfigs": [{"Index": 0, "PurchasePrice": 100, "DonatedCount": 30, "DonatedCount": 100}]})",
     {100},
     Plots({Plot(0, 100, 30, "null", false)}),
     1,
     "gives \"DonatedCount\" twice"},
};

class SaveMigration : public ::testing::TestWithParam<Migration> {};

// Runs one row through a whole life of the game: store the document, start, stop, then read the
// file again.
TEST_P(SaveMigration, KeepsWhatItCanAndTellsWhatItChanged) {
    const Migration& migration = GetParam();
    testing_support::TempDir dir;
    {
        // This store is closed at the end of the block, before the app opens the same file.
        engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
        store.SetText(migration.key, migration.stored);
    }
    // Must exist before the app starts, because documents are read and warned about during
    // start-up, and must outlive it to be checked afterwards.
    testing_support::LogCapture log;
    {
        // The catalogue's limit of 5 for the tractor is the number that
        // UpgradeLevelPastTheCatalogue expects its level to be cut to. The block ends the app
        // before the file is read, so anything written while it stops is included.
        profile_test::ProfileApp app(dir.Path(), /*tractorMax=*/5);
        // Saved plots are matched with the level's prices in Prepare, so level documents need this
        // call. The user and progress rows do without it.
        if (!migration.plotPrices.empty()) {
            std::vector<PriceData> prices;
            for (int price : migration.plotPrices)
                prices.emplace_back(CurrencyType::Money, static_cast<float>(price));
            app.Get<ILevelData>().Prepare(prices);
        }
    }
    engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
    // A missing entry shows up as \"(none)\" in the failure message, where dereferencing the
    // optional would be undefined.
    EXPECT_EQ(store.GetText(migration.key).value_or("(none)"), migration.expected);
    EXPECT_FALSE(store.HasKey(std::string(migration.key) + ".corrupt")) << "nothing was damaged";
    // Also covers the rows that expect no warning. It must be an ASSERT, since the first captured
    // line is read next and would not exist if nothing was logged.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), migration.warnings);
    if (migration.warnings > 0) {
        EXPECT_NE(log.Lines()[0].text.find(migration.told), std::string::npos) << log.Lines()[0].text;
    }
}

// The row's name becomes the last part of the test's name, so each must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SaveMigration, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace save_migration
