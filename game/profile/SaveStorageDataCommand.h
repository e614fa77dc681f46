// Writes one storable's record as its document.
#pragma once

#include "engine/core/Inject.h"
#include "game/profile/ICommand.h"
#include "game/profile/IStoragable.h"

#include <memory>

namespace furrow {

class Storage;

class SaveStorageDataCommand final : public AbstractCommand {
public:
    // Registered in the container; makes commands injected through it.
    class Factory {
    public:
        explicit Factory(engine::IResolver& resolver) : _resolver(resolver) {}
        std::unique_ptr<SaveStorageDataCommand> Create(IStoragable& storagable) const;

    private:
        engine::IResolver& _resolver;
    };

    explicit SaveStorageDataCommand(IStoragable& storagable) : _storagable(storagable) {}
    void Construct(Storage& storage) { _storage = &storage; }

    // Always completes with success: a failed write is kept and retried by the Storage.
    void Execute() override;

private:
    IStoragable& _storagable;
    Storage* _storage = nullptr;
};

} // namespace furrow
