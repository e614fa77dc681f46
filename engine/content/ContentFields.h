// engine/content/ContentFields: the authored fields of a component, settings asset or nested record,
// described once beside the class, one line per field, in a static member that reaches private fields:
//   static void Describe(engine::ComponentFields<Field>& f) { f.Field("_delay", &Field::_delay); }
// Owns the type-erased field lists the loader and the debug overlay read and write through; does not
// own any file. Tables are built on first use and live for the process. Main thread; any phase.
#pragma once

#include "engine/content/ContentValue.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// A rule an authored value must keep (engine/content/ContentChecks.h has the common ones). It is given
// the value as authored and its context, and fails through the context.
using FieldCheck = std::function<void(const Json& authored, const ContentReadContext& context)>;

// One authored field of a described class, reached through a pointer to an instance of that class.
class FieldInfo {
public:
    FieldInfo(std::string name, const std::type_info& valueType)
        : _name(std::move(name)), _type(&valueType) {}
    virtual ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    const std::string& Name() const { return _name; }
    const std::type_info& ValueType() const { return *_type; }
    // A record or settings file must give this field (it has no default in code).
    bool IsRequired() const { return _required; }
    void SetRequired() { _required = true; }
    // Checks run on every authored value of this field, right after it is read.
    void AddCheck(FieldCheck check) { _checks.push_back(std::move(check)); }
    void RunChecks(const Json& authored, const ContentReadContext& context) const {
        for (const FieldCheck& check : _checks)
            check(authored, context);
    }

    // `object` points at the described class. Read throws ContentValueError on a rejected value.
    virtual void Read(void* object, const Json& json, const ContentReadContext& context) const = 0;
    virtual Json Write(const void* object) const = 0;
    // Sets this field of `to` from `from` (both the described class) while a tree is instantiated:
    // references to what was copied with it point at the copies (CloneContent).
    virtual void Copy(const void* from, void* to, const CloneMap& map) const = 0;

private:
    std::string _name;
    const std::type_info* _type;
    bool _required = false;
    std::vector<FieldCheck> _checks;
};

// The fields of one class, in described order.
class FieldTable {
public:
    void Add(std::unique_ptr<FieldInfo> field);
    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return _fields; }
    const FieldInfo* Find(std::string_view name) const;
    bool Empty() const { return _fields.empty(); }

    // Reads every member of a JSON object into the field of that name; a member that names no field
    // fails with "<path>.<member>: unknown field", a required field left out with "... is required".
    // Other fields not mentioned keep their values.
    void ReadObject(void* object, const Json& json, const ContentReadContext& context) const;
    Json WriteObject(const void* object) const;
    // Every field, in described order.
    void CopyObject(const void* from, void* to, const CloneMap& map) const;

    // Checks across fields, given every member authored for one object (after they are read).
    void AddObjectCheck(FieldCheck check) { _objectChecks.push_back(std::move(check)); }
    bool HasObjectChecks() const { return !_objectChecks.empty(); }
    void RunObjectChecks(const Json& authored, const ContentReadContext& context) const {
        for (const FieldCheck& check : _objectChecks)
            check(authored, context);
    }

private:
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    std::vector<FieldCheck> _objectChecks;
};

template <class T>
class ContentFields;

template <class T>
const FieldTable& FieldTableOf();

namespace detail {

template <class T, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M T::*member) : FieldInfo(std::move(name), typeid(M)), _member(member) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        ReadContent(json, static_cast<T*>(object)->*_member, context);
    }
    Json Write(const void* object) const override {
        return WriteContent(static_cast<const T*>(object)->*_member);
    }
    void Copy(const void* from, void* to, const CloneMap& map) const override {
        CloneContent(static_cast<const T*>(from)->*_member, static_cast<T*>(to)->*_member, map);
    }

private:
    M T::*_member;
};

