// Damaged and hostile stored documents: each is kept aside, the record starts from its defaults, and
// the other three documents are not touched.
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/TutorialStorageData.h"
#include "game/profile/UserStorageData.h"
#include "tests/game/profile/ProfileTestSupport.h"
#include "tests/game/profile/StorageKeys.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using namespace furrow;
using profile_test::ProfileWorld;
using profile_test::Storable;
using testing_support::LogCapture;

using namespace profile_test::keys;

// Valid documents with values other than the defaults, so a reset would show.
const std::map<std::string, std::string>& GoodDocuments() {
    // The texts use the exact layout DumpJson writes, two-space indent and member order included,
    // because they are compared as strings with both the stored text and a fresh dump of the
    // loaded record. The plot's figures must agree as well: IsPurchased is derived on writing, and
    // 40 paid of 100 gives false.
    static const std::map<std::string, std::string> documents = {
        {kUser, "{\n  \"MoneyCount\": 777,\n  \"MachineUpgrades\": {\n    \"Tractor\": 2\n  },\n"
                "  \"AttachmentUpgrades\": {\n    \"PlantingSize\": 1\n  }\n}"},
        {kLevel,
         "{\n  \"PlantingFieldConfigs\": [\n    {\n      \"Index\": 0,\n      \"PurchasePrice\": 100,\n"
         "      \"DonatedCount\": 40,\n      \"SowingStateType\": 2,\n      \"IsPurchased\": false\n"
         "    }\n  ]\n}"},
        {kProgress, "{\n  \"LevelIndex\": 3\n}"},
        {kTutorial, "{\n  \"Step\": 5\n}"},
    };
    return documents;
}

// The four records of one profile, held by value. All and ByKey hand out pointers and references
// into this object, so they are valid only while it lives.
struct Profile {
    Storable<UserStorageData> user;
    Storable<LevelDataStorageData> level;
    Storable<ProgressDataStorageData> progress;
    Storable<TutorialStorageData> tutorial;

    std::vector<StorageObject<>*> All() { return {&user, &level, &progress, &tutorial}; }
    // Looks the record up by its own Key(), so a table row needs only the stored key. A key that
    // no record carries throws and so fails the test.
    StorageObject<>& ByKey(std::string_view key) {
        for (StorageObject<>* object : All())
            if (object->Key() == key)
                return *object;
        throw std::invalid_argument("no such key");
    }
    // Each record is injected before it loads, since Load works through the storage wiring the
    // container supplies. The loop goes on past a damaged record, which lets the test see how the
    // others fare in the same start.
    void LoadAll(ProfileWorld& world) {
        for (StorageObject<>* object : All()) {
            world.Inject(*object);
            object->Load();
        }
    }
};

// Takes the expected text from a fresh default record of the same type, not from a literal, so a
// changed default does not break the table. The object's own data is left as it is.
std::string DefaultText(const StorageObject<>& object) {
    return engine::DumpJson(object.GetStorageData()->NewDefault()->ToJson());
}

using StoredValue = std::variant<std::string, std::int64_t>;

// One row of damage: what is stored under which key. The value is text or an integer, because a
// stored entry of the wrong type is damage too. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct Damage {
    const char* name;
    const char* key;
    StoredValue value;
    const char* reason; // a fragment the warning must carry
};

class DamagedDocument : public ::testing::TestWithParam<Damage> {};

