// The `next-day` bot: plays a day to its end. While a plot is on offer it earns money with the sell bot
// (a field cycle, then SELL ALL at the merchant) until the wallet covers the plot's remaining price,
// closes the merchant popup, walks into the plot's purchase area and stands there until it is bought
// (one line per plot, with the game time). Once every plot is bought it taps the game window's NEXT DAY
// button, then the result window's continue button. It succeeds when the next level's scene has loaded
// with the stored level index one higher and the wallet raised by the day's reward. Main thread; one step
// per frame.
#pragma once

#include "engine/base/Math.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/BotSteps.h"
#include "tools/autoplay/SellBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace furrow {
class LandPlot;
class LandPlotController;
} // namespace furrow

namespace furrow::autoplay {

class NextDayBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    NextDayBot(Game& game, std::FILE* out, double timeout = 3600);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase {
        Begin,
        Choose,
        Earn,
        ClosePopup,
        WalkToPlot,
        Pay,
        NextDay,
        Continue,
        WaitForLevel,
        Done
    };

    void Begin();
    void Choose();
    void Earn(engine::Input& input);
    void ClosePopup(engine::Input& input);
    void WalkToPlot(engine::Input& input);
    void Pay(engine::Input& input);
    void NextDay(engine::Input& input);
    void Continue(engine::Input& input);
    void WaitForLevel();
    void Finish(int exitCode, const std::string& line);

    LandPlotController* Plots() const;
    int LevelIndex() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Thumb _thumb;
    std::unique_ptr<SellBot> _sell;
    Phase _phase = Phase::Begin;
    Phase _afterPopup = Phase::Choose;
    int _exitCode = 1;
    bool _tapped = false;
    int _levelIndex = -1;
    const LandPlotController* _dayPlots = nullptr;
    LandPlot* _plot = nullptr;
    int _price = 0;
    Route _route;
    int _bought = 0;
    int _sales = 0;
    std::int64_t _moneyBeforeReward = 0;
    int _reward = 0;
};

} // namespace furrow::autoplay
