// engine/content/ContentValue: the JSON form of every authored field type, and the customization point
// `ContentValue<T>` game code specializes for types of its own (see the end of this file).
// Owns reading and writing values: numbers, text, vectors, Euler rotations, colours, curves, enum names,
// lists, nested records and references to objects by path (queued, resolved once the whole tree exists).
// Does not own files, objects or field lists (ContentLibrary, ContentFields). Main thread; any phase.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/curve/Curve.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ContentLibrary;

// "furrow::PlantingField" → "PlantingField": the name authors write for a C++ type.
std::string ContentTypeName(const std::type_info& type);
template <class T>
std::string ContentTypeName() {
    return ContentTypeName(typeid(T));
}

// A short printable form of what was found, for "expected ..., got <this>" messages.
std::string DescribeJson(const Json& value);

// One path-named reference a field is waiting for. The loader resolves `paths` (relative to the object
// holding the field, or absolute from the top of the file) after everything is built, then calls `bind`.
struct DeferredReference {
    std::vector<std::string> paths;
    // A list: "Tiles/*" names every child of Tiles, and `prepare(count)` runs before the first bind.
    bool list = false;
    std::function<void(std::size_t count)> prepare;
    // False when the target lacks what the field needs (the component of `expected` type).
    std::function<bool(std::size_t index, SceneObject& target)> bind;
    std::string expected;
};

// Where queued references go; only scenes and templates have one.
class ReferenceSink {
public:
    virtual ~ReferenceSink() = default;
    virtual void Defer(const std::string& fieldPath, DeferredReference reference) = 0;
};

// What a field reader knows while it reads one value: the path for messages, the object that holds the
// field (null in settings), where references go and the library (for template names).
class ContentReadContext {
public:
    explicit ContentReadContext(std::string path, SceneObject* object = nullptr,
                                ReferenceSink* references = nullptr, ContentLibrary* library = nullptr)
        : _path(std::move(path)), _object(object), _references(references), _library(library) {}

    const std::string& Path() const { return _path; }
    ContentReadContext Member(std::string_view name) const;
    ContentReadContext Element(std::size_t index) const;

    // Throws ContentValueError("<path>: <message>").
    [[noreturn]] void Fail(std::string_view message) const;
    // Throws "<path>: expected <what>, got <value>".
    [[noreturn]] void Expected(std::string_view what, const Json& got) const;

    SceneObject* Object() const { return _object; }
    ContentLibrary* Library() const { return _library; }
    // Fails when references cannot be used here (settings assets hold no objects).
    ReferenceSink& References() const;

private:
    std::string _path;
    SceneObject* _object;
    ReferenceSink* _references;
    ContentLibrary* _library;
};

// Specialize with
//   static void Read(const Json& json, T& value, const ContentReadContext& context); // throw via context
//   static Json Write(const T& value);
// Read writes into `value` in place: a reference it defers may keep the address until the load ends.
template <class T>
struct ContentValue;

template <class T>
concept ContentReadable = requires(const Json& json, T& value, const ContentReadContext& context) {
    ContentValue<T>::Read(json, value, context);
    { ContentValue<T>::Write(std::as_const(value)) } -> std::convertible_to<Json>;
};

template <class T>
void ReadContent(const Json& json, T& value, const ContentReadContext& context) {
    static_assert(ContentReadable<T>, "this type has no content form: specialize engine::ContentValue<T>");
    ContentValue<T>::Read(json, value, context);
}

template <class T>
Json WriteContent(const T& value) {
    return ContentValue<T>::Write(value);
}

// ---- copying an instantiated tree: a value is assigned as it is; a type whose ContentValue has
//   static void Clone(const T& from, T& to, const CloneMap& map);
// (references, lists and records, which may hold references) points what it refers to inside the
// copied tree at the copies.
template <class T>
concept ContentClones = requires(const T& from, T& to, const CloneMap& map) {
    ContentValue<T>::Clone(from, to, map);
};

template <class T>
void CloneContent(const T& from, T& to, const CloneMap& map) {
    if constexpr (ContentClones<T>)
        ContentValue<T>::Clone(from, to, map);
    else
        to = from;
}

// ---- scalars and text

