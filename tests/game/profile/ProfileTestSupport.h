// Shared by the profile tests: a store in a temporary folder and the storage wiring around it.
#pragma once

#include "engine/core/Inject.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/LoadStorageDataCommand.h"
#include "game/profile/SaveStorageDataCommand.h"
#include "game/profile/Storage.h"
#include "game/profile/StorageObject.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <typeindex>

namespace profile_test {

// Hands out whatever a test registered, by type.
class MapResolver : public engine::IResolver {
public:
    template <class T>
    void Bind(T& instance) {
        _bindings[typeid(T)] = &instance;
    }
    void* TryResolve(std::type_index type) override {
        auto it = _bindings.find(type);
        return it == _bindings.end() ? nullptr : it->second;
    }

private:
    std::map<std::type_index, void*> _bindings;
};

// Holds the database's write lock from a second connection: every write of the game fails (busy) until
// Release, which is how a locked or unwritable file looks to the game.
class WriteBlocker {
public:
    explicit WriteBlocker(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &_db);
        sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteBlocker() { Release(); }
    void Release() {
        if (_db) {
            sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(_db);
            _db = nullptr;
        }
    }

private:
    sqlite3* _db = nullptr;
};

// A storage object of any record, constructed the way the container would.
template <class T>
class Storable : public furrow::StorageObject<T> {};

// One profile database, reopenable to play a restart.
class ProfileWorld {
public:
    ProfileWorld() { Open(); }

    void Open() {
        _storage.reset();
        _store.reset();
        _store = std::make_unique<engine::KeyValueStore>(File(), 10);
        _storage = std::make_unique<furrow::Storage>(*_store);
        _resolver = MapResolver();
        _resolver.Bind(*_storage);
        _load = std::make_unique<furrow::LoadStorageDataCommand::Factory>(_resolver);
        _save = std::make_unique<furrow::SaveStorageDataCommand::Factory>(_resolver);
        _resolver.Bind(*_load);
        _resolver.Bind(*_save);
    }

    template <class T>
    void Inject(T& object) {
        engine::InjectConstruct(object, _resolver);
    }

    std::filesystem::path File() const { return _dir.Path() / "profile.sqlite3"; }
    engine::KeyValueStore& Store() { return *_store; }
    furrow::Storage& GetStorage() { return *_storage; }
    MapResolver& Resolver() { return _resolver; }

private:
    testing_support::TempDir _dir;
    std::unique_ptr<engine::KeyValueStore> _store;
    std::unique_ptr<furrow::Storage> _storage;
    MapResolver _resolver;
    std::unique_ptr<furrow::LoadStorageDataCommand::Factory> _load;
    std::unique_ptr<furrow::SaveStorageDataCommand::Factory> _save;
};

} // namespace profile_test
