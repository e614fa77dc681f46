/*
 * Exercises the key-value store on real SQLite files in temporary directories, covering typed
 * values, the outbox, transactions, and refusals by a full file, a competing writer or a file of
 * another shape. The fixture supplies only a path and each test opens the store itself, so a test
 * can close it in an inner scope and reopen it to see what lasted. A second raw connection, or a
 * plain read of the bytes, shows what really reached the file. Separate tests cover how the data
 * directory is chosen and created.
 */
#include "engine/store/KeyValueStore.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

using engine::KeyValueStore;
using engine::StoredType;
using engine::StoreError;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are in
    // the file when the function returns. Existing content is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A second, independent connection to look at the file as any SQLite client would.
class RawDatabase {
public:
    // SQLite creates a database that does not exist yet, which the foreign-file cases use to build
    // theirs.
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_db); }
    ~RawDatabase() { sqlite3_close(_db); }
    // Returns the first column of the first row as text. An SQL error, no row and a NULL all give
    // an empty string, so comparing with "" tests for absence.
    std::string Scalar(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The column text belongs to the statement, so it has to be copied into result before this
        // call. Finalizing a null statement after a failed prepare does nothing.
        sqlite3_finalize(statement);
        return result;
    }
    int Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* _db = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Only builds the path; no file exists until a test opens or writes one.
    std::filesystem::path File() const { return _dir.Path() / "profile.sqlite3"; }
    TempDir _dir;
};

TEST_F(KeyValueStoreTest, CreatesTheSchemaInWalModeOnFirstOpen) {
    { KeyValueStore store(File()); }
    RawDatabase raw(File());
    // WAL mode is recorded in the database file, which is why another connection can see it after
    // the store has closed.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE statement, so a change of spacing or column order fails
    // this too.
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_schema WHERE name = 'kv'"),
              "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    EXPECT_NE(raw.Scalar("SELECT sql FROM sqlite_schema WHERE name = 'outbox'"), "");
}

TEST_F(KeyValueStoreTest, TextAndIntegersSurviveReopeningWithTheirTypes) {
    {
        KeyValueStore store(File());
        EXPECT_TRUE(store.SetText("Project.Meta.UserStorageData", "{\n  \"MoneyCount\": 5000\n}"));
        EXPECT_TRUE(store.SetInteger("IsHapticEnabled", 0));
        // This is -(2^53 + 1), which a double would round to -9007199254740992. Getting it back
        // exactly shows that integers keep all 64 bits.
        EXPECT_TRUE(store.SetInteger("Big", -9007199254740993LL));
        EXPECT_TRUE(store.SetText("SelectedSkin_Default", "Default"));
        EXPECT_TRUE(store.SetText("SelectedSkin_Default", "Default2")); // replaces
    }
    KeyValueStore store(File());
    EXPECT_EQ(store.GetText("Project.Meta.UserStorageData"), "{\n  \"MoneyCount\": 5000\n}");
    EXPECT_EQ(store.GetInteger("IsHapticEnabled"), 0);
    EXPECT_EQ(store.GetInteger("Big"), -9007199254740993LL);
    EXPECT_EQ(store.GetText("SelectedSkin_Default"), "Default2");
    EXPECT_EQ(store.TypeOf("IsHapticEnabled"), StoredType::Integer);
    EXPECT_EQ(store.TypeOf("SelectedSkin_Default"), StoredType::Text);
    EXPECT_EQ(store.TypeOf("Nothing"), StoredType::Missing);
    // The keys come back sorted and not in the order they were written, and the replaced key
    // appears once.
    EXPECT_EQ((std::vector<std::string>{"Big", "IsHapticEnabled", "Project.Meta.UserStorageData",
                                        "SelectedSkin_Default"}),
              store.Keys());
}

