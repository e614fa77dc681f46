/*
 * Turns parsed JSON into typed values and typed values back into JSON, and reports bad input as an
 * exception that names where it was found. A reader checks the JSON kind first, then range or
 * shape, and composite readers hand their parts to the float reader with a context extended by the
 * index, so an error deep inside a curve key still carries its full path. Fail throws, which is
 * why code after a failed check can rely on that check. Object references are handled here only as
 * path text: checked on reading, taken from the target on writing.
 */
#include "engine/content/ContentValue.h"

#include "engine/content/ContentFields.h"
#include "engine/core/Inject.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

// Remembers the position after the last "::" seen outside angle brackets and returns the rest. For
// "furrow::Range<furrow::Seed>" the first "::" sets start to 8, the one inside the brackets is
// skipped at depth 1, and the result is "Range<furrow::Seed>". A name without "::" comes back
// whole.
std::string ContentTypeName(const std::type_info& type) {
    std::string name = DemangledName(type);
    // Drop namespaces, but only outside template arguments: "furrow::Range<int>" → "Range<int>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == ':' && depth == 0 && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

std::string DescribeJson(const Json& value) {
    if (value.is_string()) {
        constexpr std::size_t kMax = 40;
        const auto& text = value.get_ref<const std::string&>();
        // The cut counts bytes, so it can split a multi-byte UTF-8 character. The replace handler
        // substitutes the broken tail, where the default strict handler would throw and hide the
        // error being reported.
        std::string quoted = Json(text.substr(0, kMax)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() > kMax ? quoted + "..." : quoted;
    }
    if (value.is_array())
        return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    if (value.is_object())
        return "an object";
    // Numbers, booleans and null are short enough to show as they are.
    return value.dump();
}

// ---------------------------------------------------------------- context

ContentReadContext ContentReadContext::Member(std::string_view name) const {
    // Copying keeps the object, reference sink and library, so only the path differs. Chained
    // calls build paths such as "crops[2].name"; an empty path adds no leading dot.
    ContentReadContext member = *this;
    member._path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    return member;
}

ContentReadContext ContentReadContext::Element(std::size_t index) const {
    ContentReadContext element = *this;
    element._path = _path + "[" + std::to_string(index) + "]";
    return element;
}

void ContentReadContext::Fail(std::string_view message) const {
    throw ContentValueError(_path.empty() ? std::string(message) : _path + ": " + std::string(message));
}

void ContentReadContext::Expected(std::string_view what, const Json& got) const {
    Fail("expected " + std::string(what) + ", got " + DescribeJson(got));
}

ReferenceSink& ContentReadContext::References() const {
    // The sink pointer is null wherever references are not supported, so this check must come
    // before the dereference.
    if (!_references)
        Fail("references to objects are allowed only in scenes and templates");
    return *_references;
}

// ---------------------------------------------------------------- scalars

void ContentValue<bool>::Read(const Json& json, bool& value, const ContentReadContext& context) {
    if (!json.is_boolean())
        context.Expected("true or false", json);
    value = json.get<bool>();
}

namespace {
// Reads an integer without narrowing it silently: 3000000000 read as a 32-bit value fails as out
// of range, and 1.0 fails as not whole because JSON stores it as a floating-point number.
template <class Int>
Int ReadWhole(const Json& json, const ContentReadContext& context) {
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values
    // and reading a huge one as int64 would wrap it to a negative number.
    if (json.is_number_unsigned()) {
        auto number = json.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return static_cast<Int>(number);
    } else if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max())
            return static_cast<Int>(number);
    } else {
        context.Expected("a whole number", json);
    }
    // Reached from both integer branches when the number does not fit. Fail does not return, so no
    // return value is needed here.
    context.Fail(json.dump() + " is out of range");
}

// Compares in double before the caller narrows, so 1e39 is refused for a float field instead of
// reaching a cast whose result would be undefined.
double ReadFinite(const Json& json, const ContentReadContext& context, double limit) {
    if (!json.is_number())
        context.Expected("a number", json);
    double number = json.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > limit)
        context.Fail(json.dump() + " is out of range");
    return number;
}
} // namespace

