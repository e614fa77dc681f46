// The base of every persisted profile record, and the glue that turns a record into its JSON document.
#pragma once

#include "engine/json/JsonFields.h"
#include "game/frame/EnumContent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class StorageData {
public:
    virtual ~StorageData() = default;

    // The record as a JSON object, members in declaration order.
    virtual engine::Json ToJson() const = 0;
    // The document text of the record: the same bytes as engine::DumpJson(ToJson()), made faster.
    virtual std::string ToText() const = 0;
    // The same text into `out`, replacing what it held; its capacity is kept.
    virtual void WriteText(std::string& out) const = 0;
    // A new record of this record's own class read from `json`; throws engine::JsonError when rejected.
    // With `lenient`, members and names this version does not know are passed over and listed there.
    virtual std::unique_ptr<StorageData> NewFromJson(const engine::Json& json,
                                                     engine::JsonLeniency* lenient = nullptr) const = 0;
    // Brings stored values back into their valid range (a hand-edited or foreign document); one line for
    // each value changed, saying what it was and what it is now.
    virtual std::vector<std::string> Clamp() { return {}; }
    // A new record of this record's own class with its defaults.
    virtual std::unique_ptr<StorageData> NewDefault() const = 0;

protected:
    StorageData() = default;
    StorageData(const StorageData&) = default;
    StorageData& operator=(const StorageData&) = default;
};

// `value` = max(value, min), noting the change as "<name> <old> read as <new>".
inline void ClampAtLeast(std::int32_t& value, std::int32_t min, const std::string& name,
                         std::vector<std::string>& changed) {
    if (value >= min)
        return;
    changed.push_back(name + " " + std::to_string(value) + " read as " + std::to_string(min));
    value = min;
}

// Implements the three operations for a record T that describes its members (engine/json/JsonFields.h)
// and names its key in `static constexpr std::string_view FullTypeName`.
template <class T>
class StorageRecord : public StorageData {
public:
    engine::Json ToJson() const override { return engine::WriteRecord(static_cast<const T&>(*this)); }
    std::string ToText() const override { return engine::DumpRecord(static_cast<const T&>(*this)); }
    void WriteText(std::string& out) const override {
        engine::DumpRecordInto(out, static_cast<const T&>(*this));
    }
    std::unique_ptr<StorageData> NewFromJson(const engine::Json& json,
                                             engine::JsonLeniency* lenient = nullptr) const override {
        return std::make_unique<T>(engine::ReadRecord<T>(json, "", lenient));
    }
    std::unique_ptr<StorageData> NewDefault() const override { return std::make_unique<T>(); }
};

} // namespace furrow
