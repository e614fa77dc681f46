#include "tools/autoplay/BuyPlotBot.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/Field.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/PurchaseLandPlotArea.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPlotArrivedDistance = 0.35f;
} // namespace

BuyPlotBot::BuyPlotBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _sell(game, out, false, timeout), _thumb(game) {}

double BuyPlotBot::Now() const {
    return _game.Loop().GetTime().time;
}

void BuyPlotBot::Say(const std::string& line) {
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

void BuyPlotBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Say(line);
}

Vec2 BuyPlotBot::PlayerPosition() const {
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const Vec3 p = player ? player->GetTransform().Position() : Vec3(0);
    return {p.x, p.z};
}

std::int64_t BuyPlotBot::Money() const {
    const IUser* user = _game.Container().TryResolve<IUser>();
    return user ? user->Money().Value() : 0;
}

void BuyPlotBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (Now() > _timeout) {
        _thumb.Lift(input);
        const char* phases[] = {"earning money", "closing the merchant popup", "walking to the plot",
                                "paying for the plot", ""};
        const Vec2 at = PlayerPosition();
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
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    auto* popup = ui ? dynamic_cast<MerchantPopup*>(ui->Current()) : nullptr;
    if (!popup || !popup->Object().ActiveInHierarchy()) {
        if (ChoosePlot())
            _phase = Phase::WalkToPlot;
        return;
    }
    if (_closeTapped)
        return; // closing
    engine::SceneObject* close = popup->Object().Find("Panel/Close");
    const auto* rect = close ? close->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        Finish(1, "the merchant popup has no close button");
        return;
    }
    if (_thumb.Tap(input, *rect)) {
        _closeTapped = true;
        Say("closed the merchant popup");
    }
}

// The first plot on offer: shown (its unlock conditions hold) and not bought.
bool BuyPlotBot::ChoosePlot() {
    const LandPlotController* controller = _game.Container().Resolve<GlobalData>().LandPlotController();
    if (!controller) {
        Finish(1, "no land plots on this farm");
        return false;
    }
    for (const auto& handle : controller->LandPlots()) {
        LandPlot* plot = handle.Get();
        if (plot && plot->Object().ActiveInHierarchy() && !plot->IsPurchased()) {
            _plot = plot;
            break;
        }
    }
    auto* area = _plot ? dynamic_cast<PurchaseLandPlotArea*>(_plot->PurchaseArea()) : nullptr;
    if (!area || !area->Object().ActiveInHierarchy()) {
        Finish(1, "no plot on offer");
        return false;
    }
    Vec3 at = area->GetTransform().Position();
    if (const auto* box = area->Object().GetComponent<engine::BoxCollider>())
        at = area->GetTransform().TransformPoint(box->Center());
    // Down the middle road, then across to the plot.
    _route = {{0, 10}, {0, at.z}, {at.x, at.z}};
    _next = 0;
    _moneyBefore = Money();
    const LandPlotConfig& record = _plot->LevelData()->GetLandPlotConfig(_plot->Index());
    _price = record.PurchasePrice() - record.DonatedCount();
    _shownPrice = area->PriceLabel() ? area->PriceLabel()->GetText() : "";
    Say("to plot " + std::to_string(_plot->Index()) + " (" + _plot->Object().Path() + "), its sign shows " +
        _shownPrice + "; " + std::to_string(_moneyBefore) + " money in the wallet");
    return true;
}

void BuyPlotBot::WalkToPlot(engine::Input& input) {
    const Vec2 offset = _route[_next] - PlayerPosition();
    if (glm::length(offset) < kPlotArrivedDistance) {
        if (++_next == _route.size()) {
            _thumb.Lift(input);
            Say("standing in the purchase area");
            _phase = Phase::Pay;
            return;
        }
    }
    _thumb.Steer(input, _route[_next] - PlayerPosition());
}

void BuyPlotBot::Pay(engine::Input& input) {
    _thumb.Lift(input);
    auto* area = dynamic_cast<PurchaseLandPlotArea*>(_plot->PurchaseArea());
    if (area && area->PriceLabel() && area->PriceLabel()->GetText() != _shownPrice) {
        _shownPrice = area->PriceLabel()->GetText();
        Say("sign shows " + _shownPrice);
    }
    const ILevelData& levelData = *_plot->LevelData();
    if (!levelData.IsLandPlotPurchased(_plot->Index()))
        return;
    const Field* field = _plot->GetField();
    if (field && !field->Object().ActiveInHierarchy())
        return;
    const std::int64_t paid = _moneyBefore - Money();
    const LandPlotConfig& record = levelData.GetLandPlotConfig(_plot->Index());
    if (paid != _price || record.DonatedCount() != record.PurchasePrice()) {
        Finish(1, "plot " + std::to_string(_plot->Index()) + " bought for " + std::to_string(paid) +
                      " money instead of " + std::to_string(_price) + " (recorded " +
                      std::to_string(record.DonatedCount()) + " of " +
                      std::to_string(record.PurchasePrice()) + ")");
        return;
    }
    Finish(0, "plot " + std::to_string(_plot->Index()) + " bought for " + std::to_string(paid) +
                  " money, its field is in play; " + std::to_string(Money()) + " money left");
}

} // namespace furrow::autoplay
