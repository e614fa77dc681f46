// engine/json fields: one description of a record's members serves both writing and strict reading.
// Owns the mapping of C++ member types to JSON (numbers, names as dictionary keys, lists, nesting).
// Does not own where the text goes. Pure; callable from any phase.
//
// A record describes its members once, in the order they are written:
//   template <class Self, class Fields>
//   static void Describe(Self& self, Fields& fields) {
//       fields.Field("MoneyCount", self.MoneyCount);
//       fields.Computed("IsPurchased", self.IsPurchased()); // written; checked and ignored on reading
//   }
// Records with private members befriend engine::JsonAccess (and may keep their empty constructor private).
#pragma once

#include "engine/json/Json.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct JsonAccess {
    template <class T>
    static T Make() {
        return T();
    }
    template <class T, class Fields>
    static void Describe(T& record, Fields& fields) {
        std::remove_const_t<T>::Describe(record, fields);
    }
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsEnumMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsEnumMap<std::map<K, V, C, A>> : std::bool_constant<NamedEnum<K>> {};
} // namespace detail

class JsonFieldWriter {
public:
    JsonFieldWriter() : _out(Json::object()) {}

    template <class T>
    void Field(std::string_view name, const T& value) {
        _out[std::string(name)] = ToJson(value);
    }
    void Computed(std::string_view name, bool value) { Field(name, value); }

    Json& Out() { return _out; }

    template <class T>
    static Json ToJson(const T& value);

private:
    Json _out;
};

// The record as a JSON object, members in described order.
template <class T>
Json WriteRecord(const T& record) {
    JsonFieldWriter writer;
    JsonAccess::Describe(record, writer);
    return std::move(writer.Out());
}

template <class T>
Json JsonFieldWriter::ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (NamedEnum<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (detail::IsEnumMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, entry] : value) {
            std::optional<std::string_view> name = EnumName(key);
            // An undeclared key has no name to write; its number keeps the data rather than losing it.
            object[name ? std::string(*name) : std::to_string(static_cast<std::int64_t>(key))] =
                ToJson(entry);
        }
        return object;
    } else if constexpr (detail::IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(ToJson(element));
        return array;
    } else {
        return WriteRecord(value);
    }
}

// Writes a record straight to text, exactly as DumpJson(WriteRecord(record)) would, without building the
// JSON tree first: a save on every physics step must not pay for a tree it throws away.
class JsonTextWriter {
public:
    JsonTextWriter(std::string& out, int depth) : _out(out), _depth(depth) {}

    template <class T>
    void Field(std::string_view name, const T& value) {
        Open();
        NewLine(_depth + 1);
        WriteString(_out, name);
        _out += ": ";
        Write(_out, value, _depth + 1);
    }
    void Computed(std::string_view name, bool value) { Field(name, value); }
    void Close() {
        if (!_opened) {
            _out += "{}";
            return;
        }
        NewLine(_depth);
        _out += '}';
    }

    template <class T>
    static void Write(std::string& out, const T& value, int depth);
    // A quoted, escaped string; throws JsonError when it is not valid UTF-8.
    static void WriteString(std::string& out, std::string_view text);

private:
    void Open() {
        _out += _opened ? "," : "{";
        _opened = true;
    }
    void NewLine(int depth) {
        _out += '\n';
        _out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    std::string& _out;
    int _depth;
    bool _opened = false;
};

// The record as the save format's text (two spaces per level); the same bytes as DumpJson(WriteRecord()).
template <class T>
std::string DumpRecord(const T& record) {
    std::string out;
    out.reserve(256);
    JsonTextWriter::Write(out, record, 0);
    return out;
}
// The same text written into `out` (cleared first), whose capacity a caller saving often keeps.
template <class T>
void DumpRecordInto(std::string& out, const T& record) {
    out.clear();
    JsonTextWriter::Write(out, record, 0);
}

namespace detail {
void AppendInteger(std::string& out, long long value);
void AppendNumber(std::string& out, double value);
inline void NewLine(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}
} // namespace detail

template <class T>
void JsonTextWriter::Write(std::string& out, const T& value, int depth) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        detail::AppendInteger(out, static_cast<long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        detail::AppendNumber(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(out, value);
    } else if constexpr (NamedEnum<T>) {
        detail::AppendInteger(out, static_cast<long long>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value)
            Write(out, *value, depth);
        else
            out += "null";
    } else if constexpr (detail::IsEnumMap<T>::value) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        bool first = true;
        for (const auto& [key, entry] : value) {
            out += first ? "{" : ",";
            first = false;
            detail::NewLine(out, depth + 1);
            std::optional<std::string_view> name = EnumName(key);
            if (name)
                WriteString(out, *name);
            else
                WriteString(out, std::to_string(static_cast<long long>(key)));
            out += ": ";
            Write(out, entry, depth + 1);
        }
        detail::NewLine(out, depth);
        out += '}';
    } else if constexpr (detail::IsVector<T>::value) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        bool first = true;
        for (const auto& element : value) {
            out += first ? "[" : ",";
            first = false;
            detail::NewLine(out, depth + 1);
            Write(out, element, depth + 1);
        }
        detail::NewLine(out, depth);
        out += ']';
    } else {
        JsonTextWriter writer(out, depth);
        JsonAccess::Describe(value, writer);
        writer.Close();
    }
}