TEST_F(KeyValueStoreTest, AValueOfAnotherTypeReadsAsMissing) {
    KeyValueStore store(File());
    store.SetText("a", "1");
    store.SetInteger("b", 1);
    // The text "1" is not converted to the number 1. HasKey ignores the type, so a key can exist
    // and still read as missing through the getter of the other type.
    EXPECT_EQ(store.GetInteger("a"), std::nullopt);
    EXPECT_EQ(store.GetText("b"), std::nullopt);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetText("c"), std::nullopt);
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNeverSql) {
    KeyValueStore store(File());
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL. The
    // surviving "keep" entry shows that it did not.
    const std::string hostile = "x'); DELETE FROM kv; DROP TABLE kv; --";
    const char raw[] = "nul\0inside\xff\xfe not utf-8";
    // The length is given explicitly because the text contains a zero byte, and subtracting 1
    // leaves out just the terminator.
    std::string bytes(raw, sizeof raw - 1);
    EXPECT_TRUE(store.SetText("keep", "me"));
    EXPECT_TRUE(store.SetText(hostile, bytes));
    EXPECT_EQ(store.GetText(hostile), bytes);
    EXPECT_EQ(store.GetText("keep"), "me");
    EXPECT_TRUE(store.Remove(hostile));
    EXPECT_FALSE(store.HasKey(hostile));
    EXPECT_TRUE(store.HasKey("keep"));
}

TEST_F(KeyValueStoreTest, HoldsATenMegabyteValue) {
    KeyValueStore store(File());
    std::string big(10 * 1024 * 1024, 'x');
    // The zero byte would cut the value to 12345 bytes if it were handled as a C string anywhere
    // on the way.
    big[12345] = '\0';
    ASSERT_TRUE(store.SetText("big", big));
    EXPECT_EQ(store.GetText("big"), big);
}

TEST_F(KeyValueStoreTest, CopyKeepsTypeAndBytesAndReplacesTheTarget) {
    KeyValueStore store(File());
    // The byte c3 opens a two-byte UTF-8 sequence and 28 cannot continue it, so the document is
    // damaged text that the copy must carry over unrepaired.
    const char raw[] = "{\"a\":\xc3\x28}";
    std::string bytes(raw, sizeof raw - 1);
    store.SetText("doc", bytes);
    store.SetInteger("number", 42);
    store.SetText("doc.corrupt", "older copy");
    EXPECT_TRUE(store.Copy("doc", "doc.corrupt"));
    EXPECT_TRUE(store.Copy("number", "number.corrupt"));
    EXPECT_EQ(store.GetText("doc.corrupt"), bytes);
    EXPECT_EQ(store.GetInteger("number.corrupt"), 42);
    // Copying a key that does not exist counts as success and creates no target.
    EXPECT_TRUE(store.Copy("absent", "absent.corrupt"));
    EXPECT_FALSE(store.HasKey("absent.corrupt"));
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheKeysButKeepsTheOutbox) {
    KeyValueStore store(File());
    store.SetText("a", "1");
    store.SetInteger("b", 2);
    store.AppendOutbox("analytics", "TrackEnd", "{}");
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    // The outbox is separate from the keys, so pending entries outlive a wipe of the stored
    // values.
    EXPECT_EQ(store.ReadOutbox().size(), 1u);
    EXPECT_TRUE(store.SetText("a", "again"));
    EXPECT_EQ(store.GetText("a"), "again");
}

TEST_F(KeyValueStoreTest, OutboxKeepsEntriesInOrderUntilTrimmed) {
    // Taken from the wall clock in milliseconds, to give a lower bound for the entries' timeMs.
    auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    {
        KeyValueStore store(File());
        store.AppendOutbox("analytics", "TrackCheckpointEvent", "{\"checkpointId\":\"1\"}");
        store.AppendOutbox("ad", "ShowRewarded", "{\"placement\":\"ad_rewarded_shop_item\"}");
        store.AppendOutbox("analytics", "TrackEnd", "{}");
    }
    // Reading through a new store proves that the entries were in the file and not just in memory.
    KeyValueStore store(File());
    std::vector<engine::OutboxEntry> entries = store.ReadOutbox();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, "analytics");
    EXPECT_EQ(entries[0].name, "TrackCheckpointEvent");
    EXPECT_EQ(entries[0].payload, "{\"checkpointId\":\"1\"}");
    EXPECT_EQ(entries[1].name, "ShowRewarded");
    EXPECT_EQ(entries[2].name, "TrackEnd");
    EXPECT_LT(entries[0].id, entries[1].id);
    EXPECT_GE(entries[0].timeMs, before);
    EXPECT_LE(entries[0].timeMs, entries[2].timeMs);
    // Trimming includes the given id: the first two entries go and the third stays.
    EXPECT_TRUE(store.TrimOutbox(entries[1].id));
    entries = store.ReadOutbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "TrackEnd");
}

