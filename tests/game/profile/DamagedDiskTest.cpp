// A damaged profile database and a disk that refuses writes: the damaged file is moved aside whole and a
// fresh profile starts, a refused save is kept and tried again, and each time the player is told.
#include "engine/store/KeyValueStore.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/game/profile/ProfileTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace damaged_disk {

using namespace furrow;
namespace fs = std::filesystem;

constexpr const char* kUser = "Project.Meta.UserStorageData";

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A profile with some progress in it, then one page of its table overwritten with junk (as a torn sector
// or a bad flash block leaves it). The file still opens: only reading every page finds the damage.
void WriteDamagedProfile(const fs::path& file) {
    {
        engine::KeyValueStore store(file);
        for (int i = 0; i < 200; ++i)
            store.SetText("filler." + std::to_string(i), std::string(100, 'x'));
        store.SetText(kUser, R"({"MoneyCount": 4321})");
    }
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(4096 + 16); // into the second page, past its header
    const std::string junk(2000, '\xab');
    bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(DamagedDatabase, IsMovedAsideWholeAFreshProfileStartsAndThePlayerIsTold) {
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "profile.sqlite3";
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("damage " + std::to_string(n));
        WriteDamagedProfile(file);
        const std::string damaged = Bytes(file);
        ASSERT_NE(engine::KeyValueStore(file).IntegrityCheck(), "ok");
        testing_support::LogCapture log;
        profile_test::ProfileApp app(dir.Path());
        const fs::path aside = dir.Path() / ("profile.sqlite3.damaged-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(Bytes(aside), damaged) << "kept exactly as it was";
        EXPECT_EQ(app.Get<IUser>().Money().Value(), 5000) << "a fresh profile";
        EXPECT_EQ(app.Get<engine::KeyValueStore>().IntegrityCheck(), "ok");
        EXPECT_EQ(app.overlay.shown, std::vector<std::string>{std::string(Storage::DamagedText)});
        EXPECT_TRUE(log.Contains(aside.string())) << "the log says where it went";
        app.Stop();
        fs::remove(file);
    }
    EXPECT_TRUE(fs::exists(dir.Path() / "profile.sqlite3.damaged-1")) << "the first copy is never replaced";
}

TEST(DamagedDatabase, AFileThatIsNoDatabaseIsMovedAsideToo) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "profile.sqlite3") << "MoneyCount=99999\n";
    profile_test::ProfileApp app(dir.Path());
    EXPECT_EQ(Bytes(dir.Path() / "profile.sqlite3.damaged-1"), "MoneyCount=99999\n");
    EXPECT_EQ(app.Get<IUser>().Money().Value(), 5000);
    EXPECT_EQ(app.overlay.shown.size(), 1u);
}

TEST(RefusedWrites, TellThePlayerOnceLogAndAreWrittenWhenTheDiskTakesThemAgain) {
    testing_support::TempDir dir;
    profile_test::ProfileApp app(dir.Path());
    engine::KeyValueStore& store = app.Get<engine::KeyValueStore>();
    IUser& user = app.Get<IUser>();
    for (int episode = 0; episode < 2; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        // Another program holds the file: every write is refused, as on a read-only or full disk.
        auto blocker = std::make_unique<profile_test::WriteBlocker>(dir.Path() / "profile.sqlite3");
        testing_support::LogCapture log;
        for (int i = 1; i <= 3; ++i)
            user.GetCurrencyProperty(CurrencyType::Money).Set(100 * episode + i);
        EXPECT_EQ(app.overlay.shown.size(), static_cast<std::size_t>(episode + 1));
        EXPECT_EQ(app.overlay.shown.back(), std::string(Storage::CannotSaveText));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "progress cannot be saved"), 1);
        EXPECT_EQ(app.Get<Storage>().PendingWrites(), 1u);

        blocker.reset();
        user.GetCurrencyProperty(CurrencyType::Money).Set(100 * episode + 50);
        EXPECT_EQ(app.Get<Storage>().PendingWrites(), 0u);
        EXPECT_NE(store.GetText(kUser)->find("\"MoneyCount\": " + std::to_string(100 * episode + 50)),
                  std::string::npos);
    }
}