void ContentValue<std::int32_t>::Read(const Json& json, std::int32_t& value,
                                      const ContentReadContext& context) {
    value = ReadWhole<std::int32_t>(json, context);
}

void ContentValue<std::int64_t>::Read(const Json& json, std::int64_t& value,
                                      const ContentReadContext& context) {
    value = ReadWhole<std::int64_t>(json, context);
}

void ContentValue<float>::Read(const Json& json, float& value, const ContentReadContext& context) {
    value = static_cast<float>(ReadFinite(json, context, std::numeric_limits<float>::max()));
}

void ContentValue<double>::Read(const Json& json, double& value, const ContentReadContext& context) {
    value = ReadFinite(json, context, std::numeric_limits<double>::max());
}

void ContentValue<std::string>::Read(const Json& json, std::string& value,
                                     const ContentReadContext& context) {
    if (!json.is_string())
        context.Expected("a string", json);
    value = json.get<std::string>();
}

// ---------------------------------------------------------------- maths

namespace detail {

void ReadFloats(const Json& json, float* out, int count, const ContentReadContext& context) {
    // The length must match exactly; missing numbers are not filled in and extra ones are not
    // ignored.
    if (!json.is_array() || json.size() != static_cast<std::size_t>(count))
        context.Expected("an array of " + std::to_string(count) + " numbers", json);
    for (int i = 0; i < count; ++i)
        ContentValue<float>::Read(json[i], out[i], context.Element(i));
}

Json WriteFloats(const float* values, int count) {
    Json array = Json::array();
    for (int i = 0; i < count; ++i)
        array.push_back(values[i]);
    return array;
}

} // namespace detail

void ContentValue<Quat>::Read(const Json& json, Quat& value, const ContentReadContext& context) {
    // Read into a local array first, so a bad element throws before the rotation is touched.
    float degrees[3];
    detail::ReadFloats(json, degrees, 3, context);
    value = EulerDegrees(Vec3(degrees[0], degrees[1], degrees[2]));
}

Json ContentValue<Quat>::Write(const Quat& value) {
    Vec3 degrees = ToEulerDegrees(value);
    // Passes the address of x as the start of three floats, which relies on x, y and z lying next
    // to each other in Vec3.
    return detail::WriteFloats(&degrees.x, 3);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
constexpr const char* kColourForms = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers";
} // namespace

void ContentValue<Rgba>::Read(const Json& json, Rgba& value, const ContentReadContext& context) {
    // Alpha starts at 1, so colours given with three channels are opaque.
    float channels[4] = {1, 1, 1, 1};
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            context.Expected(kColourForms, json);
        // Takes two hex digits per channel. The length check leaves 6 or 8 digits after '#', so
        // text[i + 1] is always in range. "#FF8000" gives 1, 128/255 (about 0.502) and 0.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                context.Expected(kColourForms, json);
            channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
    } else if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            ContentValue<float>::Read(json[i], channels[i], context.Element(i));
            // The float reader accepts any finite float, so the channel range has to be checked
            // separately.
            if (channels[i] < 0.0f || channels[i] > 1.0f)
                context.Element(i).Fail("a colour channel is between 0 and 1, got " + json[i].dump());
        }
    } else {
        context.Expected(kColourForms, json);
    }
    value = Rgba{channels[0], channels[1], channels[2], channels[3]};
}

Json ContentValue<Rgba>::Write(const Rgba& value) {
    const float channels[4] = {value.r, value.g, value.b, value.a};
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        float scaled = channels[i] * 255.0f;
        bytes[i] = static_cast<int>(std::lround(scaled));
        // The hex form is used only if all four channels sit on a whole byte step within a small
        // rounding tolerance. A channel of 0.5 scales to 127.5, is 0.5 away from 128, and so
        // switches the whole colour to an array. The range test catches values such as 2.0, which
        // scales to exactly 510.
        if (std::fabs(scaled - static_cast<float>(bytes[i])) > 1e-3f || bytes[i] < 0 || bytes[i] > 255)
            return detail::WriteFloats(channels, 4); // not an 8-bit colour: keep every digit
    }
    // Room for '#', eight hex digits and the terminating zero; the range test above keeps each
    // channel to two digits.
    char text[10];
    // Full alpha can be left out because the reader defaults to it.
    if (bytes[3] == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return std::string(text);
}

