// engine/json: JSON text in and out for save documents and content files.
// Owns parsing with a depth limit, two-space printing with member order kept, enum-name tables and
// strict value readers that name the path of what they reject. Does not own any record's shape:
// records describe their members (see JsonFields.h). Pure functions; callable from any phase.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Objects keep their members in insertion order, so a record prints in declaration order.
using Json = nlohmann::ordered_json;

// A text that is not JSON, or JSON that a reader rejects. The message starts with the path.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deeper nesting than this is rejected before parsing: no document of ours is deeper than 4.
constexpr int DefaultMaxJsonDepth = 64;

// Parses one JSON value (nothing but white space after it). Throws JsonError.
Json ParseJson(std::string_view text, int maxDepth = DefaultMaxJsonDepth);
// The same, but a member given twice in one object keeps its first value; the later ones are dropped
// and their names added to `duplicates` (a plain parse keeps the last, silently).
Json ParseJsonKeepingFirst(std::string_view text, std::vector<std::string>& duplicates,
                           int maxDepth = DefaultMaxJsonDepth);

// Two spaces per level, one member per line, `{}` / `[]` when empty, no trailing newline.
// Throws JsonError when a string is not valid UTF-8.
std::string DumpJson(const Json& value);

// ---- enum names
// Specialise for an enumeration to give it value names:
//   template <> struct engine::EnumNames<Fruit> {
//       static constexpr std::string_view TypeName = "Fruit";
//       static constexpr std::array Entries{std::pair{Fruit::Apple, std::string_view("Apple")}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::TypeName;
    EnumNames<E>::Entries;
};

template <NamedEnum E>
std::optional<std::string_view> EnumName(E value) {
    for (const auto& [entry, name] : EnumNames<E>::Entries)
        if (entry == value)
            return name;
    return std::nullopt;
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [entry, entryName] : EnumNames<E>::Entries)
        if (entryName == name)
            return entry;
    return std::nullopt;
}

template <NamedEnum E>
bool IsDeclared(E value) {
    return EnumName(value).has_value();
}

// ---- strict value readers: each throws JsonError("<path>: ...") on a wrong type or range
std::int32_t ReadInt32(const Json& value, std::string_view path);
std::int64_t ReadInt64(const Json& value, std::string_view path);
double ReadNumber(const Json& value, std::string_view path);
float ReadFloat(const Json& value, std::string_view path);
bool ReadBool(const Json& value, std::string_view path);
std::string ReadString(const Json& value, std::string_view path);

namespace detail {
[[noreturn]] void ThrowNotDeclared(std::string_view path, std::int64_t value, std::string_view typeName);
[[noreturn]] void ThrowNotAName(std::string_view path, std::string_view name, std::string_view typeName);
} // namespace detail

// A number that is a declared value of E.
template <NamedEnum E>
E ReadEnumNumber(const Json& value, std::string_view path) {
    auto number = static_cast<E>(ReadInt32(value, path));
    if (!IsDeclared(number))
        detail::ThrowNotDeclared(path, static_cast<std::int64_t>(number), EnumNames<E>::TypeName);
    return number;
}

// A value name of E (exact spelling).
template <NamedEnum E>
E ReadEnumName(std::string_view name, std::string_view path) {
    std::optional<E> value = EnumFromName<E>(name);
    if (!value)
        detail::ThrowNotAName(path, name, EnumNames<E>::TypeName);
    return *value;
}

// Reads the members of one object by name and complains about any member nobody asked for.
class JsonObjectReader {
public:
    // Throws JsonError when `value` is not an object.
    JsonObjectReader(const Json& value, std::string path);

    // The member called `name` (exact spelling first, else ignoring ASCII case), or null.
    // A member is taken at most once.
    const Json* Take(std::string_view name);
    // Throws JsonError naming the first member that was never taken.
    void ExpectNoOtherMembers() const;
    // The paths of the members never taken, in document order.
    std::vector<std::string> OtherMembers() const;

    const std::string& Path() const { return _path; }
    std::string MemberPath(std::string_view name) const;

private:
    const Json& _object;
    std::string _path;
    std::vector<bool> _taken;
};

} // namespace engine