// Given to a reader, what a strict read rejects is passed over instead and listed here: members no
// record declares and dictionary keys that name no value (what a newer version of the game may write).
struct JsonLeniency {
    std::vector<std::string> ignored; // paths
};

class JsonFieldReader {
public:
    JsonFieldReader(const Json& object, std::string path, JsonLeniency* lenient = nullptr)
        : _members(object, std::move(path)), _lenient(lenient) {}

    // An absent member keeps the value the record was created with.
    template <class T>
    void Field(std::string_view name, T& value) {
        if (const Json* member = _members.Take(name))
            FromJson(*member, _members.MemberPath(name), value, _lenient);
    }
    void Computed(std::string_view name, bool) {
        if (const Json* member = _members.Take(name))
            ReadBool(*member, _members.MemberPath(name));
    }
    void Finish() const {
        if (!_lenient) {
            _members.ExpectNoOtherMembers();
            return;
        }
        for (std::string& path : _members.OtherMembers())
            _lenient->ignored.push_back(std::move(path));
    }

    template <class T>
    static void FromJson(const Json& json, const std::string& path, T& value,
                         JsonLeniency* lenient = nullptr);

private:
    JsonObjectReader _members;
    JsonLeniency* _lenient;
};

// Reads a whole record: wrong types and undeclared enum values throw JsonError; so do unknown members,
// unless `lenient` is given.
template <class T>
T ReadRecord(const Json& json, std::string path, JsonLeniency* lenient = nullptr) {
    T record = JsonAccess::Make<T>();
    JsonFieldReader reader(json, std::move(path), lenient);
    JsonAccess::Describe(record, reader);
    reader.Finish();
    return record;
}

template <class T>
void JsonFieldReader::FromJson(const Json& json, const std::string& path, T& value, JsonLeniency* lenient) {
    if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(json, path);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = ReadInt32(json, path);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = ReadInt64(json, path);
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(json, path);
    } else if constexpr (std::is_same_v<T, double>) {
        value = ReadNumber(json, path);
    } else if constexpr (NamedEnum<T>) {
        value = ReadEnumNumber<T>(json, path);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            FromJson(json, path, inner, lenient);
            value = std::move(inner);
        }
    } else if constexpr (detail::IsEnumMap<T>::value) {
        if (!json.is_object())
            throw JsonError(path + ": expected an object, found " + json.type_name());
        T result;
        for (const auto& [name, entry] : json.items()) {
            std::optional<typename T::key_type> key = EnumFromName<typename T::key_type>(name);
            if (!key && lenient) {
                lenient->ignored.push_back(path + "." + name);
                continue;
            }
            if (!key)
                key = ReadEnumName<typename T::key_type>(name, path); // throws, naming the key
            typename T::mapped_type mapped{};
            FromJson(entry, path + "." + name, mapped, lenient);
            result[*key] = std::move(mapped);
        }
        value = std::move(result);
    } else if constexpr (detail::IsVector<T>::value) {
        T result;
        // A null list reads as an empty one, as an absent list counts as empty.
        if (!json.is_null()) {
            if (!json.is_array())
                throw JsonError(path + ": expected an array, found " + json.type_name());
            result.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                std::string elementPath = path + "[" + std::to_string(i) + "]";
                if constexpr (std::is_arithmetic_v<typename T::value_type> ||
                              NamedEnum<typename T::value_type> ||
                              std::is_same_v<typename T::value_type, std::string>) {
                    typename T::value_type element{};
                    FromJson(json[i], elementPath, element, lenient);
                    result.push_back(std::move(element));
                } else {
                    result.push_back(ReadRecord<typename T::value_type>(json[i], elementPath, lenient));
                }
            }
        }
        value = std::move(result);
    } else {
        value = ReadRecord<T>(json, path, lenient);
    }
}

} // namespace engine
