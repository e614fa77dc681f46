/*
 * Exercises JSON parsing, printing, enum lookup and record mapping through two sample types, Crate
 * and Orchard, whose Describe templates name their fields in order. WriteRecord turns such an
 * object into a tree, DumpJson prints the tree, DumpRecord prints the object directly, and
 * ReadRecord goes the other way, raising JsonError with the path of the faulty member. The
 * rejection tests run the failing call through Thrown and compare the message text, so wording and
 * paths are part of what is pinned here. Enum values are written as numbers, but enum map keys as
 * names.
 */
#include "engine/json/Json.h"
#include "engine/json/JsonFields.h"

#include <gtest/gtest.h>

#include <limits>

namespace fruit {

enum class Fruit { Apple = 0, Pear = 10, Plum = 100 };

} // namespace fruit

// The specialization sits outside namespace fruit because it belongs to the template in engine,
// and it precedes the tests that look Fruit up. A number with no entry, such as 5, has no name and
// is refused on reading. TypeName ends up in messages such as "5 is not a Fruit value".
template <>
struct engine::EnumNames<fruit::Fruit> {
    static constexpr std::string_view TypeName = "Fruit";
    static constexpr std::array Entries{std::pair{fruit::Fruit::Apple, std::string_view("Apple")},
                                        std::pair{fruit::Fruit::Pear, std::string_view("Pear")},
                                        std::pair{fruit::Fruit::Plum, std::string_view("Plum")}};
};

namespace fruit {

class Crate {
public:
    Crate(std::int32_t count, std::optional<Fruit> kind) : _count(count), _kind(kind) {}
    std::int32_t Count() const { return _count; }
    std::optional<Fruit> Kind() const { return _kind; }
    // Derived from the count and not stored: 12 gives true, 0 gives false.
    bool IsFull() const { return _count >= 10; }
    bool operator==(const Crate&) const = default;

private:
    // The default constructor and Describe are private, so this friendship is what opens them to
    // the JSON code.
    friend struct engine::JsonAccess;
    Crate() = default;
    // Self can be deduced as const or non-const, so one description can serve both writing and
    // reading. The order of the calls is the order of members in the output.
    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Count", self._count);
        fields.Field("Kind", self._kind);
        // Takes a value, not a member to fill. On reading, the type is still checked, so 1 is
        // refused, but a valid false has no effect on the crate.
        fields.Computed("IsFull", self.IsFull());
    }

    std::int32_t _count = 0;
    std::optional<Fruit> _kind;
};

struct Orchard {
    std::int32_t Trees = 7;
    // A map sorts by enum value, so Apple (0) is written before Plum (100) whatever the insertion
    // order.
    std::map<Fruit, std::int32_t> Harvest;
    std::vector<Crate> Crates;
    // Pear is not the zero enumerator, so a default lost while reading would show up as Apple.
    Fruit Favourite = Fruit::Pear;
    bool operator==(const Orchard&) const = default;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Trees", self.Trees);
        fields.Field("Harvest", self.Harvest);
        fields.Field("Crates", self.Crates);
        fields.Field("Favourite", self.Favourite);
    }
};

} // namespace fruit

