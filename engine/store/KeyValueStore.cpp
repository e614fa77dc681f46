/*
 * Keeps key-value pairs and an outbox queue in one SQLite file. Opening checks the schema, creates
 * missing tables and prepares the statements; key and outbox calls then borrow one through
 * StatementScope, bind it and step it. Opening throws StoreError on failure, while those calls log
 * it and return false, nothing or the rows read so far. Their writes all end in RunWrite, which
 * also starts the browser copy. OpenChecked wraps opening and replaces a damaged file with a fresh
 * one; the last two functions choose and create the data directory.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/store/FileSync.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <iterator>

namespace engine {
namespace {

// Indexed by Statement, so the order must match the enumerators; the static_assert in the
// constructor notices only a wrong count.
constexpr const char* kStatementSql[] = {
    "SELECT value FROM kv WHERE key = ?1",
    "SELECT typeof(value) FROM kv WHERE key = ?1",
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    ("INSERT INTO kv(key, value) SELECT ?2, value FROM kv WHERE key = ?1 "
     "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
    "SELECT key FROM kv ORDER BY key",
    "INSERT INTO outbox(time, kind, name, payload) VALUES(?1, ?2, ?3, ?4)",
    "SELECT id, time, kind, name, payload FROM outbox ORDER BY id",
    "DELETE FROM outbox WHERE id <= ?1",
};

// Resets a statement when it leaves scope, so no statement keeps a read transaction open.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : _statement(statement) {}
    // Clearing the bindings matters too: BindText leaves pointers to the caller's strings, which a
    // reset alone would keep in the cached statement.
    ~StatementScope() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* _statement;
};

// An empty view may have a null data(), and SQLite binds a null pointer as NULL. That would break
// the NOT NULL columns and match no key, hence the "" literal.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Bound by pointer: the statement is reset before the caller's string goes away.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// The blob is fetched before its size, the order SQLite advises. Using the size keeps embedded
// zero bytes; a zero-length blob comes back as null and becomes an empty string.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// The destructor does not run when a constructor throws, so the catch block releases everything
// itself. A failed open usually still yields a handle, which Fail needs for its message and which
// must be closed.
KeyValueStore::KeyValueStore(const std::filesystem::path& file, int busyTimeoutMs) : _file(file) {
    static_assert(std::size(kStatementSql) == StatementCount, "one SQL text per statement");
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK)
            Fail("cannot open");
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, busyTimeoutMs);
        // Everything up to CheckSchema only reads, so a foreign file is never touched.
        CheckSchema();
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        // value has no declared type, so SQLite keeps what was bound: the text "42" stays text and
        // the integer 42 stays an integer. TypeOf and the typed getters depend on this. A change
        // to these columns must be mirrored in CheckSchema.
        Execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        Execute(
            "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
            "kind TEXT NOT NULL, name TEXT NOT NULL, payload TEXT NOT NULL)");
        // Preparing has to follow the CREATE statements, since SQLite rejects SQL that names a
        // missing table.
        for (int i = 0; i < StatementCount; ++i)
            if (sqlite3_prepare_v3(_db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i],
                                   nullptr) != SQLITE_OK)
                Fail("cannot prepare a statement");
    } catch (...) {
        for (sqlite3_stmt*& statement : _statements)
            sqlite3_finalize(statement);
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw;
    }
}

KeyValueStore::~KeyValueStore() {
    for (sqlite3_stmt* statement : _statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
}

void KeyValueStore::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(_db, milliseconds);
}

// Never returns. Extended result codes keep the primary code in the low byte, so the mask catches
// every variant: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT. _db is null
// only when SQLite could not allocate the handle.
void KeyValueStore::Fail(const std::string& what) {
    std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    int code = _db ? sqlite3_errcode(_db) : SQLITE_NOMEM;
    if ((code & 0xff) == SQLITE_NOTADB)
        throw StoreError(_file.string() + ": not a SQLite database; it is left untouched (" + reason + ")",
                         true);
    throw StoreError(_file.string() + ": " + what + " (" + reason + ")", (code & 0xff) == SQLITE_CORRUPT);
}

void KeyValueStore::Execute(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(std::string("cannot run ") + sql);
}

void KeyValueStore::CheckSchema() {
    // A read of the schema is the first page access: a foreign file fails here with NOTADB.
    Execute("SELECT count(*) FROM sqlite_schema");
    CheckTable("kv", {"key|TEXT|1|1", "value||1|0"});
    CheckTable("outbox",
               {"id|INTEGER|0|1", "time|INTEGER|1|0", "kind|TEXT|1|0", "name|TEXT|1|0", "payload|TEXT|1|0"});
}

// Turns each table_info row into "name|TYPE|notnull|pk" and compares the list in column order; the
// key column gives "key|TEXT|1|1". Column 4, the default value, is skipped. A missing table yields
// no rows and passes, because the constructor creates it afterwards.
void KeyValueStore::CheckTable(const char* table, const std::vector<std::string>& expected) {
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("PRAGMA table_info(") + table + ")";
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        Fail("cannot read the schema");
    std::vector<std::string> found;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        found.push_back(text(1) + "|" + Upper(text(2)) + "|" + text(3) + "|" + text(5));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        Fail("cannot read the schema");
    if (!found.empty() && found != expected)
        throw StoreError(_file.string() + ": table '" + table +
                         "' has another shape than this game's; the file is left untouched");
}

sqlite3_stmt* KeyValueStore::Prepared(Statement statement) {
    return _statements[statement];
}

// The key only serves the log line. Success means the statement ran, not that a row changed:
// deleting an absent key returns true.
bool KeyValueStore::RunWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        SyncStoredFiles();
        return true;
    }
    LogError("store: " + std::string(what) + " '" + std::string(key) + "' failed in " + _file.string() +
             ": " + sqlite3_errmsg(_db));
    return false;
}

// IMMEDIATE takes the write lock at once, so another writer makes this call wait or fail instead
// of a later write halfway through. Nesting is a caller error and throws.
bool KeyValueStore::BeginTransaction() {
    if (_inTransaction)
        throw std::logic_error("store: a transaction is already open on " + _file.string());
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogError("store: beginning a transaction failed in " + _file.string() + ": " + sqlite3_errmsg(_db));
        return false;
    }
    _inTransaction = true;
    return true;
}

bool KeyValueStore::CommitTransaction() {
    if (!_inTransaction)
        throw std::logic_error("store: no transaction is open on " + _file.string());
    // Cleared before COMMIT runs, so a new transaction can be started whatever the outcome.
    _inTransaction = false;
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    LogError("store: committing failed in " + _file.string() + ": " + sqlite3_errmsg(_db));
    // A failed COMMIT may leave the transaction open; nothing of it is kept.
    if (!sqlite3_get_autocommit(_db))
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// A read error is logged by TypeOf and also counts as Missing, so false does not prove the key is
// absent.
bool KeyValueStore::HasKey(std::string_view key) {
    return TypeOf(key) != StoredType::Missing;
}

StoredType KeyValueStore::TypeOf(std::string_view key) {
    sqlite3_stmt* statement = Prepared(SelectType);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            LogError("store: reading '" + std::string(key) + "' failed: " + sqlite3_errmsg(_db));
        return StoredType::Missing;
    }
    std::string type = ColumnBytes(statement, 0);
    if (type == "integer")
        return StoredType::Integer;
    if (type == "real")
        return StoredType::Real;
    if (type == "text")
        return StoredType::Text;
    // SQLite knows only one other type, null, which the NOT NULL column rules out.
    return StoredType::Blob;
}

// Numbers are not converted: a key set through SetInteger gives nullopt here. A stored empty
// string gives an empty string, not nullopt.
std::optional<std::string> KeyValueStore::GetText(std::string_view key) {
    sqlite3_stmt* statement = Prepared(SelectValue);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            LogError("store: reading '" + std::string(key) + "' failed: " + sqlite3_errmsg(_db));
        return std::nullopt;
    }
    int type = sqlite3_column_type(statement, 0);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return std::nullopt;
    return ColumnBytes(statement, 0);
}

std::optional<std::int64_t> KeyValueStore::GetInteger(std::string_view key) {
    sqlite3_stmt* statement = Prepared(SelectValue);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            LogError("store: reading '" + std::string(key) + "' failed: " + sqlite3_errmsg(_db));
        return std::nullopt;
    }
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(statement, 0);
}

std::vector<std::string> KeyValueStore::Keys() {
    sqlite3_stmt* statement = Prepared(SelectKeys);
    StatementScope scope(statement);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        keys.push_back(ColumnBytes(statement, 0));
    if (rc != SQLITE_DONE)
        LogError(std::string("store: listing keys failed: ") + sqlite3_errmsg(_db));
    return keys;
}

bool KeyValueStore::SetText(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = Prepared(Upsert);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    BindText(statement, 2, value);
    return RunWrite(statement, "writing", key);
}

bool KeyValueStore::SetInteger(std::string_view key, std::int64_t value) {
    sqlite3_stmt* statement = Prepared(Upsert);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int64(statement, 2, value);
    return RunWrite(statement, "writing", key);
}

// When `from` does not exist the SELECT yields no row, so `to` keeps its old value and the call
// still returns true. An existing `to` is overwritten.
bool KeyValueStore::Copy(std::string_view from, std::string_view to) {
    sqlite3_stmt* statement = Prepared(CopyValue);
    StatementScope scope(statement);
    BindText(statement, 1, from);
    BindText(statement, 2, to);
    return RunWrite(statement, "copying", from);
}

bool KeyValueStore::Remove(std::string_view key) {
    sqlite3_stmt* statement = Prepared(DeleteKey);
    StatementScope scope(statement);
    BindText(statement, 1, key);
    return RunWrite(statement, "deleting", key);
}

// Empties kv only; outbox entries stay.
bool KeyValueStore::DeleteAll() {
    sqlite3_stmt* statement = Prepared(DeleteEveryKey);
    StatementScope scope(statement);
    return RunWrite(statement, "deleting", "*");
}

// The time is in wall-clock milliseconds and may step back when the clock is set, which is why
// ReadOutbox orders by id.
bool KeyValueStore::AppendOutbox(std::string_view kind, std::string_view name, std::string_view payload) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    sqlite3_stmt* statement = Prepared(InsertOutbox);
    StatementScope scope(statement);
    sqlite3_bind_int64(statement, 1, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    BindText(statement, 2, kind);
    BindText(statement, 3, name);
    BindText(statement, 4, payload);
    return RunWrite(statement, "appending to the outbox", name);
}

std::vector<OutboxEntry> KeyValueStore::ReadOutbox() {
    sqlite3_stmt* statement = Prepared(SelectOutbox);
    StatementScope scope(statement);
    std::vector<OutboxEntry> entries;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        entries.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                           ColumnBytes(statement, 2), ColumnBytes(statement, 3), ColumnBytes(statement, 4)});
    if (rc != SQLITE_DONE)
        LogError(std::string("store: reading the outbox failed: ") + sqlite3_errmsg(_db));
    return entries;
}

// Deletes up to and including lastId, so a caller passes the id of the last entry it has dealt
// with. With ids 5, 6 and 7, trimming to 6 leaves 7. AUTOINCREMENT never reuses an id, so entries
// appended after ReadOutbox lie above lastId and survive.
bool KeyValueStore::TrimOutbox(std::int64_t lastId) {
    sqlite3_stmt* statement = Prepared(DeleteOutbox);
    StatementScope scope(statement);
    sqlite3_bind_int64(statement, 1, lastId);
    return RunWrite(statement, "trimming", "outbox");
}

std::int64_t KeyValueStore::LimitPages(std::int64_t pages) {
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    sqlite3_stmt* statement = nullptr;
    std::int64_t result = -1;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return result;
}

// Gives "ok" or a description: the first problem found, as the argument 1 stops there, or SQLite's
// error text when the check could not run. OpenChecked compares with exactly "ok".
std::string KeyValueStore::IntegrityCheck() {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        result = sqlite3_errmsg(_db);
    else if (int rc = sqlite3_step(statement); rc == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
        result = sqlite3_errmsg(_db);
    sqlite3_finalize(statement);
    return result;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenChecked(const std::filesystem::path& file,
                                                          std::filesystem::path* setAside) {
    std::string damage;
    try {
        // Local to the try block, so a store that fails the check closes its connection before the
        // file is renamed below.
        auto store = std::make_unique<KeyValueStore>(file);
        damage = store->IntegrityCheck();
        if (damage == "ok")
            return store;
    } catch (const StoreError& error) {
        if (!error.Damaged())
            throw;
        damage = error.what();
    }
    std::filesystem::path aside;
    std::error_code exists;
    // Looks for the first free number, since a rename would replace an earlier damaged copy: with
    // .damaged-1 present, this one becomes .damaged-2.
    for (int n = 1;; ++n) {
        aside = file.string() + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(aside, exists))
            break;
    }
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        throw StoreError(file.string() + ": damaged (" + damage + ") and cannot be moved aside (" +
                         error.message() + ")");
    // The journal belongs to the damaged file: replayed into a fresh one it would damage that too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (std::filesystem::exists(file.string() + suffix, ignored))
            std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ignored);
    }
    LogWarning("store: " + file.string() + " is damaged (" + damage + "); it is kept as " + aside.string() +
               " and a fresh profile starts");
    if (setAside)
        *setAside = aside;
    auto fresh = std::make_unique<KeyValueStore>(file);
    SyncStoredFiles(); // the move aside, too, must outlive a reload
    return fresh;
}

// The override is used as given, while the other two get a subfolder: "/data" in XDG_DATA_HOME
// gives "/data/furrow". An empty path means nothing usable was set, which PrepareDataDir turns
// into a StoreError.
std::filesystem::path ResolveDataDir(std::string_view overrideDir, const char* xdgDataHome,
                                     const char* home) {
    if (!overrideDir.empty())
        return std::filesystem::path(overrideDir);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "furrow";
    if (home && home[0] != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "furrow";
    return {};
}

std::filesystem::path PrepareDataDir(std::string_view overrideDir) {
    std::filesystem::path dir =
        ResolveDataDir(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty())
        throw StoreError("no data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    std::error_code error;
    // The return value is false for a directory that already exists, so only the error code and
    // the check below decide.
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir))
        throw StoreError(dir.string() + ": cannot create the data directory (" + error.message() + ")");
    return dir;
}

} // namespace engine
