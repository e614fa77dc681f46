/*
 * Moves one record between memory and the Storage by running commands made by the injected
 * factories. Construct must come before Load or Save, which otherwise throw. A load makes a new
 * command each time, while saves share one.
 */
#include "game/profile/StorageObject.h"

#include <stdexcept>
#include <string>

namespace furrow {

void StorageObject<void>::Construct(LoadStorageDataCommand::Factory& loadCommandFactory,
                                    SaveStorageDataCommand::Factory& saveCommandFactory) {
    _loadCommandFactory = &loadCommandFactory;
    _saveCommandFactory = &saveCommandFactory;
}

void StorageObject<void>::OnComplete(ICommand& command, bool) {
    if (&command != _saveCommand.get())
        _completedSubscription.Dispose();
}

// Subscribes before executing, because completion is raised inside Execute and would otherwise be
// missed.
void StorageObject<void>::Run(AbstractCommand& command) {
    _completedSubscription = command.Completed().Subscribe(
        [this](ICommand& completed, bool result) { OnComplete(completed, result); });
    command.Execute();
}

void StorageObject<void>::Load() {
    if (!_loadCommandFactory)
        throw std::logic_error("'" + std::string(Key()) + "' was loaded before the container injected it");
    // The command lives until Load returns; OnComplete has dropped its subscription by then.
    std::unique_ptr<LoadStorageDataCommand> command = _loadCommandFactory->Create(*this);
    Run(*command);
}

void StorageObject<void>::Save() {
    if (!_saveCommandFactory)
        throw std::logic_error("'" + std::string(Key()) + "' was saved before the container injected it");
    // One command, made and subscribed to at the first save, runs every save after it: a record saved on
    // every stage change costs no allocation.
    if (!_saveCommand) {
        _saveCommand = _saveCommandFactory->Create(*this);
        _saveCompletedSubscription = _saveCommand->Completed().Subscribe(
            [this](ICommand& completed, bool result) { OnComplete(completed, result); });
    }
    _saveCommand->Execute();
}

void StorageObject<void>::LoadAfresh() {
    // NewDefault keeps the record's concrete class, which StorageObject<T>::ConcreteData needs for
    // its cast.
    if (_storageData)
        _storageData = _storageData->NewDefault();
    Load();
}

} // namespace furrow
