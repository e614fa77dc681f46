/*
 * Plays a field cycle, optionally turns the crop into a product at the converter, and sells what
 * the player carries through the merchant's popup. BeforeInput is a phase machine: walking phases
 * follow the shared _route, and the others wait for a change in the game before they set the next
 * phase and, where needed, the next route. _waitFrames is shared by the popup phases, so it is set
 * back to zero on the way from one to the next. WaitForPopup works out the expected gain and notes
 * the wallet just before the sale, and CheckSale compares the real gain with it.
 */
#include "tools/autoplay/SellBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/Converter.h"
#include "game/buildings/ConverterAreas.h"
#include "game/buildings/Merchant.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"
#include "tools/autoplay/BotSteps.h"

#include <algorithm>
#include <cmath>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

// The field-cycle bot gets the same stream and timeout, and both the plain and the converting run
// begin with it.
SellBot::SellBot(Game& game, std::FILE* out, bool convertFirst, double timeout)
    : _game(game), _out(out), _timeout(timeout), _cycle(game, out, timeout), _thumb(game),
      _convertFirst(convertFirst) {}

void SellBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Report(_out, line);
}

const char* SellBot::Activity() const {
    // Indexed by the Phase value, so a new phase needs its text at the same place; the last, empty
    // one belongs to Done.
    const char* phases[] = {"playing the field",       "walking to the converter",
                            "unloading the crop",      "waiting for the batches",
                            "walking to the products", "picking the products up",
                            "walking to the merchant", "tapping the merchant's bubble",
                            "waiting for the popup",   "selling",
                            "checking the sale",       ""};
    return phases[static_cast<int>(_phase)];
}

