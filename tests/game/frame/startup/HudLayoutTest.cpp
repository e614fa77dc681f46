// The shipped heads-up display laid out on phone screens from a short 540×960 to a tall 1080×2400: every
// piece the game window and the currency bar can show at once (ten crop counters, the stage panel, the
// buttons, the announcements, the tutorial's message) lies on the screen with a margin, and no two of
// them overlap. And the real
// game in a window at both sizes (on Xvfb) paints the counters and buttons where those rectangles are.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/ui/UITutorialMessage.h"
#include "tests/game/frame/startup/FurrowBinary.h"
#include "tests/game/frame/startup/ScreenLayout.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace furrow;

namespace {

using startup_test::Overlap;
using startup_test::RectOf;
using startup_test::ScreenRect;

// Both announcements take the same place over the field and never come together: the cheer is the
// driver's, the new field's card comes on foot in a purchase area. And the tutorial's message may cover
// the second row of crop counters: the tutorial farm grows four crops and mills one, five counters in all.
bool MayShare(const ScreenRect& a, const ScreenRect& b) {
    const auto pair = [&](const char* x, const char* y) {
        return (a.name.rfind(x, 0) == 0 && b.name.rfind(y, 0) == 0) ||
               (b.name.rfind(x, 0) == 0 && a.name.rfind(y, 0) == 0);
    };
    for (const char* secondRow :
         {"Crop counter 5", "Crop counter 6", "Crop counter 7", "Crop counter 8", "Crop counter 9"})
        if (pair("Tutorial message", secondRow))
            return true;
    return pair("Announcer", "New Planting Field");
}

class HudLayout : public ::testing::Test {
protected:
    HudLayout() {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<Game>(options);
        game->Loop().SetFixedFrameDelta(0.1f);
        game->Boot();
        Frames(300);
        game->Container().Resolve<LevelFlowController>().Start();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->Loop().Tick(0);
    }
    engine::SceneObject& Find(const char* path) {
        // The interface outlives the level scenes: it sits with the objects that survive every load.
        if (engine::SceneObject* object = game->Scenes().PersistentScene().Find(path))
            return *object;
        for (size_t i = 0; i < game->Scenes().SceneCount(); ++i)
            if (engine::SceneObject* object = game->Scenes().SceneAt(i).Find(path))
                return *object;
        throw std::runtime_error(std::string("no ") + path + " in the interface");
    }
    // Shown as the game would show it at its busiest, in its full size.
    engine::SceneObject& Show(const char* path) {
        engine::SceneObject& object = Find(path);
        object.SetActive(true);
        object.GetTransform().SetLocalScale(engine::Vec3(1));
        return object;
    }
    void LayOut(engine::Vec2 screen) { startup_test::LayOutCanvases(*game, screen); }

    testing_support::TempDir data;
    std::unique_ptr<Game> game;
};

} // namespace

TEST_F(HudLayout, EveryPieceIsOnTheScreenAndNoTwoOverlapFromShortToTallPhones) {
    ASSERT_EQ(game->FatalError(), "");
    const char* window = "UI/Windows/GameWindow/";
    std::vector<std::pair<std::string, engine::SceneObject*>> pieces;
    for (const char* name : {"Settings", "Next Day", "Progress", "Character Group"})
        pieces.emplace_back(name, &Show((std::string(window) + name).c_str()));
    Show("UI/Windows/GameWindow/Character Group/Button");
    Show("UI/Windows/GameWindow/Announcer/Label");
    pieces.emplace_back("Announcer", &Find("UI/Windows/GameWindow/Announcer/Label"));
    Show("UI/Windows/GameWindow/New Planting Field/Card");
    pieces.emplace_back("New Planting Field", &Find("UI/Windows/GameWindow/New Planting Field/Card"));
    pieces.emplace_back("Money", &Find("UI/CurrencyBar/Money"));
    // The tutorial's instructions come over the play as it goes on, never over the counters.
    auto* tutorial = game->Scenes().PersistentScene().FindComponent<UITutorialMessage>(true);
    ASSERT_NE(tutorial, nullptr);
    engine::SceneObject& message = *tutorial->Object().Find("Panel");
    tutorial->Object().SetActive(true);
    message.GetTransform().SetLocalScale(engine::Vec3(1));
    pieces.emplace_back("Tutorial message", &message);
    engine::SceneObject& harvests = Find("UI/CurrencyBar/Harvests");
    ASSERT_EQ(harvests.ChildCount(), 10u) << "a counter for each of ten crops carried at once";
    for (size_t i = 0; i < harvests.ChildCount(); ++i) {
        harvests.Child(i).SetActive(true);
        pieces.emplace_back("Crop counter " + std::to_string(i), &harvests.Child(i));
    }

    for (const engine::Vec2 screen :
         {engine::Vec2(540, 960), engine::Vec2(720, 1280), engine::Vec2(1080, 1920), engine::Vec2(1080, 2400),
          engine::Vec2(1440, 3200)}) {
        LayOut(screen);
        const std::string size = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        // The phone's rounded corners and its bars: nothing closer to an edge than 1 % of the width.
        const float margin = screen.x * 0.01f;
        std::vector<ScreenRect> rects;
        for (const auto& [name, object] : pieces)
            rects.push_back(RectOf(*object, name));
        for (const ScreenRect& r : rects) {
            EXPECT_GT(r.right - r.left, 0) << size << ": " << r.name << " has no width";
            EXPECT_GE(r.left, margin) << size << ": " << r.name;
            EXPECT_GE(r.top, margin) << size << ": " << r.name;
            EXPECT_LE(r.right, screen.x - margin) << size << ": " << r.name;
            EXPECT_LE(r.bottom, screen.y - margin) << size << ": " << r.name;
        }
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                EXPECT_FALSE(Overlap(rects[a], rects[b]) && !MayShare(rects[a], rects[b]))
                    << size << ": " << rects[a].name << " overlaps " << rects[b].name;
    }
}

