// Turns records into JSON documents in the key-value store and back.
// A document is read as far as it makes sense: unknown members are ignored, a member given twice keeps its
// first value, values out of range are brought back into it (each with a warning). A document that cannot be
// read at all is kept aside under "<key>.corrupt" (then "-2", "-3"...) and the record starts again from its
// defaults;
// a write that fails is kept in memory and tried again at the next save of any document.
#pragma once

#include "engine/store/KeyValueStore.h"
#include "game/profile/IStoragable.h"
#include "game/services/IOverlayMessage.h"

#include <filesystem>
#include <functional>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace furrow {

// What opening the profile found: where a damaged database was moved aside, if one was.
struct ProfileOpening {
    std::filesystem::path setAside;
};

class Storage {
public:
    static constexpr std::string_view CorruptSuffix = ".corrupt";
    static constexpr std::string_view DamagedText =
        "Your saved game was damaged. It was put aside and a new game begins.";
    static constexpr std::string_view CannotSaveText =
        "Progress cannot be saved: the disk is full or read-only.";

    Storage() = default;
    explicit Storage(engine::KeyValueStore& store) : _store(&store) {}
    // The player is told through `overlay` (when there is one) of a damaged profile set aside at opening
    // and, once each time saving starts failing, that progress cannot be saved.
    void Construct(engine::KeyValueStore& store, IOverlayMessage* overlay = nullptr,
                   ProfileOpening* opening = nullptr);

    // Writes the storable's record under its key, replacing the previous document. Inside a group the
    // write waits for the group's end.
    void Save(IStoragable& storagable);

    // Saves made while a group lives reach the store together, in one transaction, when the outermost
    // group ends: a crash keeps all of them or none (money paid into a plot leaves the wallet and reaches
    // the plot in the same write). A group the store refuses keeps its documents for the next save.
    class Group {
    public:
        explicit Group(Storage* storage) : _storage(storage) {
            if (_storage)
                ++_storage->_groupDepth;
        }
        ~Group() {
            if (_storage && --_storage->_groupDepth == 0)
                _storage->WriteGroup();
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Storage* _storage;
    };
    // Replaces the storable's record by the stored document read as the same record class. A document that
    // is not JSON or that the record rejects is moved aside, logged, and replaced by the defaults.
    void Load(IStoragable& storagable);
    bool HasKey(std::string_view key);
    // Deletes every key of the store (documents and preferences) and forgets the writes still to be
    // retried, so nothing written before comes back. False when the store refused.
    bool Wipe();

    // Documents whose latest text is not yet in the store (a write failed); empty in good health.
    std::size_t PendingWrites() const { return _pendingWrites.size(); }
    engine::KeyValueStore& Store() { return *_store; }

private:
    void RequireStore() const;
    void WriteGroup();
    bool Write(std::string_view key, const std::string& text);
    void KeepForLater(std::string_view key, const std::string& text);
    void RetryPending(std::string_view except);
    void Recover(IStoragable& storagable, const std::string& reason);
    std::string FreeCorruptKey(const std::string& key);

    engine::KeyValueStore* _store = nullptr;
    IOverlayMessage* _overlay = nullptr;
    bool _failing = false; // the last write failed; the player has been told
    std::map<std::string, std::string, std::less<>> _pendingWrites;
    // Keys whose damaged document could not be copied aside yet; nothing overwrites them until it is.
    std::set<std::string, std::less<>> _pendingBackups;
    int _groupDepth = 0;
    std::map<std::string, std::string> _grouped; // the open group's documents, by key
    std::string _textBuffer;                     // the last document written; its capacity is reused
};

} // namespace furrow
