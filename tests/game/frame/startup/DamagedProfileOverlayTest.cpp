// A damaged profile found at start-up is put aside, and the player is told while the loading screen is
// still up: the overlay message is drawn over it, not hidden behind it.
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/StartupManager.h"
#include "game/profile/Storage.h"
#include "game/ui/UIOverlayMessage.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace furrow;

namespace {

// Progress, then one page of the table overwritten with junk, as a torn sector leaves it.
void DamageProfile(const std::filesystem::path& file) {
    {
        engine::KeyValueStore store(file);
        for (int i = 0; i < 200; ++i)
            store.SetText("filler." + std::to_string(i), std::string(100, 'x'));
    }
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(4096 + 16);
    const std::string junk(2000, '\xab');
    bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Where a canvas comes in the frame's drawing order; -1 when it is not drawn.
int DrawnAt(const engine::UiDrawPass& pass, const engine::Canvas* canvas) {
    for (size_t i = 0; i < pass.Layers().size(); ++i)
        if (pass.Layers()[i].canvas == canvas)
            return static_cast<int>(i);
    return -1;
}

TEST(DamagedProfileAtStart, TheOverlayMessageIsDrawnOverTheLoadingScreen) {
    testing_support::TempDir data;
    DamageProfile(data.Path() / "profile.sqlite3");
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
    game.Boot();
    for (int i = 0; i < 30; ++i) // half a second: the loading screen is still up
        game.Loop().Tick(0);
    ASSERT_TRUE(std::filesystem::exists(data.Path() / "profile.sqlite3.damaged-1"));

    UIOverlayMessage& overlay = game.Container().Resolve<UIOverlayMessage>();
    ASSERT_TRUE(overlay.Object().ActiveInHierarchy());
    const engine::Text* label = overlay.Object().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), Storage::DamagedText);

    const StartupManager* loading = nullptr;
    for (size_t i = 0; i < game.Scenes().SceneCount() && !loading; ++i)
        loading = game.Scenes().SceneAt(i).FindComponent<StartupManager>();
    ASSERT_NE(loading, nullptr) << "the loading screen is gone already";
    engine::UiDrawPass pass;
    pass.Build(game.Scenes(), {540, 960}, nullptr);
    const int loadingAt = DrawnAt(pass, loading->Object().GetComponent<engine::Canvas>());
    const int overlayAt = DrawnAt(pass, overlay.Object().GetComponent<engine::Canvas>());
    ASSERT_GE(loadingAt, 0);
    EXPECT_GT(overlayAt, loadingAt) << "drawn after, so over it";
    game.Shutdown();
}

} // namespace
