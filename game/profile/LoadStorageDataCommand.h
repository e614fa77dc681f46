// Loads one storable's document, or writes its defaults when the store has none yet.
#pragma once

#include "engine/di/Factory.h"
#include "game/profile/ICommand.h"
#include "game/profile/IStoragable.h"
#include "game/profile/Storage.h"

#include <memory>

namespace furrow {

class LoadStorageDataCommand final : public AbstractCommand {
public:
    // Bound in the container; makes commands injected through it.
    using Factory = engine::Factory<LoadStorageDataCommand, IStoragable&>;

    explicit LoadStorageDataCommand(IStoragable& storagable) : _storagable(storagable) {}
    void Construct(Storage& storage) { _storage = &storage; }

    // Always completes with success: a damaged document is recovered by the Storage.
    void Execute() override;

private:
    IStoragable& _storagable;
    Storage* _storage = nullptr;
};

} // namespace furrow
