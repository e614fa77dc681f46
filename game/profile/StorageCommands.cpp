/*
 * Runs a profile object's load and save against the injected Storage, reporting completion before
 * Execute returns.
 */
#include "game/profile/LoadStorageDataCommand.h"
#include "game/profile/SaveStorageDataCommand.h"
#include "game/profile/Storage.h"

#include <stdexcept>

namespace furrow {
namespace {

Storage& Injected(Storage* storage) {
    if (!storage)
        throw std::logic_error("a storage command ran before the container injected its Storage");
    return *storage;
}

} // namespace

void LoadStorageDataCommand::Execute() {
    Storage& storage = Injected(_storage);
    // Storage::Load treats a missing document as damaged, so a first start saves the record held
    // now instead.
    if (storage.HasKey(_storagable.Key()))
        storage.Load(_storagable);
    else
        storage.Save(_storagable);
    OnCompleted(true);
}

void SaveStorageDataCommand::Execute() {
    Injected(_storage).Save(_storagable);
    OnCompleted(true);
}

} // namespace furrow
