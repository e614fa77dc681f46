// A field's stage is stored before anyone is shown it. The game is killed (SIGKILL) right as an observer
// of the field hears of a new stage, and the next game resumes from what the last one stored. Each kill
// takes a point no earlier kill took — the stage the game resumed in and the change after it — while that
// stage has one left, until every change after every stage has been hit: the stored stage is never behind
// the one shown.
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/LevelDataStorageData.h"
#include "tests/game/fields/FieldTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <set>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace stage_save {

using namespace fields_test;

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
    // Four games at a time, each on a folder of its own that the next game there resumes.
    constexpr int kLanes = 4;
    constexpr int kMaxKills = 80; // a few more than the points: moving on from a stage already covered
    testing_support::TempDir roots[kLanes];
    void* memory =
        mmap(nullptr, sizeof(Shown) * kLanes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shown* shown = new (memory) Shown[kLanes]();
    std::set<std::pair<int, int>> hit; // (stage resumed in, change killed at)
    std::set<int> stored;              // stages a killed game left in the store
    const auto covered = [&](int stage) {
        for (int change = 1; change <= kMaxChanges; ++change)
            if (!hit.count({stage, change}))
                return false;
        return true;
    };
    int kills = 0;
    int behind = 0;
    while (kills < kMaxKills && behind <= 3) {
        pid_t children[kLanes];
        int from[kLanes];
        int at[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            shown[lane].stage = -1;
            shown[lane].changes = 0;
            from[lane] = StoredStage(roots[lane].Path());
            // The first change after this stage no kill has hit yet; when all are, one change on, to
            // a stage that may still have some.
            at[lane] = 1;
            for (int change = 1; change <= kMaxChanges; ++change)
                if (!hit.count({from[lane], change})) {
                    at[lane] = change;
                    break;
                }
            hit.insert({from[lane], at[lane]});
            children[lane] = fork();
            ASSERT_GE(children[lane], 0);
            if (children[lane] == 0)
                PlayUntilKilledAt(roots[lane].Path(), at[lane], &shown[lane]);
        }
        for (int lane = 0; lane < kLanes; ++lane, ++kills) {
            int status = 0;
            ASSERT_EQ(waitpid(children[lane], &status, 0), children[lane]);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "kill " << kills << ": the child did not reach stage change " << at[lane];
            ASSERT_EQ(shown[lane].changes.load(), at[lane]);
            const int left = StoredStage(roots[lane].Path());
            stored.insert(left);
            if (left != shown[lane].stage.load()) {
                ++behind;
                ADD_FAILURE() << "kill " << kills << " at change " << at[lane] << " after resuming in stage "
                              << from[lane] << ": shown stage " << shown[lane].stage.load() << ", stored "
                              << left;
            }
        }
        // Done once every stage a game will resume in next has had every change killed.
        bool done = true;
        for (int stage : stored)
            done = done && covered(stage);
        if (done)
            break;
    }
    EXPECT_EQ(behind, 0);
    // Every stage of the cycle was resumed in, each killed at every change after it.
    EXPECT_GE(stored.size(), 3u);
    for (int stage : stored)
        EXPECT_TRUE(covered(stage)) << "stage " << stage << " resumed but not killed at every change";
    munmap(memory, sizeof(Shown) * kLanes);
}

} // namespace stage_save
