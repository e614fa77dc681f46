#include "tools/autoplay/SellBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/Merchant.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"

#include <cmath>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kArrivedDistance = 0.35f;
} // namespace

SellBot::SellBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _cycle(game, out), _thumb(game) {}

double SellBot::Now() const {
    return _game.Loop().GetTime().time;
}

void SellBot::Say(const std::string& line) {
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

void SellBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Say(line);
}

Vec2 SellBot::PlayerPosition() const {
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const Vec3 p = player ? player->GetTransform().Position() : Vec3(0);
    return {p.x, p.z};
}

std::int64_t SellBot::Money() const {
    const IUser* user = _game.Container().TryResolve<IUser>();
    return user ? user->Money().Value() : 0;
}

MerchantPopup* SellBot::OpenPopup() const {
    UISystem* ui = _game.Container().TryResolve<UISystem>();
    auto* popup = ui ? dynamic_cast<MerchantPopup*>(ui->Current()) : nullptr;
    return popup && popup->Object().ActiveInHierarchy() ? popup : nullptr;
}

void SellBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (_firstTouch < 0)
        if (const auto* flow = _game.Container().TryResolve<LevelFlowController>(); flow && flow->IsStarted())
            _firstTouch = Now();
    if (Now() > _timeout) {
        _thumb.Lift(input);
        const char* phases[] = {"playing the field", "walking to the merchant", "waiting for the popup",
                                "selling",           "checking the sale",       ""};
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      phases[static_cast<int>(_phase)]);
        return;
    }
    switch (_phase) {
    case Phase::Cycle:
        _cycle.BeforeInput(input);
        if (!_cycle.IsDone())
            break;
        if (_cycle.ExitCode() != 0) {
            Finish(1, "the field cycle failed, nothing to sell");
            break;
        }
        _phase = Phase::WalkToMerchant;
        break;
    case Phase::WalkToMerchant:
        WalkToMerchant(input);
        break;
    case Phase::WaitForPopup:
        WaitForPopup(input);
        break;
    case Phase::SellAll:
        SellAll(input);
        break;
    case Phase::CheckSale:
        CheckSale();
        break;
    case Phase::Done:
        break;
    }
}

// Along the road: to the crossing, up the east spur, into the area in front of the stall.
void SellBot::WalkToMerchant(engine::Input& input) {
    if (!_merchant) {
        engine::SceneManager& scenes = _game.Scenes();
        for (size_t i = 0; i < scenes.SceneCount() && !_merchant; ++i)
            _merchant = scenes.SceneAt(i).FindComponent<Merchant>();
        if (!_merchant) {
            Finish(1, "no merchant on this farm");
            return;
        }
        const Vec3 at = _merchant->GetTransform().Position();
        Vec3 area = at;
        if (const auto* box = _merchant->Object().GetComponent<engine::BoxCollider>())
            area += box->Center();
        _route = {{0, 10}, {area.x, 12}, {area.x, area.z}};
        _next = 0;
        Say("to the merchant");
    }
    const Vec2 offset = _route[_next] - PlayerPosition();
    if (glm::length(offset) < kArrivedDistance) {
        if (++_next == _route.size()) {
            _thumb.Lift(input);
            _waitFrames = 0;
            _phase = Phase::WaitForPopup;
            return;
        }
    }
    _thumb.Steer(input, _route[_next] - PlayerPosition());
}

void SellBot::WaitForPopup(engine::Input& input) {
    _thumb.Lift(input);
    MerchantPopup* popup = OpenPopup();
    if (!popup) {
        _waitFrames = 0;
        return;
    }
    // Let it finish appearing, as a player's eye would.
    if (++_waitFrames < 20)
        return;
    const PlayerController* player = _game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const IHarvestBackpack* store = player ? player->HarvestBackpack() : nullptr;
    const HarvestSettings& prices = _game.Container().Resolve<HarvestSettings>();
    _expectedGain = 0;
    _carried.clear();
    for (HarvestType type : popup->HarvestTypes()) {
        const int count = store ? store->GetCount(type) : 0;
        const HarvestConfig* config = prices.GetConfig(type);
        if (count <= 0 || !config)
            continue;
        _expectedGain += static_cast<std::int64_t>(count) * config->SellingPrice;
        _carried += (_carried.empty() ? "" : ", ") + std::to_string(count) + " " +
                    EnumTraits<HarvestType>::ToName(type) + " at " + std::to_string(config->SellingPrice);
    }
    _moneyBefore = Money();
    Say("merchant popup open with " + std::to_string(popup->HarvestTypes().size()) + " crops; carrying " +
        (_carried.empty() ? std::string("nothing it buys") : _carried));
    _waitFrames = 0;
    _phase = Phase::SellAll;
}

void SellBot::SellAll(engine::Input& input) {
    MerchantPopup* popup = OpenPopup();
    const engine::Button* button = popup ? popup->SellAllButton() : nullptr;
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        Finish(1, "the merchant popup has no SELL ALL button");
        return;
    }
    if (_thumb.Tap(input, *rect)) {
        _waitFrames = 0;
        _phase = Phase::CheckSale;
    }
}

void SellBot::CheckSale() {
    if (++_waitFrames < 3)
        return;
    const std::int64_t gain = Money() - _moneyBefore;
    const double since = _firstTouch >= 0 ? Now() - _firstTouch : Now();
    MerchantPopup* popup = OpenPopup();
    const bool grey = popup && popup->IsSellAllGrey();
    if (_expectedGain > 0 && gain == _expectedGain && grey) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", since);
        Finish(0, "sold " + _carried + " for " + std::to_string(gain) + " money, " + seconds +
                      " s after the first touch");
        return;
    }
    Finish(1, "the sale paid " + std::to_string(gain) + " instead of " + std::to_string(_expectedGain) +
                  (grey ? "" : " and SELL ALL is not grey"));
}

} // namespace furrow::autoplay