TEST_F(KeyValueStoreTest, AFullDiskFailsTheWriteKeepsTheOldValueAndRecovers) {
    KeyValueStore store(File());
    ASSERT_TRUE(store.SetText("doc", "old"));
    RawDatabase raw(File());
    // Limiting the file to its present page count means it cannot grow, which acts as a full disk
    // without filling one.
    std::int64_t pages = std::stoll(raw.Scalar("PRAGMA page_count"));
    ASSERT_EQ(store.LimitPages(pages), pages);
    LogCapture log;
    // The 65,536 bytes need pages that the file may not add. The write must report false, log the
    // key and the file, and leave the old value readable.
    EXPECT_FALSE(store.SetText("doc", std::string(64 * 1024, 'n')));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'doc'"), 1);
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_EQ(store.GetText("doc"), "old");
    // Raises the limit far above what the test needs, to show that the same store object recovers
    // without being reopened.
    store.LimitPages(1 << 30);
    EXPECT_TRUE(store.SetText("doc", std::string(64 * 1024, 'n')));
    EXPECT_EQ(store.GetText("doc")->size(), 64u * 1024u);
}

TEST_F(KeyValueStoreTest, AWriteBlockedByAnotherWriterFailsAfterTheBusyTimeout) {
    // A short timeout keeps the test quick, since the blocked write waits it out before failing.
    KeyValueStore store(File(), 20);
    RawDatabase other(File());
    // IMMEDIATE takes the write lock at once, without any write, and holds it until the COMMIT
    // below.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store.SetInteger("IsSoundEnabled", 0));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "'IsSoundEnabled'"), 1);
    }
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store.SetInteger("IsSoundEnabled", 0));
}