namespace {

using engine::Json;
using engine::JsonError;
using fruit::Fruit;
using fruit::Orchard;

// Returns the message of a JsonError. Other exception types pass through and fail the calling
// test, while a call that succeeds yields a fixed text that matches none of the expected messages.
std::string Thrown(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonError& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// The keys are added in an order that is not alphabetical: sorting would put AttachmentUpgrades
// first and break the comparison.
TEST(JsonDump, KeepsMemberOrderAndPrintsEmptyContainersOnOneLine) {
    Json doc = Json::object();
    doc["MoneyCount"] = 5000;
    doc["MachineUpgrades"] = Json::object();
    doc["AttachmentUpgrades"] = Json::object();
    EXPECT_EQ(engine::DumpJson(doc), "{\n"
                                     "  \"MoneyCount\": 5000,\n"
                                     "  \"MachineUpgrades\": {},\n"
                                     "  \"AttachmentUpgrades\": {}\n"
                                     "}");
    EXPECT_EQ(engine::DumpJson(Json::array()), "[]");
}

TEST(JsonDump, RejectsInvalidUtf8) {
    Json doc = Json::object();
    // Storing the bytes is accepted; the error is expected when the text is printed, since 0xff
    // cannot occur in UTF-8.
    doc["name"] = std::string("\xff\xfe");
    EXPECT_THROW(engine::DumpJson(doc), JsonError);
}

// The name becomes the suffix of the test's name, so it must be unique in the list and use
// characters GoogleTest allows there, such as letters and digits.
struct BadText {
    const char* name;
    std::string text;
    const char* fragment;
};

class JsonParseRejects : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonParseRejects, WithAReadableMessage) {
    // GetParam is static, so the lambda needs no capture to call it.
    std::string message = Thrown([] { engine::ParseJson(GetParam().text); });
    EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
    // The JSON library's own exception prefix must not reach the reader of the message.
    EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
}

// 1e400 is well-formed but beyond the largest double, about 1.8e308, so it has its own message.
// The 100000 open brackets are also never closed, yet the depth limit must be what is reported. In
// the UTF-8 case, 0xc3 announces a continuation byte and 0x28 is not one.
INSTANTIATE_TEST_SUITE_P(Cases, JsonParseRejects,
                         ::testing::Values(BadText{"Empty", "", "parse error"},
                                           BadText{"Truncated", "{\n  \"MoneyCount\": 50", "parse error"},
                                           BadText{"TrailingGarbage", "{} {}", "parse error"},
                                           BadText{"InvalidUtf8", "{\"a\": \"\xc3\x28\"}", "parse error"},
                                           BadText{"HugeNumber", "{\"a\": 1e400}", "number overflow"},
                                           BadText{"DeepNesting", std::string(100000, '['),
                                                   "nested deeper than 64"},
                                           BadText{"Comment", "{} // money", "parse error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonParse, AcceptsNestingUpToTheLimitAndBracketsInStrings) {
    // 64 nested arrays are the deepest accepted text; one more pair around them makes 65 and must
    // throw.
    std::string nested = std::string(64, '[') + std::string(64, ']');
    EXPECT_NO_THROW(engine::ParseJson(nested));
    EXPECT_THROW(engine::ParseJson("[" + nested + "]"), JsonError);
    // Brackets inside a string do not count as nesting. The string ends in an escaped quote
    // followed by the real one, so a depth scan that ignored escapes would lose track of where the
    // string stops.
    EXPECT_NO_THROW(engine::ParseJson("{\"a\": \"" + std::string(1000, '[') + "\\\"\"}"));
}

struct IntCase {
    const char* text;
    bool accepted;
};

class ReadInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadInt32Test, AcceptsOnlyIntegersThatFit) {
    Json value = engine::ParseJson(GetParam().text);
    if (GetParam().accepted) {
        // The expected number is parsed with 64 bits, so it cannot wrap the way a faulty 32-bit
        // read might. It is evaluated for accepted texts alone, because stoll would throw on
        // "null" or "true".
        EXPECT_EQ(engine::ReadInt32(value, "x"), std::stoll(GetParam().text));
    } else {
        std::string message = Thrown([&] { engine::ReadInt32(value, "MoneyCount"); });
        // Searching backwards from position 0 can match at the very start or nowhere, so this is a
        // prefix test. The rest of the message, which describes the value found, is left open.
        EXPECT_EQ(message.rfind("MoneyCount: expected a 32-bit integer", 0), 0u) << message;
    }
}

// The four values around the limits show that both ends are inclusive. 18446744073709551615 would
// become -1 if cut to 32 bits. 5000.0 and 5e3 are whole numbers in value but are written as
// floating point, and that alone gets them refused.
INSTANTIATE_TEST_SUITE_P(Cases, ReadInt32Test,
                         ::testing::Values(IntCase{"5000", true}, IntCase{"-1000", true},
                                           IntCase{"2147483647", true}, IntCase{"-2147483648", true},
                                           IntCase{"2147483648", false}, IntCase{"-2147483649", false},
                                           IntCase{"18446744073709551615", false}, IntCase{"5000.0", false},
                                           IntCase{"5e3", false}, IntCase{"\"5000\"", false},
                                           IntCase{"true", false}, IntCase{"null", false},
                                           IntCase{"[5000]", false}));

TEST(JsonEnums, NamesAndNumbersRoundTripOnlyForDeclaredValues) {
    EXPECT_EQ(engine::EnumName(Fruit::Pear), "Pear");
    // The cast is legal because a scoped enum can hold any value of its underlying int; there is
    // simply no entry for 5.
    EXPECT_EQ(engine::EnumName(static_cast<Fruit>(5)), std::nullopt);
    EXPECT_EQ(engine::EnumFromName<Fruit>("Plum"), Fruit::Plum);
    EXPECT_EQ(engine::EnumFromName<Fruit>("plum"), std::nullopt);
    EXPECT_EQ(engine::ReadEnumNumber<Fruit>(Json(100), "f"), Fruit::Plum);
    EXPECT_EQ(Thrown([] { engine::ReadEnumNumber<Fruit>(Json(5), "f"); }), "f: 5 is not a Fruit value");
    // Names and numbers are not interchangeable: "10" is refused as a name although Pear has the
    // number 10.
    EXPECT_EQ(Thrown([] { engine::ReadEnumName<Fruit>("10", "h"); }), "h: \"10\" is not a Fruit name");
}

// Each successful Take uses up one member, and the assertions depend on that order.
TEST(JsonObjectReader, PrefersTheExactNameThenIgnoresCaseAndReportsLeftovers) {
    Json object = engine::ParseJson(R"({"count": 1, "Count": 2, "Other": 3})");
    engine::JsonObjectReader reader(object, "Crate");
    ASSERT_NE(reader.Take("Count"), nullptr);
    // The exact "Count" went to the first call, so the case-insensitive search is left with
    // "count" and its value 1. Getting 2 would mean the first call had taken the wrong one.
    EXPECT_EQ(*reader.Take("COUNT"), 1);
    // Both spellings are used up by now, so a third request finds nothing.
    EXPECT_EQ(reader.Take("Count"), nullptr);
    EXPECT_EQ(Thrown([&] { reader.ExpectNoOtherMembers(); }), "Crate: unknown member \"Other\"");
    reader.Take("other");
    EXPECT_NO_THROW(reader.ExpectNoOtherMembers());
    // An empty path is shown as "document" in messages.
    EXPECT_EQ(Thrown([] { engine::JsonObjectReader(Json::array(), ""); }),
              "document: expected an object, found an array");
}

Orchard SampleOrchard() {
    Orchard orchard;
    orchard.Trees = -3;
    // Plum is listed first on purpose of the check on order: the expected output has Apple before
    // it.
    orchard.Harvest = {{Fruit::Plum, 2}, {Fruit::Apple, 1}};
    orchard.Crates = {fruit::Crate(12, Fruit::Pear), fruit::Crate(0, std::nullopt)};
    orchard.Favourite = Fruit::Plum;
    return orchard;
}

// Pear appears as 10 and Plum as 100 where they are values, while the Harvest keys use names. An
// empty optional is written as null, not left out.
TEST(JsonFields, WriteInDescribedOrderWithNumbersNamesAndNulls) {
    EXPECT_EQ(engine::DumpJson(engine::WriteRecord(SampleOrchard())), R"({
  "Trees": -3,
  "Harvest": {
    "Apple": 1,
    "Plum": 2
  },
  "Crates": [
    {
      "Count": 12,
      "Kind": 10,
      "IsFull": true
    },
    {
      "Count": 0,
      "Kind": null,
      "IsFull": false
    }
  ],
  "Favourite": 100
})");
}

// Covers field types Orchard lacks: a string, a double and a list of plain integers.
struct Labelled {
    std::string Label;
    double Weight = 0;
    std::vector<std::int32_t> Sizes;
    std::optional<Fruit> Kind;
    bool operator==(const Labelled&) const = default;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Label", self.Label);
        fields.Field("Weight", self.Weight);
        fields.Field("Sizes", self.Sizes);
        fields.Field("Kind", self.Kind);
    }
};