// ---------------------------------------------------------------- curves

void ContentValue<Curve>::Read(const Json& json, Curve& value, const ContentReadContext& context) {
    if (json.is_string()) {
        const auto& name = json.get_ref<const std::string&>();
        if (name == "linear") {
            value = Curve::Linear();
            return;
        }
        if (name == "easeInOut") {
            value = Curve::EaseInOut();
            return;
        }
    }
    // Strings other than the two names also end up here and are rejected. An empty array passes
    // and gives a curve built from no keys.
    if (!json.is_array())
        context.Expected("a list of curve keys or \"linear\" or \"easeInOut\"", json);
    std::vector<CurveKey> keys(json.size());
    // Marks the keys whose tangents were authored, so that the second pass leaves them alone, even
    // when they are zero.
    std::vector<bool> explicitTangents(json.size(), false);
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& key = json[i];
        ContentReadContext at = context.Element(i);
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            at.Expected("a key [time, value] or [time, value, inTangent, outTangent]", key);
        float parts[4] = {0, 0, 0, 0};
        for (std::size_t p = 0; p < key.size(); ++p)
            ContentValue<float>::Read(key[p], parts[p], at.Element(p));
        // Equal times are allowed, which permits a step in value; only going backwards fails. The
        // previous key has already passed its shape check, so its first element can be quoted.
        if (i > 0 && parts[0] < keys[i - 1].time)
            at.Fail("keys are in time order, got " + key[0].dump() + " after " + json[i - 1][0].dump());
        keys[i] = CurveKey{parts[0], parts[1], parts[2], parts[3]};
        explicitTangents[i] = key.size() == 4;
    }
    // Two-number keys take the slope of the straight lines to their neighbours, so [[0,0],[1,1]] is linear.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (explicitTangents[i])
            continue;
        auto slope = [&](std::size_t a, std::size_t b) {
            float dt = keys[b].time - keys[a].time;
            // Keys at the same time would divide by zero, so their slope is taken as flat.
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        float in = i > 0 ? slope(i - 1, i) : (i + 1 < keys.size() ? slope(i, i + 1) : 0.0f);
        float out = i + 1 < keys.size() ? slope(i, i + 1) : in;
        if (i == 0)
            in = out;
        keys[i].inTangent = in;
        keys[i].outTangent = out;
    }
    value = Curve(std::move(keys));
}

// Writes all four numbers for each key, so reading them back takes the tangents as given and does
// not derive them again. A curve read from a name is written as its keys.
Json ContentValue<Curve>::Write(const Curve& value) {
    Json keys = Json::array();
    for (const CurveKey& key : value.Keys())
        keys.push_back(Json::array({key.time, key.value, key.inTangent, key.outTangent}));
    return keys;
}

// ---------------------------------------------------------------- references

namespace detail {

// A missing target becomes null, which ReadPath accepts as no reference.
Json WriteReference(const SceneObject* target) {
    if (!target)
        return nullptr;
    return target->Path();
}

std::string ReadPath(const Json& json, const ContentReadContext& context) {
    if (json.is_null())
        return {};
    if (!json.is_string())
        context.Expected("a path to an object", json);
    const auto& path = json.get_ref<const std::string&>();
    // Rejects "Farm//Sign" and "Tiles/", where a name between or after slashes is empty. The size
    // test lets a lone "/" through. Whether the object exists is not checked here.
    if (path.find("//") != std::string::npos || (path.size() > 1 && path.back() == '/'))
        context.Fail("\"" + path + "\" is not a path (empty name in it)");
    return path;
}

} // namespace detail

} // namespace engine
