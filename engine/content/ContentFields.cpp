/*
 * Runs the type-erased side of content fields: a FieldTable finds, reads, writes and copies an
 * object's fields through the FieldInfo entries it owns. RecordContentReader serves records whose
 * Describe pulls members by name instead; it notes each name taken so that Finish can report the
 * rest.
 */
#include "engine/content/ContentFields.h"

#include <algorithm>

namespace engine {

void FieldTable::Add(std::unique_ptr<FieldInfo> field) {
    if (Find(field->Name()))
        throw std::logic_error("field " + field->Name() + " is described twice");
    _fields.push_back(std::move(field));
}

// A linear search that returns a borrowed pointer, or null when no field has the name.
const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const auto& field : _fields)
        if (field->Name() == name)
            return field.get();
    return nullptr;
}

void FieldTable::ReadObject(void* object, const Json& json, const ContentReadContext& context) const {
    if (!json.is_object())
        context.Expected("an object", json);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* field = Find(it.key());
        // The lines below use `field` unguarded, so they rely on Fail not returning.
        if (!field)
            context.Member(it.key()).Fail("unknown field");
        const ContentReadContext member = context.Member(it.key());
        field->Read(object, it.value(), member);
        field->RunChecks(it.value(), member);
    }
    // A member given as null still counts as present here; only a missing key fails.
    for (const auto& field : _fields)
        if (field->IsRequired() && !json.contains(field->Name()))
            context.Member(field->Name()).Fail("is required");
    // Comes last, so rules across fields run once every member has been read and the required ones
    // are known to be there.
    RunObjectChecks(json, context);
}

Json FieldTable::WriteObject(const void* object) const {
    Json out = Json::object();
    for (const auto& field : _fields)
        out[field->Name()] = field->Write(object);
    return out;
}

void FieldTable::CopyObject(const void* from, void* to, const CloneMap& map) const {
    for (const auto& field : _fields)
        field->Copy(from, to, map);
}

namespace detail {

// Both arguments are kept as references and must outlive the reader.
RecordContentReader::RecordContentReader(const Json& object, const ContentReadContext& context)
    : _object(object), _context(context) {}

const Json* RecordContentReader::Take(std::string_view name) {
    auto it = _object.find(std::string(name));
    if (it == _object.end())
        return nullptr;
    _taken.emplace_back(name);
    return &it.value();
}

void RecordContentReader::Computed(std::string_view name, bool) {
    // Written for readers of the document; nothing to read back.
    if (const Json* member = Take(name)) {
        // The member is read into a throwaway, so it still passes through the bool reader, and
        // Take has marked it as known.
        bool ignored = false;
        ReadContent(*member, ignored, _context.Member(name));
    }
}

// Must run after Describe has asked for its fields, since a name not yet taken counts as unknown.
void RecordContentReader::Finish() const {
    for (auto it = _object.begin(); it != _object.end(); ++it)
        if (std::find(_taken.begin(), _taken.end(), it.key()) == _taken.end())
            _context.Member(it.key()).Fail("unknown field");
}

} // namespace detail

} // namespace engine