// One way of making a file the store must refuse. The name becomes part of the test name, so it
// may hold only letters, digits and underscores; make is a plain function pointer, so its lambdas
// cannot capture.
struct ForeignFile {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

class KeyValueStoreForeignFile : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(KeyValueStoreForeignFile, IsReportedByNameAndLeftUntouched) {
    GetParam().make(File());
    std::string before = ReadBytes(File());
    try {
        KeyValueStore store(File());
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL() << "opened a foreign file";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find(File().string()), std::string::npos) << error.what();
    }
    // The store must judge the file before writing to it. Even a switch to WAL mode would alter
    // the header and show up here.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreForeignFile,
    ::testing::Values(
        ForeignFile{"TextFile", [](const auto& f) { WriteBytes(f, "MoneyCount=5000\nnot a database\n"); }},
        ForeignFile{"BinaryJunk",
                    [](const auto& f) {
                        std::string junk(8192, '\0');
                        // The multiplier is odd, so the low byte runs through all 256 values
                        // before repeating: 0, 239, 222 and so on. The result does not begin with
                        // SQLite's header text.
                        for (std::size_t i = 0; i < junk.size(); ++i)
                            junk[i] = static_cast<char>((i * 7919) & 0xff);
                        WriteBytes(f, junk);
                    }},
        ForeignFile{"KvOfAnotherShape",
                    [](const auto& f) {
                        // A valid database with the right table and column names but an integer
                        // key. The connection closes when the lambda returns, before the test
                        // reads the bytes to compare.
                        RawDatabase raw(f);
                        raw.Exec("CREATE TABLE kv(key INTEGER PRIMARY KEY, value TEXT)");
                        raw.Exec("INSERT INTO kv VALUES(1, 'x')");
                    }},
        ForeignFile{"KvWithAnExtraColumn",
                    [](const auto& f) {
                        // The expected table plus one column, so looking only for the needed
                        // columns would not be enough to refuse it.
                        RawDatabase raw(f);
                        raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, extra)");
                    }},
        ForeignFile{"OutboxOfAnotherShape",
                    [](const auto& f) {
                        // There is no kv table here, so a store that created its own before
                        // checking outbox would change the file and fail the comparison.
                        RawDatabase raw(f);
                        raw.Exec("CREATE TABLE outbox(id INTEGER PRIMARY KEY, what TEXT)");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, AnUnopenableLocationIsAnErrorNamingIt) {
    std::filesystem::path file = _dir.Path() / "missing" / "dir" / "profile.sqlite3";
    EXPECT_THROW(
        {
            try {
                // SQLite creates a missing file but not the directories above it, so the open
                // fails.
                KeyValueStore store(file);
            } catch (const StoreError& error) {
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
                // Thrown on so that EXPECT_THROW sees it; the catch is there only to check the
                // message.
                throw;
            }
        },
        StoreError);
}

// One row of inputs and the path they must give. xdg and home may be null, which stands for a
// variable that is not set.
struct DataDirCase {
    const char* name;
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
};

class ResolveDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(ResolveDataDirTest, FollowsTheXdgRules) {
    const DataDirCase& c = GetParam();
    EXPECT_EQ(engine::ResolveDataDir(c.overrideDir, c.xdg, c.home), std::filesystem::path(c.expected));
}

// An override is used exactly as given, while the other locations get a furrow directory appended.
// A relative XDG path is skipped in favour of home, and with neither known the result is an empty
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDataDirTest,
    ::testing::Values(
        DataDirCase{"OverrideWins", "/tmp/d", "/x", "/home/p", "/tmp/d"},
        DataDirCase{"XdgDataHome", "", "/x/data", "/home/p", "/x/data/furrow"},
        DataDirCase{"RelativeXdgIsIgnored", "", "rel/data", "/home/p", "/home/p/.local/share/furrow"},
        DataDirCase{"EmptyXdgFallsBackToHome", "", "", "/home/p", "/home/p/.local/share/furrow"},
        DataDirCase{"NoXdg", "", nullptr, "/home/p", "/home/p/.local/share/furrow"},
        DataDirCase{"NothingKnown", "", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareDataDir, CreatesTheOverriddenDirectory) {
    TempDir dir;
    // Two levels are missing, so the parent has to be created as well.
    std::filesystem::path wanted = dir.Path() / "a" / "b";
    EXPECT_EQ(engine::PrepareDataDir(wanted.string()), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    WriteBytes(dir.Path() / "file", "x");
    // A regular file already has that name, so no directory can be made there and the call throws.
    EXPECT_THROW(engine::PrepareDataDir((dir.Path() / "file").string()), StoreError);
}

} // namespace

TEST_F(KeyValueStoreTest, ATransactionsWritesReachTheFileTogetherOrNotAtAll) {
    KeyValueStore store(File());
    ASSERT_TRUE(store.SetText("wallet", "5000"));
    ASSERT_TRUE(store.BeginTransaction());
    EXPECT_TRUE(store.InTransaction());
    ASSERT_TRUE(store.SetText("wallet", "4900"));
    ASSERT_TRUE(store.SetText("plot", "100"));
    // Opened while the transaction is still open. In WAL mode a reader is not blocked by the
    // writer and sees the last committed state.
    RawDatabase raw(File());
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'wallet'"), "5000") << "seen before the commit";
    EXPECT_TRUE(store.CommitTransaction());
    EXPECT_FALSE(store.InTransaction());
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'wallet'"), "4900");
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'plot'"), "100");

    // A group the disk refuses keeps none of its writes, not even the ones that fitted.
    const std::int64_t pages = std::stoll(raw.Scalar("PRAGMA page_count"));
    store.LimitPages(pages);
    LogCapture log;
    ASSERT_TRUE(store.BeginTransaction());
    store.SetText("wallet", "4800");
    store.SetText("plot", std::string(64 * 1024, 'p'));
    // The results of the two writes are left unchecked because the commit decides for the group.
    // When it returns false the transaction is closed as well, and both keys hold their earlier
    // values.
    EXPECT_FALSE(store.CommitTransaction());
    EXPECT_GE(log.Count(engine::LogLevel::Error, File().string()), 1);
    EXPECT_FALSE(store.InTransaction());
    EXPECT_EQ(store.GetText("wallet"), "4900");
    EXPECT_EQ(store.GetText("plot"), "100");
    store.LimitPages(1 << 30);
    EXPECT_TRUE(store.SetText("wallet", "4800")) << "the store takes writes again";
    // Committing with no transaction open is a caller's mistake and throws, whereas a refusal by
    // the disk is reported as false.
    EXPECT_THROW(store.CommitTransaction(), std::logic_error) << "none is open";
}
