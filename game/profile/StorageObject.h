// The base of the four profile objects: holds one record, loads and saves it through commands.
// `StorageObject<>` is the untyped base; `StorageObject<T>` starts with a fresh T and keys it by
// T::FullTypeName.
#pragma once

#include "engine/reactive/Subscription.h"
#include "game/profile/IStoragable.h"
#include "game/profile/LoadStorageDataCommand.h"
#include "game/profile/SaveStorageDataCommand.h"

#include <memory>
#include <string_view>
#include <type_traits>

namespace furrow {

template <class T = void>
class StorageObject;

template <>
class StorageObject<void> : public IStoragable {
public:
    StorageData* GetStorageData() const override { return _storageData.get(); }
    void SetStorageData(std::unique_ptr<StorageData> data) override { _storageData = std::move(data); }
    std::string_view Key() const override = 0;
    // Called when a command this object started completes: drops a load's subscription, nothing else
    // (the save command is kept and runs again at the next save).
    virtual void OnComplete(ICommand& command, bool result);

    void Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                   SaveStorageDataCommand::Factory& saveCommandFactory);

    // Both run to completion before returning: the record is loaded or written when they return.
    void Load();
    void Save();
    // Load from a fresh record: with no document stored the defaults are kept and written, as on a
    // first start (Load alone would write the record held now).
    void LoadAfresh();

protected:
    StorageObject() = default;
    ~StorageObject() override = default;

    std::unique_ptr<StorageData> _storageData;

private:
    void Run(AbstractCommand& command);

    LoadStorageDataCommand::Factory* _loadCommandFactory = nullptr;
    SaveStorageDataCommand::Factory* _saveCommandFactory = nullptr;
    engine::Subscription _completedSubscription;
    std::unique_ptr<SaveStorageDataCommand> _saveCommand;
    engine::Subscription _saveCompletedSubscription;
};

template <class T>
class StorageObject : public StorageObject<void> {
    static_assert(std::is_base_of_v<StorageData, T>, "a storage object holds a StorageData record");

public:
    std::string_view Key() const override { return T::FullTypeName; }
    // The held record as T, or null when it is not a T.
    T* ConcreteData() const { return dynamic_cast<T*>(_storageData.get()); }

protected:
    StorageObject() { _storageData = std::make_unique<T>(); }
};

} // namespace furrow
