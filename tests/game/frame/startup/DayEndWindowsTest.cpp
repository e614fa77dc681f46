// The end-of-day windows in the shipped game: a won day opens the result window with its reward, whose
// continue pays once (a second press pays nothing) and loads the next farm behind the fader; a lost day
// opens the fail window; the settings popup toggles vibration.
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/startup/Game.h"
#include "game/profile/IUser.h"
#include "game/services/IHapticService.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/ResultWindow.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Gives each test a game of its own, booted on the shipped content and ticked 300 frames of 0.1 s,
// or 30 game seconds, before the test body runs. The tests then drive the flow controller or the
// UI system from the container, tick some frames so the window can open, and look at it through
// Shown. Once the fixture is built, the loop advances only inside Frames.
class DayEnd : public ::testing::Test {
protected:
    DayEnd() : game(Options()) {
        game.Loop().SetFixedFrameDelta(0.1f);
        game.Boot();
        Frames(300);
    }
    GameOptions Options() {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        return options;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game.Loop().Tick(0);
    }
    // Null covers three cases at once: no current window, a current window of another type, and
    // one that is not active in the hierarchy.
    template <class T>
    T* Shown() {
        auto* window = dynamic_cast<T*>(game.Container().Resolve<UISystem>().Current());
        return window && window->Object().ActiveInHierarchy() ? window : nullptr;
    }

    // Declared before game, because Options reads the folder's path while game is being
    // constructed; destruction runs the other way, so the game goes first.
    testing_support::TempDir data;
    Game game;
};

} // namespace

TEST_F(DayEnd, AWonDayShowsTheRewardAndContinuePaysItOnceThenLoadsTheNextFarm) {
    ASSERT_EQ(game.FatalError(), "");
    auto& flow = game.Container().Resolve<LevelFlowController>();
    IUser& user = game.Container().Resolve<IUser>();
    const std::string firstFarm = game.Scenes().ActiveScene()->Name();
    flow.Start();
    flow.Complete();
    Frames(40);
    ResultWindow* result = Shown<ResultWindow>();
    ASSERT_NE(result, nullptr);
    const int reward = game.Container().Resolve<LevelSettings>().CompleteCoinCount();
    ASSERT_GT(reward, 0);
    EXPECT_EQ(result->CompleteRewardLabel()->GetText(), "+" + std::to_string(reward));

    const int before = user.Money().Value();
    result->ContinueButton()->Press();
    // No frame runs between the presses, so the second reaches the button before the loop could
    // close the window. With a reward of 50, paying twice would give before + 100.
    result->ContinueButton()->Press();
    EXPECT_EQ(user.Money().Value(), before + reward);
    Frames(100);
    ASSERT_EQ(game.FatalError(), "");
    EXPECT_NE(game.Scenes().ActiveScene()->Name(), firstFarm);
    // Checked again after 10 game seconds, so a payment made during the load would show.
    EXPECT_EQ(user.Money().Value(), before + reward);
}

TEST_F(DayEnd, ALostDayShowsTheFailWindow) {
    auto& flow = game.Container().Resolve<LevelFlowController>();
    flow.Start();
    flow.Fail();
    Frames(40);
    EXPECT_NE(Shown<FailWindow>(), nullptr);
}

TEST_F(DayEnd, TheSettingsPopupTogglesVibration) {
    IHapticService& haptics = game.Container().Resolve<IHapticService>();
    const bool before = haptics.IsHapticEnabled();
    game.Container().Resolve<UISystem>().ShowWindow<SettingsPopup>();
    Frames(5);
    SettingsPopup* settings = Shown<SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    settings->VibrationButton()->Press();
    EXPECT_EQ(haptics.IsHapticEnabled(), !before);
    settings->VibrationButton()->Press();
    EXPECT_EQ(haptics.IsHapticEnabled(), before);
}