template <>
struct ContentValue<bool> {
    static void Read(const Json& json, bool& value, const ContentReadContext& context);
    static Json Write(bool value) { return value; }
};
template <>
struct ContentValue<std::int32_t> {
    static void Read(const Json& json, std::int32_t& value, const ContentReadContext& context);
    static Json Write(std::int32_t value) { return value; }
};
template <>
struct ContentValue<std::int64_t> {
    static void Read(const Json& json, std::int64_t& value, const ContentReadContext& context);
    static Json Write(std::int64_t value) { return value; }
};
template <>
struct ContentValue<float> {
    static void Read(const Json& json, float& value, const ContentReadContext& context);
    static Json Write(float value) { return value; }
};
template <>
struct ContentValue<double> {
    static void Read(const Json& json, double& value, const ContentReadContext& context);
    static Json Write(double value) { return value; }
};
template <>
struct ContentValue<std::string> {
    static void Read(const Json& json, std::string& value, const ContentReadContext& context);
    static Json Write(const std::string& value) { return value; }
};

// ---- maths: vectors as arrays, rotations as Euler degrees [x, y, z], colours as "#RRGGBB[AA]" or arrays

namespace detail {
void ReadFloats(const Json& json, float* out, int count, const ContentReadContext& context);
Json WriteFloats(const float* values, int count);
} // namespace detail

template <glm::length_t N, glm::qualifier Q>
struct ContentValue<glm::vec<N, float, Q>> {
    static void Read(const Json& json, glm::vec<N, float, Q>& value, const ContentReadContext& context) {
        float parts[N];
        detail::ReadFloats(json, parts, N, context);
        for (glm::length_t i = 0; i < N; ++i)
            value[i] = parts[i];
    }
    static Json Write(const glm::vec<N, float, Q>& value) {
        float parts[N];
        for (glm::length_t i = 0; i < N; ++i)
            parts[i] = value[i];
        return detail::WriteFloats(parts, N);
    }
};

template <>
struct ContentValue<Quat> {
    static void Read(const Json& json, Quat& value, const ContentReadContext& context);
    static Json Write(const Quat& value);
};

template <>
struct ContentValue<Rgba> {
    static void Read(const Json& json, Rgba& value, const ContentReadContext& context);
    static Json Write(const Rgba& value);
};

// A curve is a list of keys, [time, value] (slopes follow the neighbouring keys) or
// [time, value, inTangent, outTangent]; "linear" and "easeInOut" name the two usual 0→1 shapes.
template <>
struct ContentValue<Curve> {
    static void Read(const Json& json, Curve& value, const ContentReadContext& context);
    static Json Write(const Curve& value);
};

// ---- enumerations by value name

template <NamedEnum E>
struct ContentValue<E> {
    static void Read(const Json& json, E& value, const ContentReadContext& context) {
        if (json.is_string()) {
            if (auto found = EnumFromName<E>(json.get_ref<const std::string&>())) {
                value = *found;
                return;
            }
        }
        context.Expected("a " + std::string(EnumNames<E>::TypeName) + " name", json);
    }
    static Json Write(const E& value) {
        if (auto name = EnumName(value))
            return std::string(*name);
        return static_cast<std::int64_t>(value);
    }
};

// ---- references to objects and components, by path

// How a field type takes the object a path names. Specialized below for Handle<SceneObject>,
// Handle<C>, SceneObject*, C* and Transform*.
template <class T>
struct ReferenceTraits;

template <class T>
concept ContentReference = requires(SceneObject& target, T& value) {
    { ReferenceTraits<T>::Bind(target, value) } -> std::same_as<bool>;
    { ReferenceTraits<T>::Target(std::as_const(value)) } -> std::convertible_to<const SceneObject*>;
};