// A field read through a getter and written through a setter, for classes that keep state behind them.
template <class T, class C, class V, class G, class S>
class PropertyField final : public FieldInfo {
public:
    PropertyField(std::string name, G (C::*get)() const, void (C::*set)(S))
        : FieldInfo(std::move(name), typeid(V)), _get(get), _set(set) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        T& self = *static_cast<T*>(object);
        V value = (self.*_get)();
        ReadContent(json, value, context);
        (self.*_set)(std::move(value));
    }
    Json Write(const void* object) const override {
        return WriteContent((static_cast<const T*>(object)->*_get)());
    }
    // Through the setter, as reading does (a property never holds a reference).
    void Copy(const void* from, void* to, const CloneMap&) const override {
        (static_cast<T*>(to)->*_set)((static_cast<const T*>(from)->*_get)());
    }

private:
    G (C::*_get)() const;
    void (C::*_set)(S);
};

// A field of base class B seen through the derived class T.
template <class T, class B>
class InheritedField final : public FieldInfo {
public:
    explicit InheritedField(const FieldInfo& base) : FieldInfo(base.Name(), base.ValueType()), _base(&base) {}
    void Read(void* object, const Json& json, const ContentReadContext& context) const override {
        _base->Read(static_cast<B*>(static_cast<T*>(object)), json, context);
    }
    Json Write(const void* object) const override {
        return _base->Write(static_cast<const B*>(static_cast<const T*>(object)));
    }
    void Copy(const void* from, void* to, const CloneMap& map) const override {
        _base->Copy(static_cast<const B*>(static_cast<const T*>(from)), static_cast<B*>(static_cast<T*>(to)),
                    map);
    }

private:
    const FieldInfo* _base;
};

template <class T, class B>
void CallDescribe(void (*describe)(ContentFields<B>&), ContentFields<T>& fields);

} // namespace detail

template <class T>
class ContentFields {
public:
    // `member` may belong to T or to one of its bases.
    template <class M, class C>
    requires std::is_base_of_v<C, T> ContentFields& Field(std::string name, M C::*member) {
        static_assert(ContentReadable<M>,
                      "this field type has no content form: specialize engine::ContentValue");
        M T::*own = member;
        // Owned as a FieldInfo from the start: a unique_ptr of each field's own class would be instantiated
        // for every field of every described class, in every unit that sees its Describe.
        _table.Add(std::unique_ptr<FieldInfo>(new detail::MemberField<T, M>(std::move(name), own)));
        return *this;
    }

    // A field behind a getter and a setter (`V Get() const` or `const V& Get() const`, `void Set(V)` or
    // `void Set(const V&)`): the setter runs with the authored value, as code would call it.
    template <class G, class S, class C>
    requires std::is_base_of_v<C, T> ContentFields& Property(std::string name, G (C::*get)() const,
                                                             void (C::*set)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "the getter and setter take one value type");
        static_assert(ContentReadable<V>,
                      "this property type has no content form: specialize engine::ContentValue");
        static_assert(!ContentReference<V>,
                      "a property is read into a copy: a reference field needs a member");
        _table.Add(
            std::unique_ptr<FieldInfo>(new detail::PropertyField<T, C, V, G, S>(std::move(name), get, set)));
        return *this;
    }

    // The field added last must be given wherever the class is read as a record or settings file.
    ContentFields& Required() {
        if (_table.Fields().empty())
            throw std::logic_error("Required() follows the field it applies to");
        _table.Fields().back()->SetRequired();
        return *this;
    }

    // The field added last must keep `check` wherever it is authored (engine/content/ContentChecks.h).
    ContentFields& Check(FieldCheck check) {
        if (_table.Fields().empty())
            throw std::logic_error("Check() follows the field it applies to");
        _table.Fields().back()->AddCheck(std::move(check));
        return *this;
    }

    // A rule across fields: `check` is given the members authored for one object, as one JSON object.
    ContentFields& CheckAuthored(FieldCheck check) {
        _table.AddObjectCheck(std::move(check));
        return *this;
    }

    // The fields B describes, as fields of T (call first, so a base's fields come first).
    template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) ContentFields& Inherit() {
        for (const auto& field : FieldTableOf<B>().Fields()) {
            _table.Add(std::unique_ptr<FieldInfo>(new detail::InheritedField<T, B>(*field)));
            if (field->IsRequired())
                _table.Fields().back()->SetRequired();
            // The base keeps running its own checks through the inherited field.
            _table.Fields().back()->AddCheck(
                [base = field.get()](const Json& authored, const ContentReadContext& context) {
                    base->RunChecks(authored, context);
                });
        }
        return *this;
    }

    FieldTable& Table() { return _table; }

