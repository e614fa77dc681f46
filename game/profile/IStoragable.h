// Something that owns one persisted record and knows the key of its document.
#pragma once

#include "game/profile/StorageData.h"

#include <memory>
#include <string_view>

namespace furrow {

class IStoragable {
public:
    virtual ~IStoragable() = default;

    // The record currently held; never null for the game's storage objects.
    virtual StorageData* GetStorageData() const = 0;
    // Replaces the record as a whole (a load does this).
    virtual void SetStorageData(std::unique_ptr<StorageData> data) = 0;
    // The key of the document in the key-value store.
    virtual std::string_view Key() const = 0;
};

} // namespace furrow
