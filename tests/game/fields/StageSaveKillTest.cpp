// A field's stage is stored before anyone is shown it. The game is killed (SIGKILL) right as an observer
// of the field hears of a new stage, at a different stage change each time (chosen by a seeded random
// source, so every run kills at the same points): the stored stage is never behind the one shown.
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/LevelDataStorageData.h"
#include "tests/game/fields/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stage_save {

using namespace fields_test;

constexpr int kKills = 500;
constexpr int kMaxChanges = 9; // three whole cycles of the field

struct Shown {
    std::atomic<int> stage{-1};  // the stage the observer was last told, as a number
    std::atomic<int> changes{0}; // stage changes heard by this child
};

[[noreturn]] void PlayUntilKilledAt(const std::filesystem::path& root, int killAt, Shown* shown) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    Farm farm(root);
    farm.PreparePlots({0});
    PlantingField& field = farm.AddField("Field", 4);
    field.Object().SetActive(true);
    field.Prepare(0);
    bool first = true;
    engine::Subscription watching = field.CurrentState().Subscribe([&](IFieldState* state) {
        shown->stage.store(static_cast<int>(state->Type()));
        if (std::exchange(first, false))
            return; // the stage resumed at start, not a change
        if (shown->changes.fetch_add(1) + 1 == killAt)
            ::raise(SIGKILL); // between showing the stage and anything that follows it
    });
    for (int change = 0; change < kMaxChanges; ++change)
        Farm::Touch(field, field.CurrentState().Value()->MachineAttachmentType());
    _exit(0);
}

int StoredStage(const std::filesystem::path& root) {
    engine::KeyValueStore store(root / "profile.sqlite3");
    std::optional<std::string> text = store.GetText("Project.Meta.LevelData.LevelDataStorageData");
    if (!text)
        return -2;
    const auto level = engine::ReadRecord<furrow::LevelDataStorageData>(engine::ParseJson(*text), "");
    if (level.PlantingFieldConfigs.empty() || !level.PlantingFieldConfigs[0].SowingStateType())
        return -1;
    return static_cast<int>(*level.PlantingFieldConfigs[0].SowingStateType());
}

TEST(StageSave, NoKillRightAfterAStageIsShownLeavesTheStoreBehind) {
    // Four games at a time, each on a folder of its own, so five hundred kills stay quick.
    constexpr int kLanes = 4;
    testing_support::TempDir roots[kLanes];
    void* memory =
        mmap(nullptr, sizeof(Shown) * kLanes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shown* shown = new (memory) Shown[kLanes]();
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> killAt(1, kMaxChanges);
    int behind = 0;
    for (int kill = 0; kill < kKills && behind <= 3; kill += kLanes) {
        pid_t children[kLanes];
        int at[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            shown[lane].stage = -1;
            shown[lane].changes = 0;
            at[lane] = killAt(random);
            children[lane] = fork();
            ASSERT_GE(children[lane], 0);
            if (children[lane] == 0)
                PlayUntilKilledAt(roots[lane].Path(), at[lane], &shown[lane]);
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            int status = 0;
            ASSERT_EQ(waitpid(children[lane], &status, 0), children[lane]);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "kill " << kill + lane << ": the child did not reach stage change " << at[lane];
            ASSERT_EQ(shown[lane].changes.load(), at[lane]);
            const int stored = StoredStage(roots[lane].Path());
            if (stored != shown[lane].stage.load()) {
                ++behind;
                ADD_FAILURE() << "kill " << kill + lane << " at change " << at[lane] << ": shown stage "
                              << shown[lane].stage.load() << ", stored " << stored;
            }
        }
    }
    EXPECT_EQ(behind, 0);
    munmap(memory, sizeof(Shown) * kLanes);
}

} // namespace stage_save