// Runs one damaged document beside three good ones through a full load, then checks the record in
// memory, the stored text, the backup, the warning and the untouched neighbours.
TEST_P(DamagedDocument, IsKeptAsideAndTheRecordRestartsFromDefaults) {
    const Damage& damage = GetParam();
    ProfileWorld world;
    // All four good documents go in first and the damaged value then replaces one of them, so
    // every row starts from an otherwise complete profile.
    for (const auto& [key, text] : GoodDocuments())
        world.Store().SetText(key, text);
    // The first backup name is already taken, which forces the recovery to pick the next one,
    // \".corrupt-2\".
    world.Store().SetText(std::string(damage.key) + ".corrupt", "an older damaged copy");
    if (const auto* text = std::get_if<std::string>(&damage.value))
        world.Store().SetText(damage.key, *text);
    else
        world.Store().SetInteger(damage.key, std::get<std::int64_t>(damage.value));

    Profile profile;
    // Capturing starts before the load so that the recovery's warning is caught.
    LogCapture log;
    profile.LoadAll(world);

    StorageObject<>& damaged = profile.ByKey(damage.key);
    const std::string defaults = DefaultText(damaged);
    EXPECT_EQ(engine::DumpJson(damaged.GetStorageData()->ToJson()), defaults);
    // The defaults are expected in the store right after Load, with no Save called by the test:
    // recovery itself replaces the damaged entry.
    EXPECT_EQ(world.Store().GetText(damage.key), defaults);

    // The older copy stays; this one is kept beside it.
    EXPECT_EQ(world.Store().GetText(std::string(damage.key) + ".corrupt"), "an older damaged copy");
    const std::string backup = std::string(damage.key) + ".corrupt-2";
    // The backup must keep the stored type as well as the value: the integer 3 comes back through
    // GetInteger, not as the text \"3\".
    if (const auto* text = std::get_if<std::string>(&damage.value)) {
        EXPECT_EQ(world.Store().GetText(backup), *text);
    } else {
        EXPECT_EQ(world.Store().GetInteger(backup), std::get<std::int64_t>(damage.value));
    }

    // This is an ASSERT because the next lines index the first captured line. The message checks
    // for an empty list itself, since it is evaluated just when the count is wrong.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    const std::string& warning = log.Lines()[0].text;
    EXPECT_NE(warning.find(std::string("'") + damage.key + "'"), std::string::npos) << warning;
    EXPECT_NE(warning.find(damage.reason), std::string::npos) << warning;
    // Keeps the warning from quoting the whole document: the DeepNesting row stores more than
    // 200000 characters.
    EXPECT_LT(warning.size(), 1000u);

    // For the other three keys, the stored text and the loaded record must both equal the
    // original, and no backup may appear. One damaged record must not make its neighbours reset or
    // be rewritten differently.
    for (const auto& [key, text] : GoodDocuments()) {
        if (key == damage.key)
            continue;
        EXPECT_EQ(world.Store().GetText(key), text) << key;
        EXPECT_EQ(engine::DumpJson(profile.ByKey(key).GetStorageData()->ToJson()), text) << key;
        EXPECT_FALSE(world.Store().HasKey(key + ".corrupt")) << key;
    }
}

// Both arguments are pasted in as raw JSON, so the caller decides the type: UserWith(\"5000.5\")
// stores a number, while UserWith(\"\\\"5000\\\"\") stores a string. Nothing is escaped or
// checked, which is what lets the table build broken documents.
std::string UserWith(const std::string& money, const std::string& machines = "{}") {
    return "{\"MoneyCount\": " + money + ", \"MachineUpgrades\": " + machines +
           ", \"AttachmentUpgrades\": {}}";
}

