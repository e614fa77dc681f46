/*
 * Runs a purchase from earning the money to checking the books, as a state machine that handles
 * one phase per frame. BeforeInput passes the frames to the inner sell bot until that is done,
 * then closes the popup, picks a plot, walks there and waits. ChoosePlot notes the wallet and the
 * price before the walk, and Pay compares them with the state after the purchase. Failures and
 * success alike end in Finish, after which BeforeInput does nothing.
 */
#include "tools/autoplay/BuyPlotBot.h"

#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/startup/Game.h"
#include "tools/autoplay/BotSteps.h"

#include <utility>

namespace furrow::autoplay {

using engine::Vec2;

BuyPlotBot::BuyPlotBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _sell(game, out, false, timeout), _thumb(game) {}

void BuyPlotBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Report(_out, line);
}

void BuyPlotBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (GameSeconds(_game) > _timeout) {
        _thumb.Lift(input);
        // Indexed by the value of Phase, so the entries must keep the order of the enum, with the
        // empty one for Done.
        const char* phases[] = {"earning money", "closing the merchant popup", "walking to the plot",
                                "paying for the plot", ""};
        const Vec2 at = PlayerGround(_game);
        char where[64];
        std::snprintf(where, sizeof where, " at (%.1f, %.1f)", at.x, at.y);
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      phases[static_cast<int>(_phase)] + where);
        return;
    }
    switch (_phase) {
    case Phase::Sell:
        _sell.BeforeInput(input);
        if (!_sell.IsDone())
            break;
        // Without the sale's money the wait at the plot could last until the time-out, so a failed
        // sale ends the run here.
        if (_sell.ExitCode() != 0) {
            Finish(1, "the sale failed, no money earned");
            break;
        }
        _phase = Phase::ClosePopup;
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
    case Phase::Done:
        break;
    }
}

void BuyPlotBot::ClosePopup(engine::Input& input) {
    // Comparing the flag before and after the call finds the one frame in which the tap happened,
    // so the line is reported once and not on each frame of waiting.
    const bool wasTapped = _closeTapped;
    switch (CloseMerchantPopup(_game, _thumb, input, _closeTapped)) {
    case PopupClosing::Closed:
        // On failure ChoosePlot has already called Finish; setting the phase regardless would
        // overwrite Done and walk on without a route.
        if (ChoosePlot())
            _phase = Phase::WalkToPlot;
        return;
    case PopupClosing::NoCloseButton:
        Finish(1, "the merchant popup has no close button");
        return;
    case PopupClosing::Closing:
        if (_closeTapped && !wasTapped)
            Report(_out, "closed the merchant popup");
        return;
    }
}

// The first plot on offer: shown (its unlock conditions hold) and not bought.
bool BuyPlotBot::ChoosePlot() {
    if (!_game.Container().Resolve<GlobalData>().LandPlotController()) {
        Finish(1, "no land plots on this farm");
        return false;
    }
    _plot = PlotOnOffer(_game);
    std::vector<Vec2> route = _plot ? RouteToPlot(*_plot) : std::vector<Vec2>{};
    // Covers both having no plot and having a plot that shows no purchase area. Past this point
    // _plot is set and its area has the expected type, which the unchecked use of `area` below
    // relies on.
    if (route.empty()) {
        Finish(1, "no plot on offer");
        return false;
    }
    _route.Start(std::move(route));
    // Taken before the player reaches the area, so that no part of the payment is missed. The
    // price is what is left to pay, which is below the full price for a partly paid plot.
    _moneyBefore = WalletMoney(_game);
    _price = PlotPriceLeft(*_plot);
    auto* area = dynamic_cast<PurchaseLandPlotArea*>(_plot->PurchaseArea());
    _shownPrice = area->PriceLabel() ? area->PriceLabel()->GetText() : "";
    Report(_out, "to plot " + std::to_string(_plot->Index()) + " (" + _plot->Object().Path() +
                     "), its sign shows " + _shownPrice + "; " + std::to_string(_moneyBefore) +
                     " money in the wallet");
    return true;
}

void BuyPlotBot::WalkToPlot(engine::Input& input) {
    if (!_route.Follow(_thumb, input, PlayerGround(_game)))
        return;
    Report(_out, "standing in the purchase area");
    _phase = Phase::Pay;
}

void BuyPlotBot::Pay(engine::Input& input) {
    // Lifted on each frame of the wait, so the player stays standing in the area.
    _thumb.Lift(input);
    auto* area = dynamic_cast<PurchaseLandPlotArea*>(_plot->PurchaseArea());
    // Reports the sign only when its text changes, which shows the payment's progress without a
    // line per frame.
    if (area && area->PriceLabel() && area->PriceLabel()->GetText() != _shownPrice) {
        _shownPrice = area->PriceLabel()->GetText();
        Report(_out, "sign shows " + _shownPrice);
    }
    // Waiting has no limit of its own; the time-out in BeforeInput ends it.
    if (!PlotInPlay(*_plot))
        return;
    const ILevelData& levelData = *_plot->LevelData();
    const std::int64_t paid = _moneyBefore - WalletMoney(_game);
    const LandPlotConfig& record = levelData.GetLandPlotConfig(_plot->Index());
    // Both sides must agree. With 1200 money before, 900 now and 300 left to pay, `paid` is 300
    // and matches; the record must also show the full price as donated. Money earned or spent
    // elsewhere during the walk would make the check fail.
    if (paid != _price || record.DonatedCount() != record.PurchasePrice()) {
        Finish(1, "plot " + std::to_string(_plot->Index()) + " bought for " + std::to_string(paid) +
                      " money instead of " + std::to_string(_price) + " (recorded " +
                      std::to_string(record.DonatedCount()) + " of " +
                      std::to_string(record.PurchasePrice()) + ")");
        return;
    }
    Finish(0, "plot " + std::to_string(_plot->Index()) + " bought for " + std::to_string(paid) +
                  " money, its field is in play; " + std::to_string(WalletMoney(_game)) + " money left");
}

} // namespace furrow::autoplay