struct Empty {
    template <class Self, class Fields>
    static void Describe(Self&, Fields&) {}
};

TEST(JsonFields, TheTextWriterPrintsTheSameBytesAsTheTreePrinter) {
    EXPECT_EQ(engine::DumpRecord(SampleOrchard()), engine::DumpJson(engine::WriteRecord(SampleOrchard())));
    EXPECT_EQ(engine::DumpRecord(Orchard()), engine::DumpJson(engine::WriteRecord(Orchard())));
    EXPECT_EQ(engine::DumpRecord(Empty()), "{}");
    // The samples aim at places where two printers could differ: escapes, a control character,
    // multi-byte text, large and fractional doubles, empty lists and negative zero, whose sign an
    // equality test on the value would miss.
    for (const Labelled& labelled :
         {Labelled{"plain", 0.5, {1, -2}, Fruit::Plum},
          Labelled{"quote \" back\\ tab\t nl\n \x01 caf\xc3\xa9", 1e9, {}, {}}, Labelled{"", -0.0, {0}, {}}})
        EXPECT_EQ(engine::DumpRecord(labelled), engine::DumpJson(engine::WriteRecord(labelled)))
            << labelled.Label;
    // The direct writer has to refuse invalid UTF-8 just as the tree printer does.
    EXPECT_THROW(engine::DumpRecord(Labelled{"\xff", 0, {}, {}}), JsonError);
}

