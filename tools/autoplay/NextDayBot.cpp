/*
 * Plays a level to its end, buying plot after plot, and checks that the next one loads with the
 * reward in the wallet. Choose is the hub: it sends the bot to earn or to walk and pay, and both
 * ways lead back to it until the controller reports completion. Then come the NEXT DAY button, the
 * result window and the wait for the new level. Selling is handed to a SellBot that owns the input
 * while it runs. _afterPopup tells the shared popup step where to go on, and _tapped must be
 * cleared before the steps that read it.
 */
#include "tools/autoplay/NextDayBot.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/StartupManager.h"
#include "game/machines/PlayerController.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MainWindow.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/ResultWindow.h"
#include "tools/autoplay/BotSteps.h"

#include <cstdio>
#include <utility>

namespace furrow::autoplay {

using engine::Vec2;

namespace {

const char* NextDayPhaseName(int phase) {
    // Indexed by the phase's number, so the order has to match the enum.
    const char* names[] = {"starting",
                           "choosing a plot",
                           "earning money",
                           "closing the merchant popup",
                           "walking to the plot",
                           "paying for the plot",
                           "tapping NEXT DAY",
                           "tapping continue",
                           "waiting for the next level",
                           ""};
    return names[phase];
}
} // namespace

NextDayBot::NextDayBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game) {}

const char* NextDayBot::Activity() const {
    return NextDayPhaseName(static_cast<int>(_phase));
}

void NextDayBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Report(_out, line);
}

// Looked up anew on each call and not kept, because WaitForLevel recognises the next level by a
// different controller.
LandPlotController* NextDayBot::Plots() const {
    return _game.Container().Resolve<GlobalData>().LandPlotController();
}

// Gives -1 when there is no progress data.
int NextDayBot::LevelIndex() const {
    const IProgressData* progress = _game.Container().TryResolve<IProgressData>();
    return progress ? progress->LevelIndex() : -1;
}

void NextDayBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (GameSeconds(_game) > _timeout) {
        // The stick is released first, as nothing runs after Finish to do it.
        _thumb.Lift(input);
        char where[64];
        const Vec2 at = PlayerGround(_game);
        std::snprintf(where, sizeof where, " at (%.1f, %.1f)", at.x, at.y);
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity() + where + ", " + std::to_string(_bought) + " plots bought");
        return;
    }
    switch (_phase) {
    case Phase::Begin:
        Begin();
        break;
    case Phase::Choose:
        Choose();
        break;
    case Phase::Earn:
        Earn(input);
        break;
    case Phase::ClosePopup:
        ClosePopup(input);
        break;
    case Phase::WalkToPlot:
        WalkToPlot(input);
        break;
    case Phase::Pay:
        Pay(input);
        break;
    case Phase::NextDay:
        NextDay(input);
        break;
    case Phase::Continue:
        Continue(input);
        break;
    case Phase::WaitForLevel:
        WaitForLevel();
        break;
    case Phase::Done:
        break;
    }
}

void NextDayBot::Begin() {
    const LandPlotController* plots = Plots();
    // Later phases use the controller and the player without checking, so the bot does not start
    // before both exist and the thumb is ready.
    if (!plots || !_thumb.Ready() ||
        !_game.Container().Resolve<GlobalData>().PlayerController().Value().Get())
        return;
    // A thumb waits for the loading screen to go: what it covers cannot be seen to be tapped.
    if (_game.Scenes().PersistentScene().FindComponent<StartupManager>(true))
        return;
    // The level's index and controller are kept as the day's starting point; WaitForLevel compares
    // the new level with them.
    _levelIndex = LevelIndex();
    _dayPlots = plots;
    int bought = 0;
    for (const auto& plot : plots->LandPlots())
        bought += plot.Get() && plot->IsPurchased() ? 1 : 0;
    Report(_out, "next-day on level " + std::to_string(_levelIndex) + ", " + std::to_string(bought) + " of " +
                     std::to_string(plots->LandPlots().size()) + " plots bought; " +
                     std::to_string(WalletMoney(_game)) + " money in the wallet");
    _phase = Phase::Choose;
}