// The rows go from text that does not parse to valid JSON of the wrong shape. The integer rows sit
// one step outside the 32-bit range, 2147483648 and -2147483649, while 1e400 is beyond a double
// and is reported by the parser before any member is read. The bytes ff and fe never occur in
// UTF-8. In the level rows the reason includes the path to the bad value, such as
// PlantingFieldConfigs[0].SowingStateType.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDocument,
    ::testing::Values(
        Damage{"Truncated", kUser, std::string("{\n  \"MoneyCount\": 50"), "parse error"},
        Damage{"Empty", kProgress, std::string(""), "parse error"},
        Damage{"TrailingGarbage", kProgress, std::string("{\"LevelIndex\": 1} x"), "parse error"},
        Damage{"MoneyAsText", kUser, UserWith("\"5000\""), "MoneyCount: expected a 32-bit integer"},
        Damage{"MoneyNull", kUser, UserWith("null"), "MoneyCount: expected a 32-bit integer"},
        Damage{"MoneyFraction", kUser, UserWith("5000.5"), "MoneyCount: expected a 32-bit integer"},
        Damage{"MoneyBeyond32Bits", kUser, UserWith("2147483648"), "MoneyCount: expected a 32-bit integer"},
        Damage{"MoneyBelow32Bits", kUser, UserWith("-2147483649"), "MoneyCount: expected a 32-bit integer"},
        Damage{"MoneyBeyond64Bits", kUser, UserWith("99999999999999999999999"), "MoneyCount: expected"},
        Damage{"MoneyOverflowsDouble", kUser, UserWith("1e400"), "number overflow"},
        Damage{"DictionaryNull", kUser, UserWith("1", "null"), "MachineUpgrades: expected an object"},
        Damage{"DictionaryLevelAsText", kUser, UserWith("1", "{\"Tractor\": \"1\"}"),
               "MachineUpgrades.Tractor: expected a 32-bit integer"},
        Damage{"InvalidUtf8", kUser, UserWith("1", "{\"Trac\xff\xfetor\": 1}"), "parse error"},
        Damage{"UndeclaredStep", kTutorial, std::string("{\"Step\": 6}"), "6 is not a TutorialStep value"},
        Damage{"StepAsName", kTutorial, std::string("{\"Step\": \"Finish\"}"),
               "Step: expected a 32-bit integer"},
        Damage{"DeepNesting", kTutorial, "{\"Step\": " + std::string(200000, '['), "nested deeper"},
        Damage{"UndeclaredStage", kLevel,
               std::string("{\"PlantingFieldConfigs\": [{\"Index\": 0, \"SowingStateType\": 3}]}"),
               "PlantingFieldConfigs[0].SowingStateType: 3 is not a SowingStateType value"},
        Damage{"PlotOfWrongType", kLevel, std::string("{\"PlantingFieldConfigs\": [5]}"),
               "PlantingFieldConfigs[0]: expected an object"},
        Damage{"ListAsObject", kLevel, std::string("{\"PlantingFieldConfigs\": {}}"), "expected an array"},
        Damage{"NullDocument", kProgress, std::string("null"), "document: expected an object, found null"},
        Damage{"ArrayDocument", kTutorial, std::string("[0]"),
               "document: expected an object, found an array"},
        Damage{"StoredAsInteger", kProgress, std::int64_t{3}, "not text"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of a document that looks odd but is acceptable. The expected text is in DumpJson's
// layout, whatever the layout of the stored one.
struct Unusual {
    const char* name;
    const char* key;
    const char* text;
    const char* expected; // the record as the game writes it back
};

class UnusualButValidDocument : public ::testing::TestWithParam<Unusual> {};

// The counterpart of the damage table: these documents must load with no warning and no backup, so
// recovery does not throw away a usable save.
TEST_P(UnusualButValidDocument, LoadsAsStoredWithoutRecovery) {
    ProfileWorld world;
    world.Store().SetText(GetParam().key, GetParam().text);
    Profile profile;
    LogCapture log;
    // Only one document is stored, yet all four records load. The zero warnings below therefore
    // also show that an absent document is not treated as damage.
    profile.LoadAll(world);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(world.Store().HasKey(std::string(GetParam().key) + ".corrupt"));
    // Compares the record in memory. The stored text is not checked here, so this does not tell
    // whether loading rewrites it.
    EXPECT_EQ(engine::DumpJson(profile.ByKey(GetParam().key).GetStorageData()->ToJson()),
              GetParam().expected);
}

// Absent members take their defaults, so money is 5000 in the first row. IsPurchased is worked out
// from the figures and not read: 0 paid of a price of 0 is fully paid, so the stored false becomes
// true. A null list is accepted as empty, although a null dictionary counts as damage in the table
// above. Step 100 is a declared value, while 6 is not.
INSTANTIATE_TEST_SUITE_P(
    Table, UnusualButValidDocument,
    ::testing::Values(
        Unusual{"MissingMembersKeepDefaults", kUser, "{\"AttachmentUpgrades\": {\"HarvestingSize\": 2}}",
                "{\n  \"MoneyCount\": 5000,\n  \"MachineUpgrades\": {},\n  \"AttachmentUpgrades\": {\n"
                "    \"HarvestingSize\": 2\n  }\n}"},
        Unusual{"OtherMemberOrderAndNoSpaces", kUser,
                "{\"AttachmentUpgrades\":{},\"MachineUpgrades\":{\"Tractor\":1},\"MoneyCount\":12}",
                "{\n  \"MoneyCount\": 12,\n  \"MachineUpgrades\": {\n    \"Tractor\": 1\n  },\n"
                "  \"AttachmentUpgrades\": {}\n}"},
        Unusual{"EmptyObject", kProgress, "{}", "{\n  \"LevelIndex\": 0\n}"},
        Unusual{"StaleIsPurchasedIsIgnored", kLevel,
                "{\"PlantingFieldConfigs\": [{\"Index\": 0, \"PurchasePrice\": 0, \"DonatedCount\": 0, "
                "\"SowingStateType\": null, \"IsPurchased\": false}]}",
                "{\n  \"PlantingFieldConfigs\": [\n    {\n      \"Index\": 0,\n      \"PurchasePrice\": 0,\n"
                "      \"DonatedCount\": 0,\n      \"SowingStateType\": null,\n      \"IsPurchased\": true\n "
                "   }\n"
                "  ]\n}"},
        Unusual{"NullListCountsAsEmpty", kLevel, "{\"PlantingFieldConfigs\": null}",
                "{\n  \"PlantingFieldConfigs\": []\n}"},
        Unusual{"FinishedTutorial", kTutorial, "{\"Step\": 100}", "{\n  \"Step\": 100\n}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test with no parameter. The parameterized tests register under Table/DamagedDocument, so
// the shared name does not mix two fixture types in one suite.
TEST(DamagedDocument, StaysUnderItsKeyWhileItCannotBeCopiedAside) {
    ProfileWorld world;
    const std::string damaged = "{\"LevelIndex\": \"three\"}";
    world.Store().SetText(kProgress, damaged);
    Storable<ProgressDataStorageData> progress;
    // The wiring is in place before the lock is taken, so just the load and the saves meet the
    // blocked file.
    world.Inject(progress);
    {
        // Lives to the end of this block, where its destructor lets go of the lock. Reads still
        // work meanwhile, which is what lets the checks inside the block look at the store.
        profile_test::WriteBlocker blocker(world.File());
        LogCapture log;
        // LevelIndex holds a string, so Load needs a backup that it cannot write. The Save after
        // it must hold back too, or it would be the one to destroy the sole copy of the damaged
        // text.
        progress.Load();
        progress.ConcreteData()->LevelIndex = 1;
        progress.Save();
        // Nothing could be written, and above all the damaged text was not replaced by the defaults.
        EXPECT_EQ(world.Store().GetText(kProgress), damaged);
        EXPECT_FALSE(world.Store().HasKey(std::string(kProgress) + ".corrupt"));
    }
    // A value other than the refused 1, so the final check shows that this save wrote the current
    // record.
    progress.ConcreteData()->LevelIndex = 2;
    progress.Save();
    // With the lock gone, one ordinary Save does both steps: the damaged text is copied aside,
    // then the record is written under its key. No second Load is needed.
    EXPECT_EQ(world.Store().GetText(std::string(kProgress) + ".corrupt"), damaged);
    EXPECT_EQ(world.Store().GetText(kProgress), "{\n  \"LevelIndex\": 2\n}");
}

} // namespace
