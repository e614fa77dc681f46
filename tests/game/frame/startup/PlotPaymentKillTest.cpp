// The game killed (SIGKILL) in the middle of paying for a plot on the shipped tutorial farm, right as a
// portion has left the wallet and before it has reached the plot, at a different portion each time
// (chosen by a seeded random source): the stored wallet and the stored payment always add up to the
// money the player had, and every portion completed before the kill is stored.
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/UserStorageData.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Thumb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plot_kill {

using namespace furrow;
using engine::Vec2;

constexpr int kKills = 16;
constexpr int kStartMoney = 5000;

struct Paid {
    std::atomic<int> portions{0};  // portions that left the wallet in this child
    std::atomic<int> completed{0}; // money of the portions before the one in flight
};

[[noreturn]] void PayUntilKilledAt(const std::filesystem::path& dir, int killAt, Paid* paid) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = dir;
    Game game(options);
    game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
    engine::EventSystem events(game.Scenes());
    events.SetScreenSize({540, 960});
    engine::Input input;
    autoplay::Thumb thumb(game);
    double now = 0;
    auto frame = [&] {
        events.Process(input);
        game.Loop().Tick(0);
        input.BeginFrame(now += 1.0 / 60.0);
    };
    game.Boot();
    bool loaded = false;
    auto loading = game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
    for (int i = 0; i < 2000 && !loaded; ++i)
        frame();
    for (int i = 0; i < 120; ++i)
        frame();
    GlobalData& global = game.Container().Resolve<GlobalData>();
    LandPlot* plot =
        global.LandPlotController() ? global.LandPlotController()->LandPlots()[0].Get() : nullptr;
    auto* area = plot ? dynamic_cast<PurchaseLandPlotArea*>(plot->PurchaseArea()) : nullptr;
    if (!area)
        _exit(3);
    const engine::Vec3 centre =
        area->GetTransform().TransformPoint(area->Object().GetComponent<engine::BoxCollider>()->Center());
    IUser& user = game.Container().Resolve<IUser>();
    engine::Subscription watching = user.CurrencyChanged().Subscribe([&](CurrencyType, int amount) {
        if (paid->portions.fetch_add(1) + 1 == killAt)
            ::raise(SIGKILL); // the portion has left the wallet; the plot has not heard of it yet
        paid->completed.fetch_add(amount);
    });
    auto at = [&] {
        const engine::Vec3 p = global.PlayerController().Value()->GetTransform().Position();
        return Vec2(p.x, p.z);
    };
    for (Vec2 target : {Vec2(0, 10), Vec2(0, centre.z), Vec2(centre.x, centre.z)})
        for (int i = 0; i < 1200 && glm::length(target - at()) > 0.35f; ++i) {
            thumb.Steer(input, target - at());
            frame();
        }
    thumb.Lift(input);
    for (int i = 0; i < 600 && !plot->IsPurchased(); ++i)
        frame();
    _exit(plot->IsPurchased() ? 0 : 4);
}

struct Stored {
    int money = -1;
    int paid = -1;
};

Stored Read(const std::filesystem::path& dir) {
    engine::KeyValueStore store(dir / "profile.sqlite3");
    Stored stored;
    if (std::optional<std::string> text = store.GetText(UserStorageData::FullTypeName))
        stored.money = engine::ReadRecord<UserStorageData>(engine::ParseJson(*text), "").MoneyCount;
    if (std::optional<std::string> text = store.GetText("Project.Meta.LevelData.LevelDataStorageData")) {
        const auto level = engine::ReadRecord<LevelDataStorageData>(engine::ParseJson(*text), "");
        if (!level.PlantingFieldConfigs.empty())
            stored.paid = level.PlantingFieldConfigs[0].DonatedCount();
    }
    return stored;
}

TEST(PlotPaymentKill, NoKillBetweenTheWalletAndThePlotLosesOrMakesMoney) {
    constexpr int kLanes = 4;
    void* memory =
        mmap(nullptr, sizeof(Paid) * kLanes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Paid* paid = new (memory) Paid[kLanes]();
    {
        // Booted once here, the shipped content is checked once for all the children forked below (a
        // process checks the same files once).
        testing_support::TempDir warm;
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = warm.Path();
        Game(options).Boot();
    }
    std::mt19937 random(20261225);
    // The first plot's 300 are paid in about a hundred portions of two to five coins.
    std::uniform_int_distribution<int> killAt(1, 90);
    int broken = 0;
    for (int kill = 0; kill < kKills && broken <= 3; kill += kLanes) {
        testing_support::TempDir dirs[kLanes];
        pid_t children[kLanes];
        int at[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            paid[lane].portions = 0;
            paid[lane].completed = 0;
            at[lane] = killAt(random);
            children[lane] = fork();
            ASSERT_GE(children[lane], 0);
            if (children[lane] == 0)
                PayUntilKilledAt(dirs[lane].Path(), at[lane], &paid[lane]);
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            int status = 0;
            ASSERT_EQ(waitpid(children[lane], &status, 0), children[lane]);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "kill " << kill + lane << ": the child did not reach portion " << at[lane] << " (exit "
                << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ", " << paid[lane].portions
                << " portions)";
            const Stored stored = Read(dirs[lane].Path());
            const int completed = paid[lane].completed;
            if (stored.money + stored.paid != kStartMoney || stored.paid != completed) {
                ++broken;
                ADD_FAILURE() << "kill " << kill + lane << " at portion " << at[lane] << ": stored wallet "
                              << stored.money << " and payment " << stored.paid << ", " << completed
                              << " paid in the portions before";
            }
        }
    }
    EXPECT_EQ(broken, 0);
    munmap(memory, sizeof(Paid) * kLanes);
}

} // namespace plot_kill
