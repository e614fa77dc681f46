/*
 * Pins down the name and number tables behind the game's enumerations and the helpers that use
 * them. ExpectDeclares compares a whole table with a literal list and then goes back from names to
 * values. The remaining tests cover undeclared values, use at compile time, stepping through an
 * enumeration with Next, and the text of NotFoundError. TutorialStep serves as the main example
 * because its numbers have gaps.
 */
#include "game/frame/ArrowActivationType.h"
#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/CharacterControllerType.h"
#include "game/frame/CurrencyType.h"
#include "game/frame/EnumExtensions.h"
#include "game/frame/FieldType.h"
#include "game/frame/HarvestAreaType.h"
#include "game/frame/HarvestType.h"
#include "game/frame/LandPlotType.h"
#include "game/frame/LandPlotUpgradeType.h"
#include "game/frame/MachineAttachmentType.h"
#include "game/frame/MachineType.h"
#include "game/frame/NotFoundError.h"
#include "game/frame/ParticleType.h"
#include "game/frame/PooledObjectType.h"
#include "game/frame/PublisherType.h"
#include "game/frame/RarityType.h"
#include "game/frame/RewardType.h"
#include "game/frame/SequenceType.h"
#include "game/frame/SkinPartType.h"
#include "game/frame/SkinType.h"
#include "game/frame/SoundType.h"
#include "game/frame/SowingStateType.h"
#include "game/frame/SpeedAffectorType.h"
#include "game/frame/TutorialStep.h"
#include "game/frame/UnlockType.h"
#include "game/frame/UpgradeType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace furrow;

namespace {

using Declared = std::vector<std::pair<std::string, int>>;

// Checks the whole table of E against the names and numbers the save documents and settings rely on.
template <class E>
void ExpectDeclares(const char* typeName, const Declared& expected) {
    SCOPED_TRACE(typeName);
    EXPECT_EQ(EnumTraits<E>::TypeName, typeName);
    // The extra parentheses keep the comma inside the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((std::is_same_v<std::underlying_type_t<E>, std::int32_t>));
    Declared actual;
    // Collected in table order and compared as a whole, so a missing, added, renamed, renumbered
    // or moved entry fails the test.
    for (E value : EnumTraits<E>::Values())
        actual.emplace_back(EnumTraits<E>::ToName(value), static_cast<int>(value));
    EXPECT_EQ(actual, expected);
    for (const auto& [name, number] : expected) {
        // Goes the other way, from name to value. A failed ASSERT leaves just this helper, so the
        // enumerations after it are still checked.
        E parsed{};
        ASSERT_TRUE(EnumTraits<E>::TryParse(name, parsed)) << name;
        EXPECT_EQ(static_cast<int>(parsed), number) << name;
        EXPECT_TRUE(EnumTraits<E>::IsDefined(static_cast<E>(number)));
    }
}

} // namespace