void SellBot::BeforeInput(engine::Input& input) {
    // Once done, the input is left alone, so a bot that wraps this one can steer from then on.
    if (_phase == Phase::Done)
        return;
    // Caught once, on the first frame that finds the level started; a negative value means not
    // yet. CheckSale measures its reported time from here.
    if (_firstTouch < 0)
        if (const auto* flow = _game.Container().TryResolve<LevelFlowController>(); flow && flow->IsStarted())
            _firstTouch = GameSeconds(_game);
    // The limit is held against the game clock itself, not against the time since this bot was
    // created.
    if (GameSeconds(_game) > _timeout) {
        _thumb.Lift(input);
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity());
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
        // FindConverter sets the next phase itself, ToInput or Done on failure, so the break must
        // keep WalkToMerchant from overwriting it.
        if (_convertFirst) {
            FindConverter();
            break;
        }
        _phase = Phase::WalkToMerchant;
        break;
    case Phase::ToInput:
        if (_route.Follow(_thumb, input, PlayerGround(_game)))
            _phase = Phase::Unload;
        break;
    case Phase::Unload:
        Unload(input);
        break;
    case Phase::WaitForBatches:
        WaitForBatches(input);
        break;
    case Phase::ToOutput:
        if (_route.Follow(_thumb, input, PlayerGround(_game)))
            _phase = Phase::PickUp;
        break;
    case Phase::PickUp:
        PickUp(input);
        break;
    case Phase::WalkToMerchant:
        WalkToMerchant(input);
        break;
    case Phase::TapBubble:
        TapBubble(input);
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

namespace {

// Where an area's trigger box sits on the ground.
Vec2 AreaCentre(const engine::Component& area) {
    // Starts from the object's position and adds the box's centre when there is a box. The centre
    // is added as it stands, with no rotation or scale applied.
    Vec3 at = area.GetTransform().Position();
    if (const auto* box = area.Object().GetComponent<engine::BoxCollider>())
        at += box->Center();
    return {at.x, at.z};
}

// No player and no backpack both count as zero.
int PlayerCount(Game& game, HarvestType type) {
    const PlayerController* player = game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    const IHarvestBackpack* store = player ? player->HarvestBackpack() : nullptr;
    return store ? store->GetCount(type) : 0;
}

} // namespace

// Along the road to the converter's input area, approached from the road so the output area is left alone.
void SellBot::FindConverter() {
    engine::SceneManager& scenes = _game.Scenes();
    const ConverterActivationArea* in = nullptr;
    const ConverterCollectionArea* out = nullptr;
    // The areas are looked up in the same pass as the converter, so all three come from one scene.
    // The loop ends at the first scene that has a converter, even if an area is absent there.
    for (size_t i = 0; i < scenes.SceneCount() && !_converter; ++i) {
        _converter = scenes.SceneAt(i).FindComponent<Converter>();
        in = scenes.SceneAt(i).FindComponent<ConverterActivationArea>();
        out = scenes.SceneAt(i).FindComponent<ConverterCollectionArea>();
    }
    if (!_converter || !in || !out) {
        Finish(1, "no converter with its two areas on this farm");
        return;
    }
    _inputArea = AreaCentre(*in);
    _outputArea = AreaCentre(*out);
    // The road runs at z 9.3. For an input area at (-6, 13) the legs are (0, 9.3), (-6, 9.3), (-6,
    // 13), so the last one enters the area straight from the road.
    _route.Start({{0, 9.3f}, {_inputArea.x, 9.3f}, _inputArea});
    Report(_out, "to the " + _converter->Object().Name() + "'s input area");
    _phase = Phase::ToInput;
}

void SellBot::Unload(engine::Input& input) {
    _thumb.Lift(input);
    // The player stands still in the area until none of the recipe's ingredients is left in the
    // backpack; one remaining piece of any of them keeps this phase waiting.
    const RecipeConfig& recipe = _converter->RecipeConfig();
    for (const auto& ingredient : recipe.Input)
        if (PlayerCount(_game, ingredient.HarvestType) > 0)
            return;
    // Summed over the ingredients for the report alone; nothing is decided by it.
    int held = 0;
    for (const auto& ingredient : recipe.Input)
        held += _converter->HarvestBackpack()->GetCount(ingredient.HarvestType);
    Report(_out, "unloaded; the " + _converter->Object().Name() + " holds " + std::to_string(held) +
                     " of its inputs");
    // Out of both areas while the batches run.
    _route.Start({{_inputArea.x, 9.3f}, {_outputArea.x, 9.3f}});
    _phase = Phase::WaitForBatches;
}

void SellBot::WaitForBatches(engine::Input& input) {
    if (!_route.Follow(_thumb, input, PlayerGround(_game)))
        return;
    // The second test covers the gap between two batches: nothing is being produced then, but the
    // converter has enough for another. Without it the bot would count the products too early.
    if (_converter->IsProducing() || (_converter->IsHarvestEnough() && _converter->CanProduce()))
        return;
    const HarvestType product = _converter->RecipeConfig().Output.HarvestType;
    // This count becomes the amount PickUp waits for.
    _products = _converter->HarvestBackpack()->GetCount(product);
    Report(_out, "the batches are done: " + std::to_string(_products) + " " +
                     EnumTraits<HarvestType>::ToName(product));
    _route.Start({_outputArea});
    _phase = Phase::ToOutput;
}

void SellBot::PickUp(engine::Input& input) {
    _thumb.Lift(input);
    const HarvestType product = _converter->RecipeConfig().Output.HarvestType;
    // Compares the player's whole stock of the product with the count noted at the converter; when
    // that count is zero the phase passes at once.
    if (PlayerCount(_game, product) < _products)
        return;
    Report(_out, "picked up " + std::to_string(_products) + " " + EnumTraits<HarvestType>::ToName(product));
    // Back to the road first, then east along it. WalkToMerchant adds its own legs to this route,
    // so it must be set before the phase changes.
    _route.Start({{_outputArea.x, 9.3f}, {8, 9.3f}});
    _phase = Phase::WalkToMerchant;
}

// Along the road: to the crossing, up the east spur, to a stride short of the area in front of the stall,
// where the bubble over it shows: the popup the bot sells in is the one its tap opens.
void SellBot::WalkToMerchant(engine::Input& input) {
    // The search and the route planning run once, on the first frame of this phase; after that
    // _merchant is set and only the walking remains.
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
        float nearEdge = area.z;
        if (const auto* box = _merchant->Object().GetComponent<engine::BoxCollider>()) {
            area += box->Center();
            // The southern side of the trigger box, the one the player comes from. Without a box,
            // the merchant's own position serves as the edge.
            nearEdge = area.z - box->Size().z * 0.5f;
        }
        // From the field by the crossing; from the converter along the road it already walks.
        if (_route.points.empty())
            _route.Start({{0, 10}});
        // Added at the end, so the legs already in the route are walked first. With the area's
        // near edge at z 15 the player stops at 13.5; with the edge at 13, 11.5 is raised to 12,
        // so the last leg never turns back south.
        _route.points.insert(_route.points.end(), {{area.x, 12}, {area.x, std::max(12.0f, nearEdge - 1.5f)}});
        Report(_out, "to the merchant");
    }
    if (!_route.Follow(_thumb, input, PlayerGround(_game)))
        return;
    _waitFrames = 0;
    _phase = Phase::TapBubble;
}