template <>
struct ReferenceTraits<Handle<SceneObject>> {
    static constexpr const char* Expected = "";
    static bool Bind(SceneObject& target, Handle<SceneObject>& value) {
        value = target.Weak();
        return true;
    }
    static const SceneObject* Target(const Handle<SceneObject>& value) { return value.Get(); }
};
template <>
struct ReferenceTraits<SceneObject*> {
    static constexpr const char* Expected = "";
    static bool Bind(SceneObject& target, SceneObject*& value) {
        value = &target;
        return true;
    }
    static const SceneObject* Target(SceneObject* value) { return value; }
};
template <>
struct ReferenceTraits<Transform*> {
    static constexpr const char* Expected = "";
    static bool Bind(SceneObject& target, Transform*& value) {
        value = &target.GetTransform();
        return true;
    }
    static const SceneObject* Target(Transform* value) { return value ? &value->Object() : nullptr; }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct ReferenceTraits<Handle<C>> {
    static bool Bind(SceneObject& target, Handle<C>& value) {
        C* component = target.GetComponent<C>();
        value = WeakRef(component);
        return component != nullptr;
    }
    static const SceneObject* Target(const Handle<C>& value) { return value ? &value->Object() : nullptr; }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct ReferenceTraits<C*> {
    static bool Bind(SceneObject& target, C*& value) {
        value = target.GetComponent<C>();
        return value != nullptr;
    }
    static const SceneObject* Target(C* value) { return value ? &value->Object() : nullptr; }
};

namespace detail {
template <class T>
std::string ExpectedComponent() {
    if constexpr (requires { ReferenceTraits<T>::Expected; })
        return ReferenceTraits<T>::Expected;
    else if constexpr (std::is_pointer_v<T>)
        return ContentTypeName<std::remove_pointer_t<T>>();
    else
        return ContentTypeName<std::remove_pointer_t<decltype(std::declval<T>().Get())>>();
}
Json WriteReference(const SceneObject* target);
// Checks that `json` is a path (or null/"" for none) and returns it.
std::string ReadPath(const Json& json, const ContentReadContext& context);
} // namespace detail

// null or "" is no reference; "Crop" and "../Sign" are relative to the object holding the field;
// "/Farm/Field1" starts at the top of the scene (or at the root of the template).
template <ContentReference T>
struct ContentValue<T> {
    static void Read(const Json& json, T& value, const ContentReadContext& context) {
        std::string path = detail::ReadPath(json, context);
        value = T{};
        if (path.empty())
            return;
        DeferredReference reference;
        reference.paths.push_back(std::move(path));
        reference.expected = detail::ExpectedComponent<T>();
        reference.bind = [&value](std::size_t, SceneObject& target) {
            return ReferenceTraits<T>::Bind(target, value);
        };
        context.References().Defer(context.Path(), std::move(reference));
    }
    static Json Write(const T& value) { return detail::WriteReference(ReferenceTraits<T>::Target(value)); }
    static void Clone(const T& from, T& to, const CloneMap& map) { to = map.Remap(from); }
};

// ---- lists

template <class T, class A>
struct ContentValue<std::vector<T, A>> {
    static void Read(const Json& json, std::vector<T, A>& value, const ContentReadContext& context) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        if (!json.is_array())
            context.Expected("an array", json);
        if constexpr (ContentReference<T>) {
            // One deferred list, so "Tiles/*" can grow into any number of elements.
            DeferredReference reference;
            reference.list = true;
            for (std::size_t i = 0; i < json.size(); ++i) {
                std::string path = detail::ReadPath(json[i], context.Element(i));
                if (path.empty())
                    context.Element(i).Fail("a list of references holds no empty entries");
                reference.paths.push_back(std::move(path));
            }
            value.clear();
            reference.expected = detail::ExpectedComponent<T>();
            reference.prepare = [&value](std::size_t count) { value.assign(count, T{}); };
            reference.bind = [&value](std::size_t index, SceneObject& target) {
                return ReferenceTraits<T>::Bind(target, value[index]);
            };
            context.References().Defer(context.Path(), std::move(reference));
        } else {
            // Sized first and read in place: deferred references inside elements keep their addresses.
            value.clear();
            value.resize(json.size());
            for (std::size_t i = 0; i < json.size(); ++i)
                ReadContent(json[i], value[i], context.Element(i));
        }
    }
    static Json Write(const std::vector<T, A>& value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(WriteContent(element));
        return array;
    }
    static void Clone(const std::vector<T, A>& from, std::vector<T, A>& to, const CloneMap& map) {
        if constexpr (ContentClones<T>) {
            // Fresh elements, as reading makes them: what an element does not describe starts anew.
            to.clear();
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i)
                CloneContent(from[i], to[i], map);
        } else {
            to = from;
        }
    }
};

} // namespace engine
