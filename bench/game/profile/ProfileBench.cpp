// Cost of persisting the profile: one document save (serialize + write + commit), a land plot payment
// run of 250 consecutive saves, and the whole first start (database, schema, four documents).
#include "engine/loop/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/ILevelData.h"
#include "game/profile/IUser.h"
#include "game/profile/InstallProfile.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/Storage.h"
#include "game/profile/StorageObject.h"
#include "game/profile/UserStorageData.h"
#include "game/services/InstallServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        _path = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The game's composition on a fresh folder, headless.
struct Game {
    explicit Game(const std::filesystem::path& dir) : scheduler(loop) {
        container.BindInstance(loop);
        furrow::InstallServices(container);
        furrow::InstallProfile(container, dir);
        container.Start();
    }
    engine::FrameLoop loop;
    engine::TaskScheduler scheduler;
    engine::Container container;
};

// Reports each sample's median and 99th percentile in microseconds beside Google Benchmark's mean.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

class UserDocument : public furrow::StorageObject<furrow::UserStorageData> {};

// Storage.Save alone: the record to JSON text, the upsert, the commit.
void BM_StorageSaveUserDocument(benchmark::State& state) {
    BenchDir dir;
    engine::KeyValueStore store(dir.Path() / engine::KeyValueStore::FileName);
    furrow::Storage storage(store);
    UserDocument user;
    furrow::UserStorageData& record = *user.ConcreteData();
    record.MachineUpgrades[furrow::MachineType::Tractor] = 3;
    record.AttachmentUpgrades[furrow::AttachmentUpgradeType::PlantingSize] = 2;
    record.AttachmentUpgrades[furrow::AttachmentUpgradeType::HarvestingSize] = 4;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        ++record.MoneyCount;
        const auto start = std::chrono::steady_clock::now();
        storage.Save(user);
        micros.push_back(MicrosSince(start));
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_StorageSaveUserDocument)->Unit(benchmark::kMicrosecond);

// The JSON half of a save, for the level document of a six-plot farm.
void BM_SerializeLevelDocument(benchmark::State& state) {
    furrow::LevelDataStorageData record;
    for (int i = 0; i < 6; ++i)
        record.PlantingFieldConfigs.emplace_back(i, 1000 * (i + 1), 300 * i,
                                                 furrow::SowingStateType::Irrigating);
    for (auto _ : state)
        benchmark::DoNotOptimize(record.ToText());
}
BENCHMARK(BM_SerializeLevelDocument)->Unit(benchmark::kMicrosecond);

// What one money change costs the game: the observable, the subscription, the save command and its
// injection, then Storage.Save.
void BM_MoneyChangeSaves(benchmark::State& state) {
    BenchDir dir;
    Game game(dir.Path());
    engine::ReactiveProperty<int>& money =
        game.container.Resolve<furrow::IUser>().GetCurrencyProperty(furrow::CurrencyType::Money);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        money.Set(money.Value() + 1);
        micros.push_back(MicrosSince(start));
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_MoneyChangeSaves)->Unit(benchmark::kMicrosecond);

// A land plot paid coin by coin: 250 payments in a row, each writing the level document.
void BM_LandPlotPaymentRun250(benchmark::State& state) {
    BenchDir dir;
    Game game(dir.Path());
    furrow::ILevelData& level = game.container.Resolve<furrow::ILevelData>();
    std::vector<furrow::PriceData> prices(6, furrow::PriceData(furrow::CurrencyType::Money, 1e9f));
    level.Prepare(prices);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 250; ++i)
            level.TryPurchaseLandPlot(2, 1);
        micros.push_back(MicrosSince(start));
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_LandPlotPaymentRun250)->Unit(benchmark::kMillisecond);

// The first start: a new database, its schema, the container with the services and the profile, and
// the four documents written.
void BM_FirstStart(benchmark::State& state) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<BenchDir>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<Game>(dir->Path());
        benchmark::DoNotOptimize(game.get());
        micros.push_back(MicrosSince(start));
        state.PauseTiming();
        game.reset();
        dir.reset();
        state.ResumeTiming();
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

} // namespace
