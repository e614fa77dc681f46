// The shipped game as the field-cycle bot plays it: each harvested fruit turns into its crop's icon, which
// crosses the 540x960 screen from where the fruit was to the crop's counter, and the crop reaches the
// store only as an icon arrives there.
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/hud/UICurrencyBar.h"
#include "game/ui/hud/UIHarvestContainer.h"
#include "game/ui/hud/UIHarvestItem.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace furrow;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::Vec2 kScreen(540, 960);

bool WithinAPixel(engine::Vec2 a, engine::Vec2 b) {
    return std::abs(a.x - b.x) < 1.0f && std::abs(a.y - b.y) < 1.0f;
}

bool OnScreen(engine::Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= kScreen.x && p.y <= kScreen.y;
}

} // namespace

TEST(CropFlight, HarvestedFruitFlyFromTheFieldToTheirCounterAndReachTheStoreOnArrival) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    options.seed = 7;
    Game game(options);
    game.Loop().SetFixedFrameDelta(kFrame);
    engine::EventSystem events(game.Scenes());
    events.SetScreenSize(kScreen);
    engine::Input input;
    game.Boot();
    std::FILE* quiet = std::fopen("/dev/null", "w");
    ASSERT_NE(quiet, nullptr);
    std::string error;
    std::unique_ptr<autoplay::Autoplay> bot = autoplay::CreateAutoplay("field-cycle", game, quiet, error);
    ASSERT_NE(bot, nullptr) << error;

    GlobalData& globalData = game.Container().Resolve<GlobalData>();
    auto harvestContainer = [&]() -> UIHarvestContainer* {
        UICurrencyBar* bar = globalData.UICurrencyBar();
        return bar ? bar->HarvestContainer() : nullptr;
    };
    // A crop's counter, or the first, where a crop not shown yet gets its counter.
    auto counterOf = [&](HarvestType type) -> engine::RectTransform* {
        const auto& items = harvestContainer()->HarvestItems();
        for (const auto& item : items)
            if (item && item->HarvestType() == type)
                return item->FlyPoint();
        return items.empty() || !items.front() ? nullptr : items.front()->FlyPoint();
    };

    // Every crop that reaches the store finds an icon of it sitting on its counter: the landing is the
    // end of the flight.
    int stored = 0, landedOnCounter = 0;
    engine::Subscription watch;
    IHarvestBackpack* store = nullptr;
    auto watchStore = [&] {
        PlayerController* player = globalData.PlayerController().Value().Get();
        IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr;
        if (!backpack || backpack == store)
            return;
        store = backpack;
        watch = backpack->CollectedHarvests().ObserveAdd().Subscribe([&](const auto& added) {
            ++stored;
            engine::RectTransform* counter = counterOf(added.Value);
            ASSERT_NE(counter, nullptr) << "no counter for the crop stored";
            for (const auto& icon : harvestContainer()->Icons())
                if (icon && icon->Object().ActiveSelf() &&
                    WithinAPixel(icon->Rect()->ScreenPosition(), counter->ScreenPosition())) {
                    ++landedOnCounter;
                    return;
                }
        });
    };

    std::set<const engine::UiImage*> flying;
    int launches = 0, mostInFlight = 0;
    double now = 0;
    for (int frame = 0; frame < 60 * 400 && !bot->IsDone(); ++frame) {
        bot->BeforeInput(input);
        events.Process(input);
        game.Loop().Tick(0);
        input.BeginFrame(now += kFrame);
        ASSERT_TRUE(game.FatalError().empty()) << game.FatalError();
        watchStore();
        UIHarvestContainer* container = harvestContainer();
        if (!container)
            continue;
        std::set<const engine::UiImage*> nowFlying;
        for (const auto& icon : container->Icons()) {
            if (!icon || !icon->Object().ActiveSelf())
                continue;
            nowFlying.insert(icon.Get());
            const engine::Vec2 at = icon->Rect()->ScreenPosition();
            ASSERT_TRUE(OnScreen(at)) << "an icon flies off the screen at " << at.x << ", " << at.y;
            // Fruit grow on the fields in the middle of the screen; the counters sit at its top.
            if (!flying.count(icon.Get())) {
                ++launches;
                EXPECT_GT(at.y, kScreen.y * 0.25f) << "a flight starts at " << at.x << ", " << at.y;
            }
        }
        flying = std::move(nowFlying);
        mostInFlight = std::max(mostInFlight, static_cast<int>(flying.size()));
    }
    std::fclose(quiet);

    ASSERT_TRUE(bot->IsDone()) << "the bot did not finish";
    EXPECT_EQ(bot->ExitCode(), 0);
    EXPECT_EQ(stored, 60) << "three units from each of the field's 20 tiles";
    EXPECT_EQ(landedOnCounter, stored) << "every unit arrived on its counter";
    EXPECT_GE(launches, 20) << "at least one icon flew per tile";
    EXPECT_GT(mostInFlight, 1) << "a row's fruit fly side by side";
    EXPECT_TRUE(flying.empty()) << "the bot waited for every flight to land";
}
