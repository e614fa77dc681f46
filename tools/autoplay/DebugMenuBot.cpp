/*
 * Checks the debug panel from the outside: starts the day with a touch, opens the panel with F1,
 * taps two of its items and looks for their effect in the game's data. Each phase waits for its
 * condition over several frames, counting its own progress in _step, and moves on through Next,
 * which clears that counter. The values to compare with are noted on leaving the phase before,
 * ahead of the tap that should change them. Finish goes through Next as well and stores the exit
 * code.
 */
#include "tools/autoplay/DebugMenuBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/debugui/DebugPanel.h"
#include "engine/input/Input.h"
#include "game/frame/GlobalData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/StartupManager.h"
#include "game/profile/IUser.h"

namespace furrow::autoplay {

namespace {
// Press and lift must carry the same pointer id to count as one finger.
constexpr int kDebugBotTouch = 41;
} // namespace

DebugMenuBot::DebugMenuBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout) {}

const char* DebugMenuBot::Activity() const {
    switch (_phase) {
    case Phase::StartDay:
        return "starting the day";
    case Phase::OpenPanel:
        return "opening the debug panel";
    case Phase::AddCoins:
        return "adding coins";
    case Phase::CompleteLevel:
        return "completing the level";
    case Phase::Done:
        break;
    }
    return "";
}

void DebugMenuBot::Next(Phase phase, const std::string& line) {
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
    _phase = phase;
    // Each phase reads _step in its own way and expects to begin at 0.
    _step = 0;
}

void DebugMenuBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    Next(Phase::Done, line);
}

bool DebugMenuBot::TapOnPanel(engine::Input& input, const std::string& label) {
    // Looked up on each call, so the lift lands where the item is by then. While the item is not
    // there, _step stands still and the tap waits.
    auto rect = _game.DebugPanel().ItemRect(label);
    if (!rect)
        return false;
    // The middle of the two corners: (100, 200) and (300, 240) give (200, 220).
    const engine::Vec2 at = (rect->first + rect->second) * 0.5f;
    // The first call presses and the second lifts, leaving _step at 2, which the callers take as
    // the sign that the tap is complete.
    if (_step++ == 0) {
        input.PointerDown(kDebugBotTouch, engine::PointerKind::Touch, at);
        return false;
    }
    input.PointerUp(kDebugBotTouch, at);
    return true;
}

// The loading screen fades out on game time: opened over it, the panel would freeze it half gone.
bool DebugMenuBot::LoadingScreenShown() const {
    // A StartupManager in any loaded scene counts as the loading screen still being there.
    const engine::SceneManager& scenes = _game.Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (scenes.SceneAt(i).FindComponent<StartupManager>(true))
            return true;
    return false;
}

void DebugMenuBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    // Unscaled time, because the open panel sets the time scale to 0 and the scaled clock would
    // stand still.
    if (_game.Loop().GetTime().unscaledTime > _timeout) {
        Finish(1, std::string("timed out ") + Activity());
        return;
    }
    engine::DebugPanel& panel = _game.DebugPanel();
    // These may not be registered yet in the first frames. The bot then waits, and as the time-out
    // is tested above, the wait still ends.
    IUser* user = _game.Container().TryResolve<IUser>();
    IProgressData* progress = _game.Container().TryResolve<IProgressData>();
    LevelFlowController* flow = _game.Container().TryResolve<LevelFlowController>();
    GlobalData* global = _game.Container().TryResolve<GlobalData>();
    if (!user || !progress || !flow || !global)
        return;
    switch (_phase) {
    case Phase::StartDay: {
        // The first touch anywhere starts the day; the bot waits for the level's player first.
        // Only with the finger lifted: a touch left down would be the panel's pointer from then on.
        if (flow->IsStarted() && _step % 2 == 0) {
            Next(Phase::OpenPanel, "the day started; opening the debug panel (F1)");
            break;
        }
        if (!global->PlayerController().Value().Get() || LoadingScreenShown())
            break;
        // Used when the input has no screen size: 540 by 960 puts the touch at (270, 480).
        const engine::Vec2 screen = input.ScreenSize().x > 0 ? input.ScreenSize() : engine::Vec2(540, 960);
        const engine::Vec2 centre = screen * 0.5f;
        // Even steps press and odd steps lift. If the day has not started after a lift, the next
        // even step presses again.
        if (_step++ % 2 == 0)
            input.PointerDown(kDebugBotTouch, engine::PointerKind::Touch, centre);
        else
            input.PointerUp(kDebugBotTouch, centre);
        break;
    }
    case Phase::OpenPanel:
        // Key down and key up go into separate frames; after that the phase waits until the panel
        // is visible and lists AddCoins.
        if (_step == 0) {
            input.KeyDown(engine::Key::F1);
            ++_step;
        } else if (_step == 1) {
            input.KeyUp(engine::Key::F1);
            ++_step;
        } else if (panel.IsVisible() && panel.ItemRect("AddCoins")) {
            // The panel is expected to pause the game, so a running clock behind it is a failure
            // in itself.
            if (_game.Loop().GetTime().timeScale != 0.0f) {
                Finish(1, "the panel is open but the game runs on behind it");
                break;
            }
            _moneyBefore = user->Money().Value();
            Next(Phase::AddCoins, "the debug panel is open and the game paused; money " +
                                      std::to_string(_moneyBefore) + ", tapping AddCoins");
        }
        break;
    case Phase::AddCoins:
        if (_step < 2) {
            TapOnPanel(input, "AddCoins");
        } else if (user->Money().Value() == _moneyBefore + 10000) {
            _levelBefore = progress->LevelIndex();
            Next(Phase::CompleteLevel, "money rose to " + std::to_string(user->Money().Value()) + "; level " +
                                           std::to_string(_levelBefore) + ", tapping CompleteLevel");
        } else if (_step++ > 30) {
            Finish(1, "AddCoins left the money at " + std::to_string(user->Money().Value()));
        }
        break;
    case Phase::CompleteLevel:
        if (_step < 2) {
            TapOnPanel(input, "CompleteLevel");
        } else if (progress->LevelIndex() == _levelBefore + 1) {
            Finish(0, "the level stepped to " + std::to_string(progress->LevelIndex()) +
                          "; the panel stays open");
        } else if (_step++ > 30) {
            Finish(1, "CompleteLevel left the level at " + std::to_string(progress->LevelIndex()));
        }
        break;
    case Phase::Done:
        break;
    }
}

} // namespace furrow::autoplay
