/*
 * Checks that enumeration values survive the trip through content files and save documents. A
 * template sends each declared value out by name and reads it back by name and by number; the
 * other tests feed in near misses and an undeclared number, and look at the errors raised.
 */
#include "game/frame/EnumContent.h"

#include "engine/content/ContentValue.h"
#include "game/frame/CurrencyType.h"
#include "game/frame/HarvestType.h"
#include "game/frame/TutorialStep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using namespace furrow;

namespace {

// Every declared value goes out under its table name and comes back through both the content and
// the save readers, so content files and save documents spell each value one way.
template <class E>
void ExpectEveryValueRoundTrips() {
    SCOPED_TRACE(std::string(EnumTraits<E>::TypeName));
    EXPECT_EQ(engine::EnumNames<E>::TypeName, EnumTraits<E>::TypeName);
    constexpr auto values = EnumTraits<E>::Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const E value = values[i];
        const std::string name(EnumTraits<E>::NameOf(value));
        EXPECT_EQ(engine::WriteContent(value), engine::Json(name));
        // Starts from the next declared value, wrapping at the end, so a reader that leaves its
        // target untouched fails the comparison.
        E read = values[(i + 1) % values.size()];
        engine::ReadContent(engine::Json(name), read, engine::ContentReadContext("field"));
        EXPECT_EQ(read, value) << name;
        EXPECT_EQ(engine::ReadEnumName<E>(name, "save"), value) << name;
        EXPECT_EQ(engine::ReadEnumNumber<E>(engine::Json(static_cast<int>(value)), "save"), value) << name;
    }
}

// Returns the error text, or "accepted" if nothing was thrown. That word contains neither the
// field path nor the type name, so the caller's searches then fail.
std::string ContentFailure(const engine::Json& json) {
    CurrencyType value = CurrencyType::Gem;
    try {
        engine::ReadContent(json, value, engine::ContentReadContext("Price._currencyType"));
    } catch (const engine::ContentValueError& error) {
        EXPECT_EQ(value, CurrencyType::Gem) << "a rejected value leaves the field alone";
        return error.what();
    }
    return "accepted";
}

} // namespace

TEST(EnumContent, EveryDeclaredValueRoundTripsByItsTableName) {
    ExpectEveryValueRoundTrips<CurrencyType>();
    ExpectEveryValueRoundTrips<TutorialStep>();
    ExpectEveryValueRoundTrips<HarvestType>();
}

TEST(EnumContent, ContentRejectsAnythingButAnExactDeclaredName) {
    // Wrong case, a trailing space and an empty name are refused, and so is 0, although that is
    // the declared number of Money: content goes by name.
    for (const engine::Json& json : {engine::Json("money"), engine::Json("Money "), engine::Json(""),
                                     engine::Json(0), engine::Json(nullptr)}) {
        const std::string message = ContentFailure(json);
        EXPECT_NE(message.find("Price._currencyType"), std::string::npos) << message;
        EXPECT_NE(message.find("a CurrencyType name"), std::string::npos) << message;
    }
}

TEST(EnumContent, SavesRejectUndeclaredNumbersAndWriteThemAsNumbers) {
    // 6 lies in the gap between HandOverHarvest (5) and UpgradeMachine (7). Writing falls back to
    // the bare number, while reading that number throws.
    const auto gap = static_cast<TutorialStep>(6);
    EXPECT_EQ(engine::WriteContent(gap), engine::Json(6));
    EXPECT_THROW(engine::ReadEnumNumber<TutorialStep>(engine::Json(6), "step"), engine::JsonError);
    try {
        engine::ReadEnumName<TutorialStep>("Tutorial", "step");
        ADD_FAILURE() << "an unknown name was accepted";
    } catch (const engine::JsonError& error) {
        EXPECT_NE(std::string(error.what()).find("is not a TutorialStep name"), std::string::npos)
            << error.what();
    }
}