// The first plot on offer (shown and not bought); earn first when the wallet does not cover it.
void NextDayBot::Choose() {
    const LandPlotController* plots = Plots();
    // Tested before looking for an offer, so that a finished farm is not taken for the failure
    // below.
    if (plots->IsCompleted()) {
        Report(_out, "every plot bought at " + std::to_string(static_cast<int>(GameSeconds(_game))) + " s");
        _phase = Phase::NextDay;
        return;
    }
    _plot = PlotOnOffer(_game);
    // No plot on offer gives an empty route too, so one test covers both cases.
    std::vector<Vec2> route = _plot ? RouteToPlot(*_plot) : std::vector<Vec2>{};
    if (route.empty()) {
        Finish(1, "plots are left to buy but none is on offer");
        return;
    }
    _price = PlotPriceLeft(*_plot);
    // With 150 in the wallet and 200 to pay the bot sells first; with exactly 200 it walks.
    if (WalletMoney(_game) < _price) {
        // A fresh bot for one sale. Choose compares wallet and price again afterwards, so a dear
        // plot takes as many sales as it needs.
        _sell = std::make_unique<SellBot>(_game, _out, false, _timeout);
        _phase = Phase::Earn;
        return;
    }
    _route.Start(std::move(route));
    _phase = Phase::WalkToPlot;
}

void NextDayBot::Earn(engine::Input& input) {
    // The sale is driven from here one frame at a time, and the time-out in BeforeInput still
    // applies to it.
    _sell->BeforeInput(input);
    if (!_sell->IsDone())
        return;
    if (_sell->ExitCode() != 0) {
        Finish(1, "a sale failed after " + std::to_string(_sales) + " sales");
        return;
    }
    ++_sales;
    _sell.reset();
    // ClosePopup hands this flag on to its helper, so it must not carry over from an earlier
    // popup.
    _tapped = false;
    _afterPopup = Phase::Choose;
    _phase = Phase::ClosePopup;
}

void NextDayBot::ClosePopup(engine::Input& input) {
    // Called each frame until the popup is closed or proves to have no close button; _afterPopup
    // was set by whichever phase came here.
    switch (CloseMerchantPopup(_game, _thumb, input, _tapped)) {
    case PopupClosing::Closed:
        _phase = _afterPopup;
        return;
    case PopupClosing::NoCloseButton:
        Finish(1, "the merchant popup has no close button");
        return;
    case PopupClosing::Closing:
        return;
    }
}

void NextDayBot::WalkToPlot(engine::Input& input) {
    if (_route.Follow(_thumb, input, PlayerGround(_game)))
        _phase = Phase::Pay;
}

void NextDayBot::Pay(engine::Input& input) {
    // The player stands still in the purchase area while the money is paid; the phase lasts until
    // the plot is in play or the time runs out.
    _thumb.Lift(input);
    if (!PlotInPlay(*_plot))
        return;
    ++_bought;
    char line[160];
    std::snprintf(line, sizeof line, "plot %d bought for %d money at %.1f s; %lld money left", _plot->Index(),
                  _price, GameSeconds(_game), static_cast<long long>(WalletMoney(_game)));
    Report(_out, line);
    // The plot is dealt with, and Choose picks the next one or sees that none is left.
    _plot = nullptr;
    _phase = Phase::Choose;
}

