/*
 * Parses and prints JSON through nlohmann and turns its parse and print exceptions into JsonError.
 * Both parse functions measure nesting on the raw text before the library's parser runs. The Read
 * functions check type and range first and hand a mismatch to Reject, which joins path,
 * expectation and a short description of the value. JsonObjectReader flags each member it hands
 * out, so once the Take calls are done the unflagged ones can be listed or refused.
 */
#include "engine/json/Json.h"

#include "engine/json/JsonFields.h"
#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the rest reads well alone.
std::string WithoutPrefix(const char* what) {
    std::string text = what;
    if (!text.empty() && text[0] == '[') {
        std::size_t end = text.find("] ");
        // Without a closing "] " the message is kept whole.
        if (end != std::string::npos)
            text.erase(0, end + 2);
    }
    return text;
}

// Short, printable excerpt of a value for a message (a 10 MB member must not become a 10 MB log line).
std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    // The cut at 40 bytes can split a UTF-8 character. The replace handler substitutes the broken
    // bytes, where the default one would throw while the error message is being built.
    std::string quoted =
        Json(std::string(text.substr(0, kMax))).dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > kMax ? quoted + "..." : quoted;
}

std::string Describe(const Json& value) {
    if (value.is_string())
        return "the string " + Excerpt(value.get_ref<const std::string&>());
    if (value.is_number() || value.is_boolean() || value.is_null())
        return value.dump();
    // Containers are named by kind and not printed, which keeps the message short.
    return std::string("an ") + (value.is_array() ? "array" : "object");
}

[[noreturn]] void Reject(std::string_view path, const std::string& expected, const Json& value) {
    // With path "coins" and the string "x", ReadNumber's message is: coins: expected a number,
    // found the string "x".
    throw JsonError(std::string(path) + ": expected " + expected + ", found " + Describe(value));
}

// Depth of [ and { outside strings; the parser itself would happily recurse through a million of them.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it are still ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stops at the first level too many: with limit 64 the 65th open bracket returns 65,
            // which the callers' comparison rejects.
            if (++depth > limit)
                return depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // This is the balance left at the end, not the deepest level reached: "[[]]" gives 0. It is
    // only good for comparing with the limit; unbalanced brackets are left for the parser to
    // report.
    return depth;
}

} // namespace

namespace detail {
// For path "fruit", value 7 and type "Fruit" the message is: fruit: 7 is not a Fruit value.
void ThrowNotDeclared(std::string_view path, std::int64_t value, std::string_view typeName) {
    throw JsonError(std::string(path) + ": " + std::to_string(value) + " is not a " + std::string(typeName) +
                    " value");
}
// The name comes from the document and can be of any length, so it goes through Excerpt.
void ThrowNotAName(std::string_view path, std::string_view name, std::string_view typeName) {
    throw JsonError(std::string(path) + ": " + Excerpt(name) + " is not a " + std::string(typeName) +
                    " name");
}
void AppendInteger(std::string& out, long long value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion fits
    // and its error result is not needed. No terminator is written, hence the append by range.
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendNumber(std::string& out, double value) {
    // Rare in records; nlohmann's own printer keeps the bytes identical to DumpJson.
    out += Json(value).dump();
}
} // namespace detail

void JsonTextWriter::WriteString(std::string& out, std::string_view text) {
    bool plain = true;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII without quotes or backslashes needs no escaping and is copied as it is.
        // One other byte sends the whole text to nlohmann, which escapes it and checks the UTF-8.
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    try {
        out += Json(std::string(text)).dump();
    } catch (const Json::exception& error) {
        throw JsonError(WithoutPrefix(error.what()));
    }
}

Json ParseJson(std::string_view text, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth)
        throw JsonError("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw JsonError(WithoutPrefix(error.what()));
    }
}

Json ParseJsonKeepingFirst(std::string_view text, std::vector<std::string>& duplicates, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth)
        throw JsonError("nested deeper than " + std::to_string(maxDepth) + " levels");
    // One set of keys per object being read, innermost last.
    std::vector<std::vector<std::string>> open;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            open.emplace_back();
            return true;
        case Json::parse_event_t::object_end:
            if (!open.empty())
                open.pop_back();
            return true;
        case Json::parse_event_t::key: {
            const std::string key = parsed.get<std::string>();
            std::vector<std::string>& keys = open.back();
            // Names are compared exactly, so "a" and "A" are different members. For {"a":1,"a":2}
            // the result keeps 1 and duplicates gains "a"; a third "a" would add the name again.
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                duplicates.push_back(key);
                return false; // drops the key and its value
            }
            keys.push_back(key);
            return true;
        }
        default:
            return true;
        }
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& error) {
        throw JsonError(WithoutPrefix(error.what()));
    }
}