void SellBot::TapBubble(engine::Input& input) {
    _thumb.Lift(input);
    const UIWorldMerchantBubble* bubble = _game.Container().TryResolve<UIWorldMerchantBubble>();
    const WorldButton* button = bubble ? bubble->Button() : nullptr;
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    // A missing button ends the run, while a bubble that is merely hidden is waited for below.
    if (!rect) {
        Finish(1, "the merchant's bubble has no button");
        return;
    }
    // Shown once the player is near and the game window is in front (the bubble takes taps only then).
    const UISystem* ui = _game.Container().TryResolve<UISystem>();
    // The counter stands last in the chain, so it rises only in frames where the bubble is shown
    // and the game window is in front. Ten such frames must pass; others pause the count without
    // clearing it.
    if (!bubble->IsShown() || !ui || !dynamic_cast<const GameWindow*>(ui->Current()) || ++_waitFrames < 10)
        return;
    // True for a single frame, since later frames count on to 11 and beyond; the line is printed
    // once however long the tap takes.
    if (_waitFrames == 10)
        Report(_out, "tapping the merchant's bubble");
    // Called again each frame until it returns true; only then does the phase change.
    if (_thumb.Tap(input, *rect)) {
        _waitFrames = 0;
        _phase = Phase::WaitForPopup;
    }
}

void SellBot::WaitForPopup(engine::Input& input) {
    _thumb.Lift(input);
    MerchantPopup* popup = OpenMerchantPopup(_game);
    // Clearing the count here means the popup must stay open for the whole wait without a break.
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
    // Only crops the popup lists are counted, and those with no stock or no price are skipped.
    // Carrying 12 of one crop at 5 and 3 of another at 20 gives 60 + 60 = 120.
    for (HarvestType type : popup->HarvestTypes()) {
        const int count = store ? store->GetCount(type) : 0;
        const HarvestConfig* config = prices.GetConfig(type);
        if (count <= 0 || !config)
            continue;
        _expectedGain += static_cast<std::int64_t>(count) * config->SellingPrice;
        _carried += (_carried.empty() ? "" : ", ") + std::to_string(count) + " " +
                    EnumTraits<HarvestType>::ToName(type) + " at " + std::to_string(config->SellingPrice);
    }
    // Read in the same frame as the backpack, so the wallet and the expected gain describe the
    // same moment.
    _moneyBefore = WalletMoney(_game);
    Report(_out, "merchant popup open with " + std::to_string(popup->HarvestTypes().size()) +
                     " crops; carrying " + (_carried.empty() ? std::string("nothing it buys") : _carried));
    _waitFrames = 0;
    _phase = Phase::SellAll;
}

void SellBot::SellAll(engine::Input& input) {
    // The popup is looked up anew each frame; if it closes before the tap is complete, there is no
    // button and the run fails.
    MerchantPopup* popup = OpenMerchantPopup(_game);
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
    // The first two frames after the tap are let pass and the third one checks, which gives the
    // sale time to reach the wallet and the button.
    if (++_waitFrames < 3)
        return;
    const std::int64_t gain = WalletMoney(_game) - _moneyBefore;
    // Without a recorded first touch, the time is counted from the start of the game clock.
    const double since = _firstTouch >= 0 ? GameSeconds(_game) - _firstTouch : GameSeconds(_game);
    MerchantPopup* popup = OpenMerchantPopup(_game);
    const bool grey = popup && popup->IsSellAllGrey();
    // The gain must match exactly, and a sale with nothing to sell counts as a failure because the
    // expected gain must be above zero. A popup that has closed counts as not grey.
    if (_expectedGain > 0 && gain == _expectedGain && grey) {
        // Formatted by hand for one decimal place; std::to_string would print six.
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