// The button is the game window's: a popup left open (or a purchase's camera show) is waited out.
void NextDayBot::NextDay(engine::Input& input) {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    Window* current = ui ? ui->Current() : nullptr;
    // A popup can still be open after the last purchase. It is closed first, and the bot then
    // returns to this phase.
    if (dynamic_cast<MerchantPopup*>(current)) {
        _tapped = false;
        _afterPopup = Phase::NextDay;
        _phase = Phase::ClosePopup;
        return;
    }
    // The touch is a push of the stick on one frame and a lift on the next, repeated until the
    // main window gives way.
    if (dynamic_cast<MainWindow*>(current)) {
        // A farm restored whole: the day still starts with the first touch.
        if (_thumb.IsHolding())
            _thumb.Lift(input);
        else
            _thumb.Steer(input, {0, 1});
        return;
    }
    // Under a window of another kind the cast gives null, and the phase waits.
    auto* window = dynamic_cast<GameWindow*>(current);
    engine::Button* button = window ? window->NextDayButton() : nullptr;
    if (!button || !button->Object().ActiveInHierarchy())
        return;
    const auto* rect = button->Object().GetComponent<engine::RectTransform>();
    if (!rect) {
        Finish(1, "the NEXT DAY button has no rectangle");
        return;
    }
    if (!_thumb.Tap(input, *rect))
        return;
    Report(_out, "tapped NEXT DAY at " + std::to_string(static_cast<int>(GameSeconds(_game))) + " s");
    // Continue takes its readings while this is false, so it is cleared for the result window.
    _tapped = false;
    _phase = Phase::Continue;
}

void NextDayBot::Continue(engine::Input& input) {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    auto* window = ui ? dynamic_cast<ResultWindow*>(ui->Current()) : nullptr;
    engine::Button* button = window ? window->ContinueButton() : nullptr;
    // The button must be shown and also accept input before the bot presses it.
    if (!button || !button->Object().ActiveInHierarchy() || !button->IsInteractable())
        return;
    const auto* rect = button->Object().GetComponent<engine::RectTransform>();
    if (!rect) {
        Finish(1, "the result window's continue button has no rectangle");
        return;
    }
    // Taken once, before the first press, because the tap brings the reward and a later reading
    // could already include it. A press lasts several calls of Tap, so the flag is set without
    // waiting for the tap to complete.
    if (!_tapped) {
        _moneyBeforeReward = WalletMoney(_game);
        const LevelSettings* settings = _game.Container().TryResolve<LevelSettings>();
        _reward = settings ? settings->CompleteCoinCount() : 0;
        const engine::Text* label = window->CompleteRewardLabel();
        Report(_out, "result window shows " + (label ? label->GetText() : std::string("no reward")));
    }
    _tapped = true;
    if (!_thumb.Tap(input, *rect))
        return;
    Report(_out, "tapped continue");
    _phase = Phase::WaitForLevel;
}

void NextDayBot::WaitForLevel() {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    const LandPlotController* plots = Plots();
    // The main window alone does not prove a new level: the controller must also differ from the
    // one the day began with.
    if (!ui || !dynamic_cast<MainWindow*>(ui->Current()) || !plots || plots == _dayPlots)
        return;
    const LevelSettings& settings = _game.Container().Resolve<LevelSettings>();
    // The scene is looked up for the following index: after level 3 it is the one configured for
    // level 4.
    const std::string expected = settings.GetLevelConfig(_levelIndex + 1).SceneName;
    const engine::Scene* scene = _game.Scenes().ActiveScene();
    const std::string loaded = scene ? scene->Name() : std::string();
    const std::int64_t money = WalletMoney(_game);
    // Index, scene and money must all match exactly. With 120 before the tap and a reward of 500,
    // the wallet has to hold 620.
    if (LevelIndex() != _levelIndex + 1 || loaded != expected || money != _moneyBeforeReward + _reward) {
        Finish(1, "after the day: level index " + std::to_string(LevelIndex()) + " (expected " +
                      std::to_string(_levelIndex + 1) + "), scene " + loaded + " (expected " + expected +
                      "), " + std::to_string(money) + " money (expected " +
                      std::to_string(_moneyBeforeReward + _reward) + ")");
        return;
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "level %d loaded (%s) at %.1f s with %lld money (the reward %d carried over)", LevelIndex(),
                  loaded.c_str(), GameSeconds(_game), static_cast<long long>(money), _reward);
    // The one place where the bot ends with exit code 0.
    Finish(0, line);
}

} // namespace furrow::autoplay