// Files the kernel refuses to change (the immutable attribute, as `chattr +i` sets it): a disk that takes
// no writes at all, whoever asks. Needs root on a file system that keeps the attribute.
class ImmutableFiles {
public:
    explicit ImmutableFiles(std::vector<fs::path> paths) {
        for (const fs::path& path : paths)
            if (Set(path, true))
                _set.push_back(path);
            else
                _failed = true;
    }
    ~ImmutableFiles() { Release(); }
    bool Works() const { return !_failed; }
    void Release() {
        for (const fs::path& path : _set)
            Set(path, false);
        _set.clear();
    }

private:
    static bool Set(const fs::path& path, bool immutable) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }
    std::vector<fs::path> _set;
    bool _failed = false;
};

TEST(RefusedWrites, AReadOnlyDiskTellsThePlayerKeepsTheChangeAndWritesItOnceTheDiskTakesWritesAgain) {
    testing_support::TempDir dir;
    profile_test::ProfileApp app(dir.Path());
    IUser& user = app.Get<IUser>();
    user.GetCurrencyProperty(CurrencyType::Money).Set(111);
    // The database, its write-ahead log and the folder (no new journal either). The shared-memory index
    // stays writable: it is mapped, and a mapped page the kernel refuses ends the process, which no disk
    // does to a program that only writes files.
    const fs::path db = dir.Path() / "profile.sqlite3";
    ImmutableFiles readOnly({db, fs::path(db.string() + "-wal"), dir.Path()});
    if (!readOnly.Works())
        GTEST_SKIP() << "the immutable attribute cannot be set here (needs root on ext4 or alike)";
    {
        std::ofstream probe(dir.Path() / "probe");
        ASSERT_FALSE(probe.is_open()) << "the folder still takes new files";
    }
    testing_support::LogCapture log;
    user.GetCurrencyProperty(CurrencyType::Money).Set(222);
    user.GetCurrencyProperty(CurrencyType::Money).Set(333);
    EXPECT_EQ(app.overlay.shown, std::vector<std::string>{std::string(Storage::CannotSaveText)});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "progress cannot be saved"), 1);
    EXPECT_EQ(app.Get<Storage>().PendingWrites(), 1u);

    readOnly.Release();
    user.GetCurrencyProperty(CurrencyType::Money).Set(444);
    EXPECT_EQ(app.Get<Storage>().PendingWrites(), 0u);
    app.Stop();
    EXPECT_NE(engine::KeyValueStore(db).GetText(kUser)->find("\"MoneyCount\": 444"), std::string::npos);
}

// A small disk of this test process's own (a mount namespace of its own, a 512 KiB memory file system),
// filled to the last byte by another file. Needs root.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : _at(at) {
        _mounted = unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("furrow-test", at.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (_mounted)
            umount2(_at.c_str(), MNT_DETACH);
    }
    bool Works() const { return _mounted; }
    // Writes a filler file until the disk refuses more.
    void Fill() {
        std::ofstream filler(_at / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    void Free() { fs::remove(_at / "filler"); }

private:
    fs::path _at;
    bool _mounted = false;
};

TEST(RefusedWrites, AFullDiskTellsThePlayerKeepsTheChangeAndWritesItOnceThereIsRoomAgain) {
    testing_support::TempDir dir;
    SmallDisk disk(dir.Path());
    if (!disk.Works())
        GTEST_SKIP() << "no disk of this test's own can be mounted here (needs root)";
    {
        profile_test::ProfileApp app(dir.Path());
        IUser& user = app.Get<IUser>();
        user.GetCurrencyProperty(CurrencyType::Money).Set(111);
        disk.Fill();
        testing_support::LogCapture log;
        for (int money = 200; money < 260; money += 10) // the log grows a page per save until it cannot
            user.GetCurrencyProperty(CurrencyType::Money).Set(money);
        EXPECT_EQ(app.overlay.shown, std::vector<std::string>{std::string(Storage::CannotSaveText)});
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "progress cannot be saved"), 1);
        EXPECT_EQ(app.Get<Storage>().PendingWrites(), 1u);

        disk.Free();
        user.GetCurrencyProperty(CurrencyType::Money).Set(444);
        EXPECT_EQ(app.Get<Storage>().PendingWrites(), 0u);
    }
    EXPECT_NE(
        engine::KeyValueStore(dir.Path() / "profile.sqlite3").GetText(kUser)->find("\"MoneyCount\": 444"),
        std::string::npos);
}

} // namespace damaged_disk
