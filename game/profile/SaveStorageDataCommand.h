// Writes one storable's record as its document.
#pragma once

#include "engine/di/Factory.h"
#include "game/profile/ICommand.h"
#include "game/profile/IStoragable.h"
#include "game/profile/Storage.h"

#include <memory>

namespace furrow {

class SaveStorageDataCommand final : public AbstractCommand {
public:
    // Bound in the container; makes commands injected through it.
    using Factory = engine::Factory<SaveStorageDataCommand, IStoragable&>;

    explicit SaveStorageDataCommand(IStoragable& storagable) : _storagable(storagable) {}
    void Construct(Storage& storage) { _storage = &storage; }

    // Always completes with success: a failed write is kept and retried by the Storage.
    void Execute() override;

private:
    IStoragable& _storagable;
    Storage* _storage = nullptr;
};

} // namespace furrow