TEST(JsonFields, ReadBackWhatWasWritten) {
    Orchard original = SampleOrchard();
    Json written = engine::WriteRecord(original);
    // The written tree contains the computed IsFull members, so reading must accept them without
    // calling them unknown.
    EXPECT_EQ(engine::ReadRecord<Orchard>(written, ""), original);
}

TEST(JsonFields, AbsentMembersKeepDefaultsAndNullListsReadEmpty) {
    // "trees" matches Trees regardless of case. Null is accepted for a list and gives an empty
    // one, whereas null for an integer is an error.
    Orchard read = engine::ReadRecord<Orchard>(engine::ParseJson(R"({"Crates": null, "trees": 4})"), "");
    EXPECT_EQ(read.Trees, 4);
    EXPECT_TRUE(read.Crates.empty());
    EXPECT_EQ(read.Favourite, Fruit::Pear);
    // The computed member is ignored on reading: a full crate that says otherwise is still full.
    Orchard crates = engine::ReadRecord<Orchard>(
        engine::ParseJson(R"({"Crates": [{"Count": 30, "Kind": 0, "IsFull": false}]})"), "");
    EXPECT_TRUE(crates.Crates.at(0).IsFull());
}

struct RejectCase {
    const char* name;
    const char* text;
    const char* message;
};

// The cases read an Orchard with an empty root path, so a nested fault is reported as
// "Crates[0].IsFull", while a fault in the root itself is reported under "document".
class JsonFieldsReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(JsonFieldsReject, NamingThePath) {
    Json json = engine::ParseJson(GetParam().text);
    EXPECT_EQ(Thrown([&] { engine::ReadRecord<Orchard>(json, ""); }), GetParam().message);
}

// 4294967296 is 2 to the power of 32 and would silently become 0 if truncated. The key "0" is
// refused although Apple has that number, because keys are names, and "Plum" is refused as a value
// because values are numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFieldsReject,
    ::testing::Values(
        RejectCase{"UnknownMember", R"({"Trees": 1, "Weeds": 2})", "document: unknown member \"Weeds\""},
        RejectCase{"UnknownNestedMember", R"({"Crates": [{"Count": 1, "Lid": true}]})",
                   "Crates[0]: unknown member \"Lid\""},
        RejectCase{"NullInteger", R"({"Trees": null})", "Trees: expected a 32-bit integer, found null"},
        RejectCase{"UndeclaredEnum", R"({"Favourite": 3})", "Favourite: 3 is not a Fruit value"},
        RejectCase{"EnumAsName", R"({"Favourite": "Plum"})",
                   "Favourite: expected a 32-bit integer, found the string \"Plum\""},
        RejectCase{"NumericDictionaryKey", R"({"Harvest": {"0": 1}})", "Harvest: \"0\" is not a Fruit name"},
        RejectCase{"DictionaryOfWrongType", R"({"Harvest": [1]})",
                   "Harvest: expected an object, found array"},
        RejectCase{"DictionaryValueTooLarge", R"({"Harvest": {"Pear": 4294967296}})",
                   "Harvest.Pear: expected a 32-bit integer, found 4294967296"},
        RejectCase{"ListOfNumbers", R"({"Crates": [1]})", "Crates[0]: expected an object, found 1"},
        RejectCase{"ComputedOfWrongType", R"({"Crates": [{"IsFull": 1}]})",
                   "Crates[0].IsFull: expected true or false, found 1"},
        RejectCase{"NotAnObject", "[]", "document: expected an object, found an array"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