namespace {

struct Probe {
    const char* name;
    const char* path; // in UICommon
    float x, y;       // where in the rectangle, 0..1 from its top-left
    std::function<bool(const uint8_t*)> looks;
    const char* look;
};

bool Cream(const uint8_t* p) {
    return p[0] > 225 && p[1] > 215 && p[2] > 180;
}
bool Gold(const uint8_t* p) {
    return p[0] > 225 && p[1] > 150 && p[1] < 230 && p[2] < 110;
}
bool Blue(const uint8_t* p) {
    return p[2] > 180 && p[0] < 130 && p[1] > 110 && p[1] < 180;
}
bool Dark(const uint8_t* p) {
    return p[0] < 110 && p[1] < 110 && p[2] < 110;
}

} // namespace

// The field-cycle bot's last frame: in the tractor on the field with its crop carried, the stage panel up.
// One test per window size, so the two windowed runs go side by side.
class HudWindowed : public HudLayout, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(HudWindowed, TheWindowedGamePaintsTheCountersWhereTheirRectanglesAre) {
    if (!testing_support::XvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed (the xvfb package provides it)";
    const Probe probes[] = {
        {"money counter", "UI/CurrencyBar/Money", 0.82f, 0.2f, Cream, "cream"},
        {"coin", "UI/CurrencyBar/Money/Coin", 0.22f, 0.5f, Gold, "gold"},
        {"crop counter", "UI/CurrencyBar/Harvests/HarvestItem", 0.62f, 0.14f, Cream, "cream"},
        {"settings button", "UI/Windows/GameWindow/Settings", 0.15f, 0.5f, Blue, "blue"},
        {"stage panel", "UI/Windows/GameWindow/Progress", 0.94f, 0.16f, Dark, "dark"},
    };
    Show("UI/Windows/GameWindow/Progress");
    engine::SceneObject& harvests = Find("UI/CurrencyBar/Harvests");
    for (size_t i = 0; i < harvests.ChildCount(); ++i)
        harvests.Child(i).SetActive(i == 0);
    const engine::Vec2 screen = GetParam();
    const std::string size = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    const std::string shot = (data.Path() / ("hud" + size + ".png")).string();
    const std::string save = (data.Path() / ("save" + size)).string();
    // Only the frame the bot ends in is read, so only that one is drawn (WindowedGame checks it is the
    // same frame drawn alone): at the tall size the software renderer spent minutes on those before it.
    const testing_support::CommandResult run = testing_support::RunCommand(testing_support::OnXvfb(
        size, "mkdir -p " + save + " && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + FURROW_BINARY +
                  " --seed 7 --fixed-dt 0.1 --size " + size +
                  " --autoplay field-cycle --draw-last-only --data-dir " + save + " --screenshot " + shot));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Image image = engine::ReadImage(shot);
    ASSERT_EQ(image.width, int(screen.x)) << run.output;
    ASSERT_EQ(image.height, int(screen.y));
    LayOut(screen);
    for (const Probe& probe : probes) {
        engine::SceneObject* object = nullptr;
        if (std::string(probe.path) == "UI/CurrencyBar/Harvests/HarvestItem")
            object = &harvests.Child(0);
        else
            object = &Find(probe.path);
        const ScreenRect r = RectOf(*object, probe.name);
        const int x = int(r.left + (r.right - r.left) * probe.x);
        const int y = int(r.top + (r.bottom - r.top) * probe.y);
        ASSERT_TRUE(x > 0 && y > 0 && x + 1 < image.width && y + 1 < image.height)
            << size << " " << probe.name;
        int matching = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                matching += probe.looks(image.At(x + dx, y + dy)) ? 1 : 0;
        const uint8_t* p = image.At(x, y);
        EXPECT_EQ(matching, 9) << size << ": the " << probe.name << " at (" << x << ", " << y << ") is not "
                               << probe.look << " but " << int(p[0]) << ", " << int(p[1]) << ", "
                               << int(p[2]);
    }
}

// The shortest and the tallest phone.
INSTANTIATE_TEST_SUITE_P(Sizes, HudWindowed,
                         ::testing::Values(engine::Vec2(540, 960), engine::Vec2(1080, 2400)),
                         [](const ::testing::TestParamInfo<engine::Vec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });
