#include "game/profile/Storage.h"

#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace furrow {
namespace {

// A reason can quote the document; a 10 MB document must not become a 10 MB log line.
std::string Shorten(const std::string& text) {
    constexpr std::size_t kMax = 300;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

} // namespace

void Storage::Construct(engine::KeyValueStore& store, IOverlayMessage* overlay, ProfileOpening* opening) {
    _store = &store;
    _overlay = overlay;
    if (opening && !opening->setAside.empty() && _overlay)
        _overlay->Show(std::string(DamagedText));
}

void Storage::RequireStore() const {
    if (!_store)
        throw std::logic_error("the Storage was used before the container injected its store");
}

bool Storage::HasKey(std::string_view key) {
    return _store->HasKey(key);
}

void Storage::Save(IStoragable& storagable) {
    RequireStore();
    const std::string_view key = storagable.Key();
    const StorageData* data = storagable.GetStorageData();
    if (!data) {
        engine::LogError("profile: '" + std::string(key) + "' holds no record; nothing was saved");
        return;
    }
    // The text is written into a kept buffer (saving often must not allocate), lent out for the call so a
    // save started from inside this one gets a buffer of its own.
    std::string text = std::move(_textBuffer);
    struct GiveBack {
        std::string& text;
        std::string& buffer;
        ~GiveBack() { buffer = std::move(text); }
    } giveBack{text, _textBuffer};
    try {
        data->WriteText(text);
    } catch (const engine::JsonError& error) {
        engine::LogError("profile: '" + std::string(key) +
                         "' could not be written as JSON: " + Shorten(error.what()));
        return;
    }
    if (_groupDepth > 0) {
        _grouped[std::string(key)] = text;
        return;
    }
    RetryPending(key);
    Write(key, text);
}

void Storage::WriteGroup() {
    std::map<std::string, std::string> grouped = std::exchange(_grouped, {});
    if (grouped.empty())
        return;
    // Older pending documents go in the same transaction, before the group's own newer texts.
    for (const auto& [key, text] : _pendingWrites)
        grouped.try_emplace(key, text);
    if (!_store->BeginTransaction()) {
        for (const auto& [key, text] : grouped)
            KeepForLater(key, text);
        return;
    }
    for (const auto& [key, text] : grouped)
        Write(key, text);
    if (_store->CommitTransaction())
        return;
    // Nothing of the group reached the file: every document waits for the next save.
    for (const auto& [key, text] : grouped)
        KeepForLater(key, text);
}

bool Storage::Write(std::string_view key, const std::string& text) {
    if (auto backup = _pendingBackups.find(key); backup != _pendingBackups.end()) {
        if (!_store->Copy(key, FreeCorruptKey(std::string(key)))) {
            _pendingWrites.insert_or_assign(std::string(key), text);
            return false;
        }
        _pendingBackups.erase(backup);
    }
    if (_store->SetText(key, text)) {
        if (auto pending = _pendingWrites.find(key); pending != _pendingWrites.end())
            _pendingWrites.erase(pending);
        if (_pendingWrites.empty())
            _failing = false;
        return true;
    }
    KeepForLater(key, text);
    return false;
}

void Storage::KeepForLater(std::string_view key, const std::string& text) {
    if (!std::exchange(_failing, true)) {
        engine::LogError("profile: progress cannot be saved (the store refuses writes); every change is kept "
                         "in memory and written again at the next save");
        if (_overlay)
            _overlay->Show(std::string(CannotSaveText));
    }
    if (!_pendingWrites.count(key))
        engine::LogWarning("profile: '" + std::string(key) +
                           "' is kept in memory and written again at the next change of any document");
    _pendingWrites.insert_or_assign(std::string(key), text);
}

void Storage::RetryPending(std::string_view except) {
    if (_pendingWrites.empty())
        return;
    const auto pending = _pendingWrites;
    for (const auto& [key, text] : pending)
        if (key != except)
            Write(key, text);
}

void Storage::Load(IStoragable& storagable) {
    RequireStore();
    std::string key(storagable.Key());
    std::optional<std::string> text = _store->GetText(key);
    if (!text) {
        Recover(storagable, _store->HasKey(key) ? "the stored value is not text" : "nothing is stored");
        return;
    }
    const StorageData* current = storagable.GetStorageData();
    if (!current) {
        engine::LogError("profile: '" + key + "' holds no record to read into");
        return;
    }
    std::unique_ptr<StorageData> loaded;
    std::vector<std::string> duplicates;
    engine::JsonLeniency lenient;
    try {
        loaded = current->NewFromJson(engine::ParseJsonKeepingFirst(*text, duplicates), &lenient);
    } catch (const engine::JsonError& error) {
        Recover(storagable, error.what());
        return;
    } catch (const engine::Json::exception& error) {
        Recover(storagable, error.what());
        return;
    }
    // What an older or newer version (or a hand edit) leaves behind is read as far as it makes sense,
    // never reset whole: a save written by a newer game keeps every member this one knows.
    for (const std::string& member : duplicates)
        engine::LogWarning("profile: '" + key + "' gives \"" + Shorten(member) +
                           "\" twice; the first is kept");
    for (const std::string& member : lenient.ignored)
        engine::LogWarning("profile: '" + key + "': " + Shorten(member) +
                           " is not known to this version of the game; ignored");
    for (const std::string& change : loaded->Clamp())
        engine::LogWarning("profile: '" + key + "': " + change + " (out of range)");
    storagable.SetStorageData(std::move(loaded));
}

// "<key>.corrupt", then "<key>.corrupt-2", "-3"...: a second damaged document never replaces the first.
std::string Storage::FreeCorruptKey(const std::string& key) {
    const std::string first = key + std::string(CorruptSuffix);
    std::string candidate = first;
    for (int n = 2; _store->HasKey(candidate); ++n)
        candidate = first + "-" + std::to_string(n);
    return candidate;
}

bool Storage::Wipe() {
    RequireStore();
    if (!_store->DeleteAll())
        return false;
    _pendingWrites.clear();
    _pendingBackups.clear();
    return true;
}

void Storage::Recover(IStoragable& storagable, const std::string& reason) {
    std::string key(storagable.Key());
    engine::LogWarning("profile: the document '" + key + "' was rejected (" + Shorten(reason) +
                       "); it is kept as '" + FreeCorruptKey(key) +
                       "' and the record starts again from its defaults");
    if (const StorageData* current = storagable.GetStorageData())
        storagable.SetStorageData(current->NewDefault());
    // The damaged text is copied aside before the defaults may replace it (see Write).
    _pendingBackups.insert(key);
    Save(storagable);
}

} // namespace furrow