private:
    FieldTable _table;
};

template <class T>
using ComponentFields = ContentFields<T>;

// T has a static Describe(ContentFields<T or a base of T>&).
template <class T>
concept DescribesContent = requires(ContentFields<T>& fields) {
    detail::CallDescribe(&T::Describe, fields);
};

namespace detail {
template <class T, class B>
void CallDescribe(void (*describe)(ContentFields<B>&), ContentFields<T>& fields) {
    if constexpr (std::is_same_v<T, B>)
        describe(fields);
    else
        fields.template Inherit<B>(); // only a base describes itself: T adds nothing
}
} // namespace detail

// The field table of T, built on first use. A class without Describe has no fields.
template <class T>
const FieldTable& FieldTableOf() {
    static const FieldTable* table = [] {
        auto* fields = new ContentFields<T>();
        if constexpr (DescribesContent<T>)
            detail::CallDescribe(&T::Describe, *fields);
        return &fields->Table();
    }();
    return *table;
}

// ---- nested records: a JSON object of the record's described fields

template <class T>
requires DescribesContent<T>
struct ContentValue<T> {
    static void Read(const Json& json, T& value, const ContentReadContext& context) {
        if (!json.is_object())
            context.Expected("an object", json);
        FieldTableOf<T>().ReadObject(&value, json, context);
    }
    static Json Write(const T& value) { return FieldTableOf<T>().WriteObject(&value); }
    // Field by field into `to`: what the record does not describe keeps its value there (a fresh
    // record's default when a list is copied).
    static void Clone(const T& from, T& to, const CloneMap& map) {
        FieldTableOf<T>().CopyObject(&from, &to, map);
    }
};

// Instantiate copies a described component from this same field list (ComponentType::copyFields):
// `to` is a blank T, so nothing needs a hand-written copy.
template <class T>
requires(DescribesContent<T>&& std::is_base_of_v<Component, T>) struct DescribedFieldCopy<T> {
    static constexpr bool available = true;
    static void Copy(const Component& from, Component& to, const CloneMap& map) {
        FieldTableOf<T>().CopyObject(&static_cast<const T&>(from), &static_cast<T&>(to), map);
    }
};

// ---- records described for save documents (engine/json/JsonFields.h) read with content's value rules

namespace detail {

class RecordContentReader {
public:
    RecordContentReader(const Json& object, const ContentReadContext& context);
    template <class V>
    void Field(std::string_view name, V& value) {
        if (const Json* member = Take(name))
            ReadContent(*member, value, _context.Member(name));
    }
    void Computed(std::string_view name, bool);
    void Finish() const;

private:
    const Json* Take(std::string_view name);
    const Json& _object;
    const ContentReadContext& _context;
    std::vector<std::string> _taken;
};

class RecordContentWriter {
public:
    template <class V>
    void Field(std::string_view name, const V& value) {
        _out[std::string(name)] = WriteContent(value);
    }
    void Computed(std::string_view, bool) {}
    Json& Out() { return _out; }

private:
    Json _out = Json::object();
};

} // namespace detail

template <class T>
concept DescribesJsonRecord =
    !DescribesContent<T> && requires(T & record, const T& constRecord, detail::RecordContentReader& reader,
                                     detail::RecordContentWriter& writer) {
    T::Describe(record, reader);
    T::Describe(constRecord, writer);
};

template <DescribesJsonRecord T>
struct ContentValue<T> {
    static void Read(const Json& json, T& value, const ContentReadContext& context) {
        if (!json.is_object())
            context.Expected("an object", json);
        detail::RecordContentReader reader(json, context);
        T::Describe(value, reader);
        reader.Finish();
    }
    static Json Write(const T& value) {
        detail::RecordContentWriter writer;
        T::Describe(value, writer);
        return std::move(writer.Out());
    }
};

} // namespace engine