// The expected lists are written out by hand and not taken from the headers, so changing a
// declaration means changing it here as well. Since saves and settings rely on these values, a new
// number for an old name would change what stored data means.
TEST(EnumTraits, EveryEnumerationHasItsExactNamesAndNumbers) {
    // The numbers are spaced out, so a value's position in the table is not its number: Ads is
    // third but has the number 10.
    ExpectDeclares<CurrencyType>("CurrencyType",
                                 {{"Money", 0}, {"Gem", 1}, {"Ads", 10}, {"Free", 100}, {"Locked", 200}});
    ExpectDeclares<RewardType>("RewardType", {{"Money", 0}});
    ExpectDeclares<HarvestType>("HarvestType", {{"Wheat", 0},
                                                {"Corn", 1},
                                                {"Sunflower", 2},
                                                {"Tomato", 3},
                                                {"Wheat_Flour", 4},
                                                {"Milk", 5},
                                                {"Egg", 6}});
    ExpectDeclares<SowingStateType>("SowingStateType",
                                    {{"Planting", 0}, {"Irrigating", 1}, {"Harvesting", 2}});
    // Has the same names and numbers as SowingStateType above but is a type of its own, so each
    // table is checked separately.
    ExpectDeclares<MachineAttachmentType>("MachineAttachmentType",
                                          {{"Planting", 0}, {"Irrigating", 1}, {"Harvesting", 2}});
    ExpectDeclares<AttachmentUpgradeType>(
        "AttachmentUpgradeType",
        {{"PlowingSize", 0}, {"PlantingSize", 10}, {"IrrigatingSize", 20}, {"HarvestingSize", 30}});
    ExpectDeclares<MachineType>("MachineType", {{"Tractor", 0}});
    ExpectDeclares<UpgradeType>("UpgradeType", {{"Attachment", 0}, {"Machine", 10}});
    ExpectDeclares<CharacterControllerType>("CharacterControllerType", {{"Person", 0}, {"Machine", 1}});
    ExpectDeclares<SpeedAffectorType>("SpeedAffectorType", {{"PlantingField", 0}, {"Road", 1}});
    ExpectDeclares<LandPlotType>("LandPlotType", {{"Field1", 0},
                                                  {"Field2", 1},
                                                  {"Field3", 2},
                                                  {"Field4", 3},
                                                  {"Field5", 4},
                                                  {"WaterStation1", 10},
                                                  {"WaterStation2", 11},
                                                  {"District1", 20},
                                                  {"District2", 21}});
    ExpectDeclares<LandPlotUpgradeType>("LandPlotUpgradeType", {{"Size", 0}});
    ExpectDeclares<HarvestAreaType>(
        "HarvestAreaType", {{"OneOnOne", 0}, {"OneOnThree", 1}, {"TwoOnThree", 2}, {"ThreeOnOne", 3}});
    ExpectDeclares<FieldType>("FieldType", {{"Desert", 0}});
    ExpectDeclares<SequenceType>(
        "SequenceType",
        {{"LocalMove", 0}, {"LocalJump", 1}, {"GlobalMove", 10}, {"GlobalJump", 11}, {"DontMove", 100}});
    // There is no 6 between HandOverHarvest and UpgradeMachine; the tests below use that number as
    // an undeclared value.
    ExpectDeclares<TutorialStep>("TutorialStep", {{"Start", 0},
                                                  {"BuyField", 1},
                                                  {"PlantingLand", 2},
                                                  {"IrrigatingLand", 3},
                                                  {"CollectHarvest", 4},
                                                  {"HandOverHarvest", 5},
                                                  {"UpgradeMachine", 7},
                                                  {"FinishInteract", 8},
                                                  {"Finish", 100}});
    ExpectDeclares<ArrowActivationType>("ArrowActivationType",
                                        {{"None", 0}, {"Prioritized", 1}, {"Situational", 2}});
    ExpectDeclares<ParticleType>("ParticleType",
                                 {{"FruitCutter", 0}, {"CropSowDirt", 1}, {"FruitGreenCutter", 2}});
    ExpectDeclares<SoundType>("SoundType", {{"Click", 0},
                                            {"Planting", 1},
                                            {"Irrigating", 2},
                                            {"Harvesting", 3},
                                            {"HarvestCollected", 4},
                                            {"Coin", 5},
                                            {"Purchase", 6},
                                            {"Upgrade", 7}});
    ExpectDeclares<PooledObjectType>("PooledObjectType", {{"FreeOnBattleEnd", 0}, {"Save", 1}});
    ExpectDeclares<PublisherType>("PublisherType", {{"None", 0}, {"Orvo", 1}});
    ExpectDeclares<SkinType>("SkinType", {{"Default", 0}});
    ExpectDeclares<SkinPartType>("SkinPartType", {{"Default", 0}});
    ExpectDeclares<RarityType>("RarityType", {{"Common", 0}, {"Vip", 100}});
    ExpectDeclares<UnlockType>("UnlockType", {{"Available", 0}, {"Locked", 1}, {"Ads", 2}});
}

TEST(EnumTraits, UndeclaredValuesAndUnknownNames) {
    // A cast can produce a number that no name stands for. IsDefined refuses it, ToName falls back
    // to the digits, and NameOf gives empty text, so callers can tell the two cases apart.
    const auto gap = static_cast<TutorialStep>(6);
    EXPECT_FALSE(EnumTraits<TutorialStep>::IsDefined(gap));
    EXPECT_EQ(EnumTraits<TutorialStep>::ToName(gap), "6");
    EXPECT_EQ(EnumTraits<CurrencyType>::ToName(static_cast<CurrencyType>(-3)), "-3");
    EXPECT_TRUE(EnumTraits<TutorialStep>::NameOf(gap).empty());

    CurrencyType result = CurrencyType::Gem;
    // Parsing takes exact names: case and spaces count, and "10" is refused even though it is the
    // number of Ads.
    for (const char* name : {"money", "Money ", "", "10", "Coins"}) {
        EXPECT_FALSE(EnumTraits<CurrencyType>::TryParse(name, result)) << '"' << name << '"';
        EXPECT_EQ(result, CurrencyType::Gem) << "a failed parse leaves the target alone";
    }
}

