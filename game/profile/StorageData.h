// The base of every persisted profile record, and the glue that turns a record into its JSON document.
#pragma once

#include "engine/json/JsonFields.h"
#include "game/frame/EnumContent.h"

#include <memory>
#include <string>

namespace furrow {

class StorageData {
public:
    virtual ~StorageData() = default;

    // The record as a JSON object, members in declaration order.
    virtual engine::Json ToJson() const = 0;
    // The document text of the record: the same bytes as engine::DumpJson(ToJson()), made faster.
    virtual std::string ToText() const = 0;
    // A new record of this record's own class read from `json`; throws engine::JsonError when rejected.
    virtual std::unique_ptr<StorageData> NewFromJson(const engine::Json& json) const = 0;
    // A new record of this record's own class with its defaults.
    virtual std::unique_ptr<StorageData> NewDefault() const = 0;

protected:
    StorageData() = default;
    StorageData(const StorageData&) = default;
    StorageData& operator=(const StorageData&) = default;
};

// Implements the three operations for a record T that describes its members (engine/json/JsonFields.h)
// and names its key in `static constexpr std::string_view FullTypeName`.
template <class T>
class StorageRecord : public StorageData {
public:
    engine::Json ToJson() const override { return engine::WriteRecord(static_cast<const T&>(*this)); }
    std::string ToText() const override { return engine::DumpRecord(static_cast<const T&>(*this)); }
    std::unique_ptr<StorageData> NewFromJson(const engine::Json& json) const override {
        return std::make_unique<T>(engine::ReadRecord<T>(json, ""));
    }
    std::unique_ptr<StorageData> NewDefault() const override { return std::make_unique<T>(); }
};

} // namespace furrow
