// The game killed (SIGKILL) at random moments while it saves: after every kill each document parses and
// holds the last change that had returned before the kill or a later one — never an older one.
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/profile/IUser.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/TutorialStorageData.h"
#include "game/profile/UserStorageData.h"
#include "tests/game/profile/ProfileFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace furrow;

constexpr int kKills = 60;

// Step n leaves money 5000 - n, level index n and n paid into plot 0. Steps run until the process dies.
struct Shared {
    std::atomic<std::int64_t> started{0};      // the newest step any child began
    std::atomic<std::int64_t> acknowledged{0}; // the newest step whose changes had all returned
};

[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dir, Shared* shared) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    profile_test::ProfileApp app(dir);
    IUser& user = app.Get<IUser>();
    IProgressData& progress = app.Get<IProgressData>();
    ILevelData& level = app.Get<ILevelData>();
    if (level.LandPlotConfigs().empty())
        level.Prepare({PriceData(CurrencyType::Money, 1e9f)});
    for (std::int64_t step = progress.LevelIndex() + 1; step < 1000000; ++step) {
        shared->started.store(step, std::memory_order_release);
        user.GetCurrencyProperty(CurrencyType::Money).Set(5000 - static_cast<int>(step));
        progress.SetLevelIndex(static_cast<int>(step));
        level.TryPurchaseLandPlot(0, static_cast<int>(step) - level.GetLandPlotConfig(0).DonatedCount());
        shared->acknowledged.store(step, std::memory_order_release);
    }
    _exit(0);
}

template <class Record>
Record Parsed(engine::KeyValueStore& store, const char* key) {
    std::optional<std::string> text = store.GetText(key);
    if (!text)
        throw std::runtime_error(std::string(key) + " is missing");
    return engine::ReadRecord<Record>(engine::ParseJson(*text), "");
}

TEST(CrashSafety, NoKillLosesACompletedChangeOrLeavesATornDocument) {
    testing_support::TempDir dir;
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared();

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    int killedWhileSaving = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::int64_t before = shared->acknowledged.load();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            PlayUntilKilled(dir.Path(), shared);
        // One kill in five lands anywhere in start-up (loading, first saves); the others once the child
        // is saving steady, at a random point of a step.
        if (kill % 5 != 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (shared->acknowledged.load() == before && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        const std::int64_t acked = shared->acknowledged.load();
        const std::int64_t started = shared->started.load();
        killedWhileSaving += acked > before;
        if (acked == 0)
            continue; // killed before its first change returned: nothing was promised yet

        engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
        SCOPED_TRACE("kill " + std::to_string(kill) + " after step " + std::to_string(acked));
        try {
            const auto user = Parsed<UserStorageData>(store, "Project.Meta.UserStorageData");
            const auto progress =
                Parsed<ProgressDataStorageData>(store, "Project.Meta.ProgressData.ProgressDataStorageData");
            const auto level =
                Parsed<LevelDataStorageData>(store, "Project.Meta.LevelData.LevelDataStorageData");
            Parsed<TutorialStorageData>(store, "Project.Meta.TutorialData.TutorialStorageData");
            const std::int64_t moneyStep = 5000 - user.MoneyCount;
            EXPECT_GE(moneyStep, acked);
            EXPECT_LE(moneyStep, started);
            EXPECT_GE(progress.LevelIndex, acked);
            EXPECT_LE(progress.LevelIndex, started);
            ASSERT_EQ(level.PlantingFieldConfigs.size(), 1u);
            EXPECT_GE(level.PlantingFieldConfigs[0].DonatedCount(), acked);
            EXPECT_LE(level.PlantingFieldConfigs[0].DonatedCount(), started);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_FALSE(store.HasKey("Project.Meta.UserStorageData.corrupt"));
        if (HasFailure())
            break;
    }
    // Most kills must land in the middle of saving, or the test proves little.
    EXPECT_GE(killedWhileSaving, kKills / 2);
    EXPECT_GT(shared->acknowledged.load(), kKills);
    munmap(memory, sizeof(Shared));
}

} // namespace