TEST(EnumTraits, TablesAreUsableAtCompileTime) {
    // These checks run while compiling, so a table that stopped being constexpr would break the
    // build and not a test run. Index 3 is a position in the table, where GlobalJump has the
    // number 11.
    static_assert(EnumTraits<SequenceType>::Values()[3] == SequenceType::GlobalJump);
    static_assert(EnumTraits<HarvestType>::NameOf(HarvestType::Wheat_Flour) == "Wheat_Flour");
    static_assert(EnumTraits<LandPlotType>::Count == 9);
    SUCCEED();
}

namespace {
// A real enumeration for which no table is declared, used to show that being an enum is not enough
// for Next.
enum class Undeclared { A, B };
// True if a call to Next with a T would compile. This works because an unmet constraint on Next
// makes the expression false; an error inside its body would stop the build instead.
template <class T>
concept Steppable = requires(T value) {
    EnumExtensions::Next(value);
};
} // namespace

// "Argument is not an Enum" is a compile-time error here: Next only accepts enumerations with a table.
static_assert(Steppable<TutorialStep>);
static_assert(!Steppable<int>);
static_assert(!Steppable<double>);
// Unlike int and double this is an enum, so it is turned down for its missing table alone.
static_assert(!Steppable<Undeclared>);

TEST(EnumExtensions, NextStepsInAscendingOrderAndWrapsAround) {
    struct Case {
        TutorialStep from, to;
    };
    // Next moves to the following table entry and does not add one: 5 leads to 7, and 8 leads to
    // 100. An undeclared value goes to the first entry, so 6 gives Start and not UpgradeMachine.
    const Case cases[] = {
        {TutorialStep::Start, TutorialStep::BuyField},
        {TutorialStep::HandOverHarvest, TutorialStep::UpgradeMachine},
        {TutorialStep::UpgradeMachine, TutorialStep::FinishInteract},
        {TutorialStep::FinishInteract, TutorialStep::Finish},
        {TutorialStep::Finish, TutorialStep::Start},
        {static_cast<TutorialStep>(6), TutorialStep::Start},
        {static_cast<TutorialStep>(1000), TutorialStep::Start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnumExtensions::Next(c.from), c.to) << EnumTraits<TutorialStep>::ToName(c.from);

    EXPECT_EQ(EnumExtensions::Next(CurrencyType::Free), CurrencyType::Locked);
    EXPECT_EQ(EnumExtensions::Next(CurrencyType::Locked), CurrencyType::Money);
    // With a single declared value, the step wraps straight back to that value.
    EXPECT_EQ(EnumExtensions::Next(MachineType::Tractor), MachineType::Tractor);
}

TEST(EnumExtensions, NextVisitsEveryValueOnceInACycle) {
    // Takes as many steps as there are declared values. Noting the number before each step gives
    // all nine in ascending order, and the last step must land on Start again, so no value is
    // skipped or repeated.
    TutorialStep step = TutorialStep::Start;
    std::vector<int> visited;
    for (std::size_t i = 0; i < EnumTraits<TutorialStep>::Count; ++i) {
        visited.push_back(static_cast<int>(step));
        step = EnumExtensions::Next(step);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 100}));
    EXPECT_EQ(step, TutorialStep::Start);
}

// For builds its message from the enumeration's type name and the value's name, and an undeclared
// value such as 42 appears as its number. The constructor with two texts gives the same wording
// for things that are not enumerations.
TEST(NotFoundError, MessageNamesTheEnumerationAndTheValue) {
    EXPECT_STREQ(NotFoundError::For(CurrencyType::Gem).what(), "Not found CurrencyType - Gem");
    EXPECT_STREQ(NotFoundError::For(static_cast<HarvestType>(42)).what(), "Not found HarvestType - 42");
    EXPECT_STREQ(NotFoundError("HarvestConfig", "Egg").what(), "Not found HarvestConfig - Egg");
}
