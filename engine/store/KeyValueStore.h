// engine/store: the local key-value store, one SQLite file per player profile.
// Owns the file, its schema (table `kv`, plus the append-only `outbox`), and one transaction per write.
// Does not own what the values mean: JSON documents and preferences are the game's business.
// Main thread only; any phase may read or write (a write costs ~10 µs, so saving every step is fine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store could not be opened: the message names the file and the reason.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, bool damaged = false)
        : std::runtime_error(message), _damaged(damaged) {}
    // The file is a database whose pages are damaged (or not a database at all), not merely unreachable.
    bool Damaged() const { return _damaged; }

private:
    bool _damaged;
};

// How a value is held in the file; a preference is an integer, a document is text.
enum class StoredType { Missing = 0, Integer = 1, Real = 2, Text = 3, Blob = 4 };

// One row of the outbox: something to hand to a remote service later.
struct OutboxEntry {
    std::int64_t id = 0;
    std::int64_t timeMs = 0; // wall-clock milliseconds since the Unix epoch
    std::string kind;
    std::string name;
    std::string payload; // JSON text
};

class KeyValueStore {
public:
    static constexpr std::string_view FileName = "profile.sqlite3";

    // Opens `file`, creating it and its schema when missing. A file that is not a SQLite database, or
    // holds tables of another shape, throws StoreError and is left exactly as it was.
    explicit KeyValueStore(const std::filesystem::path& file, int busyTimeoutMs = 2000);

    // Opens `file` as the constructor does, and checks every page of it. A damaged file (unreadable
    // pages, a failed integrity check, not a database) is moved aside with its journal as
    // "<file>.damaged-<n>" (the first n free, from 1) and a fresh store starts in its place; `setAside`
    // then names where the old one went. A file that cannot be opened for other reasons throws StoreError.
    static std::unique_ptr<KeyValueStore> OpenChecked(const std::filesystem::path& file,
                                                      std::filesystem::path* setAside = nullptr);
    // "ok", or what SQLite's integrity check found first.
    std::string IntegrityCheck();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::filesystem::path& File() const { return _file; }
    // How long a read or write waits for another connection's lock before it fails.
    void SetBusyTimeout(int milliseconds);

    // ---- reading (a failed read logs an error and reads as missing)
    bool HasKey(std::string_view key);
    StoredType TypeOf(std::string_view key);
    // Text (or blob) values byte for byte; nullopt when missing or of another type.
    std::optional<std::string> GetText(std::string_view key);
    // Integer values; nullopt when missing or of another type.
    std::optional<std::int64_t> GetInteger(std::string_view key);
    std::vector<std::string> Keys();

    // ---- writing: each call is one transaction; false (and an error log naming the key) on failure
    bool SetText(std::string_view key, std::string_view value);
    bool SetInteger(std::string_view key, std::int64_t value);
    // Copies the stored value of `from` to `to` exactly as stored (type and bytes), replacing `to`.
    bool Copy(std::string_view from, std::string_view to);
    bool Remove(std::string_view key);
    // Deletes every key (the outbox is kept: it holds what the player did, not what they own).
    bool DeleteAll();

    // ---- grouping writes: between Begin and Commit every write waits in one transaction, so a crash
    // keeps all of them or none. Not nested; a write's true inside a group only means it was accepted.
    bool BeginTransaction();
    // Writes the group; on failure rolls it back (none of its writes stays) and returns false.
    bool CommitTransaction();
    bool InTransaction() const { return _inTransaction; }

    // ---- outbox
    bool AppendOutbox(std::string_view kind, std::string_view name, std::string_view payload);
    std::vector<OutboxEntry> ReadOutbox();
    // Drops the entries up to and including `lastId` (after an upload).
    bool TrimOutbox(std::int64_t lastId);

    // Caps the file at `pages` database pages; later writes past it fail as on a full disk.
    // Returns the cap in force. Devices use it as a quota; tests use it to fill the disk.
    std::int64_t LimitPages(std::int64_t pages);

private:
    enum Statement {
        SelectValue,
        SelectType,
        Upsert,
        CopyValue,
        DeleteKey,
        DeleteEveryKey,
        SelectKeys,
        InsertOutbox,
        SelectOutbox,
        DeleteOutbox,
        StatementCount
    };

    void Execute(const char* sql);
    void CheckSchema();
    void CheckTable(const char* table, const std::vector<std::string>& expected);
    sqlite3_stmt* Prepared(Statement statement);
    bool RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    [[noreturn]] void Fail(const std::string& what);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _statements[StatementCount] = {};
    bool _inTransaction = false;
};

// Where saved data lives: `overrideDir` when given (the --data-dir flag), else $XDG_DATA_HOME/furrow
// when that is an absolute path, else $HOME/.local/share/furrow. Pure: reads no environment.
std::filesystem::path ResolveDataDir(std::string_view overrideDir, const char* xdgDataHome, const char* home);
// The same with the process environment, creating the directory when missing (throws StoreError).
std::filesystem::path PrepareDataDir(std::string_view overrideDir);

} // namespace engine
