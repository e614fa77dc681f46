// Shared by the profile tests: a store in a temporary folder and the storage wiring around it.
#pragma once

#include "engine/di/Container.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/LoadStorageDataCommand.h"
#include "game/profile/SaveStorageDataCommand.h"
#include "game/profile/Storage.h"
#include "game/profile/StorageObject.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <memory>

namespace profile_test {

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

// One profile database with the storage wiring of the container around it, reopenable to play a restart.
class ProfileWorld {
public:
    ProfileWorld() { Open(); }

    void Open() {
        _container.reset();
        _store.reset();
        _store = std::make_unique<engine::KeyValueStore>(File(), 10);
        _container = std::make_unique<engine::Container>();
        _container->BindInstance(*_store);
        _container->Bind<furrow::Storage>();
        _container->BindFactory<furrow::SaveStorageDataCommand, furrow::IStoragable&>();
        _container->BindFactory<furrow::LoadStorageDataCommand, furrow::IStoragable&>();
    }

    template <class T>
    void Inject(T& object) {
        _container->Inject(object);
    }

    std::filesystem::path File() const { return _dir.Path() / "profile.sqlite3"; }
    engine::KeyValueStore& Store() { return *_store; }
    furrow::Storage& GetStorage() { return _container->Resolve<furrow::Storage>(); }
    engine::Container& Container() { return *_container; }

private:
    testing_support::TempDir _dir;
    std::unique_ptr<engine::KeyValueStore> _store;
    std::unique_ptr<engine::Container> _container;
};

} // namespace profile_test