std::string DumpJson(const Json& value) {
    try {
        return value.dump(2);
    } catch (const Json::exception& error) {
        throw JsonError(WithoutPrefix(error.what()));
    }
}

std::int64_t ReadInt64(const Json& value, std::string_view path) {
    // nlohmann stores parsed integers without a minus sign as unsigned and those with one as
    // signed, so both forms have to be handled. A number such as 5.0 is a float and is rejected.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        // 9223372036854775808 is one above the signed maximum and falls through to Reject instead
        // of wrapping to a negative number.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
    }
    Reject(path, "a 64-bit integer", value);
}

std::int32_t ReadInt32(const Json& value, std::string_view path) {
    if (value.is_number_integer()) {
        // The range is tested in the value's own 64-bit type before narrowing, so 2147483648 is
        // rejected and not turned into -2147483648.
        bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (fits)
            return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    Reject(path, "a 32-bit integer", value);
}

// Integers are accepted as well; beyond 2^53 they may be rounded to the nearest double.
double ReadNumber(const Json& value, std::string_view path) {
    if (!value.is_number())
        Reject(path, "a number", value);
    return value.get<double>();
}

float ReadFloat(const Json& value, std::string_view path) {
    double number = ReadNumber(value, path);
    // A finite 1e39 is above the float maximum of about 3.4e38, and converting it would be
    // undefined behaviour. Infinity and NaN skip the test and stay what they are.
    if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
        Reject(path, "a 32-bit float", value);
    return static_cast<float>(number);
}

bool ReadBool(const Json& value, std::string_view path) {
    if (!value.is_boolean())
        Reject(path, "true or false", value);
    return value.get<bool>();
}

std::string ReadString(const Json& value, std::string_view path) {
    if (!value.is_string())
        Reject(path, "a string", value);
    return value.get<std::string>();
}

// Only a reference to the value is kept, so the document must outlive the reader.
JsonObjectReader::JsonObjectReader(const Json& value, std::string path)
    : _object(value), _path(std::move(path)) {
    if (!value.is_object())
        Reject(_path.empty() ? "document" : _path, "an object", value);
    // Flags belong to members by position, so members must not be added, removed or reordered
    // while the reader is in use.
    _taken.assign(value.size(), false);
}

std::string JsonObjectReader::MemberPath(std::string_view name) const {
    // Member "name" under path "player" gives "player.name"; at the root, where the path is empty,
    // it is just "name".
    return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

const Json* JsonObjectReader::Take(std::string_view name) {
    // Folds only A to Z; other bytes, including those of accented letters, must match exactly.
    auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z')
                x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<char>(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return true;
    };
    // The exact pass covers the whole object first, so an exact name wins over an earlier variant.
    // With members "Money" and "money", Take("money") returns the second, and a repeated call then
    // returns the first.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t index = 0;
        for (auto it = _object.begin(); it != _object.end(); ++it, ++index) {
            if (_taken[index])
                continue;
            bool match = pass == 0 ? it.key() == name : sameIgnoringCase(it.key(), name);
            if (match) {
                _taken[index] = true;
                // Points into the caller's document, not to a copy.
                return &it.value();
            }
        }
    }
    return nullptr;
}

// Does not flag anything, so it can be called repeatedly; a lenient JsonFieldReader adds these
// paths to its ignored list.
std::vector<std::string> JsonObjectReader::OtherMembers() const {
    std::vector<std::string> others;
    std::size_t index = 0;
    for (auto it = _object.begin(); it != _object.end(); ++it, ++index)
        if (!_taken[index])
            others.push_back(MemberPath(it.key()));
    return others;
}

// Call it after the last Take, since a member not yet asked for counts as unknown. It stops at the
// first one in document order, and an empty object passes.
void JsonObjectReader::ExpectNoOtherMembers() const {
    std::size_t index = 0;
    for (auto it = _object.begin(); it != _object.end(); ++it, ++index)
        if (!_taken[index])
            throw JsonError((_path.empty() ? std::string("document") : _path) + ": unknown member " +
                            Excerpt(it.key()));
}

} // namespace engine
