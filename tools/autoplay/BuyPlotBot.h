// The `buy-plot` bot: earns money with the sell bot (a field cycle, then SELL ALL at the merchant),
// closes the merchant popup with its close button, walks along the road into the purchase area of the next
// plot on offer and stands there with the stick released until the plot is bought. It succeeds when the level
// data records the plot purchased, the wallet fell by exactly its price and the plot's field is in play. One
// line per step. Main thread; one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/BotSteps.h"
#include "tools/autoplay/SellBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace furrow {
class LandPlot;
} // namespace furrow

namespace furrow::autoplay {

class BuyPlotBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    BuyPlotBot(Game& game, std::FILE* out, double timeout = 480);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }

private:
    enum class Phase { Sell, ClosePopup, WalkToPlot, Pay, Done };

    void ClosePopup(engine::Input& input);
    bool ChoosePlot();
    void WalkToPlot(engine::Input& input);
    void Pay(engine::Input& input);
    void Finish(int exitCode, const std::string& line);

    Game& _game;
    std::FILE* _out;
    double _timeout;
    SellBot _sell;
    Thumb _thumb;
    Phase _phase = Phase::Sell;
    int _exitCode = 1;
    bool _closeTapped = false;
    LandPlot* _plot = nullptr;
    Route _route;
    std::int64_t _moneyBefore = 0;
    int _price = 0;
    std::string _shownPrice;
};

} // namespace furrow::autoplay
