/*
 * Plays one whole sowing cycle by feeding the thumb's touches into the input, and builds the bots
 * by script name. BeforeInput runs one step per frame, chosen by _phase, and a step that changes
 * _phase takes effect on the next frame. A purchase leads back to the search for a field, and
 * falling out of the tractor leads from driving back to entering it, so these steps can run more
 * than once. Positions are read from the game each frame. Stage changes arrive through a
 * subscription that fills _stages, and the length of that list ends the drive.
 */
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/BuyPlotBot.h"
#include "tools/autoplay/DebugMenuBot.h"
#include "tools/autoplay/NextDayBot.h"
#include "tools/autoplay/OrdersBot.h"
#include "tools/autoplay/SellBot.h"
#include "tools/autoplay/StaffBot.h"
#include "tools/autoplay/TutorialBot.h"
#include "tools/autoplay/UpgradeBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/hud/ChangeCharacterButton.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {

// How far past the last tile of a row the tractor drives: the tool trails about a unit behind it, and
// the tractor must stay inside the field's box, or it turns back into the farmer.
constexpr float kRowOverrun = 0.6f;
// Distances are in world units on the ground. This one is for points that must really be reached:
// the sign and the serpentine's turns.
constexpr float kArrivedDistance = 0.3f;
// Looser than arriving, so that the walk along the road cuts its corners without slowing down at
// them.
constexpr float kPassingDistance = 1.0f;

std::string StageName(SowingStateType stage) {
    return EnumTraits<SowingStateType>::ToName(stage);
}

} // namespace

FieldCycleBot::FieldCycleBot(Game& game, std::FILE* out, double timeout, std::optional<HarvestType> crop)
    : _game(game), _out(out), _timeout(timeout), _crop(crop), _thumb(game) {
    _stages.reserve(8); // a cycle's stages: none is noted with an allocation mid-drive
}

// Seconds on the game loop's own clock, not counted from the bot's creation.
double FieldCycleBot::Now() const {
    return _game.Loop().GetTime().time;
}

// Null until the global data exists and holds a player. FindField holds the bot back until then,
// and the later phases use the result without a check.
PlayerController* FieldCycleBot::Player() const {
    GlobalData* global = _game.Container().TryResolve<GlobalData>();
    return global ? global->PlayerController().Value().Get() : nullptr;
}

// Drops the height: the ground's x and z become x and y of the result, so the y of each route
// point and waypoint is a world z.
Vec2 FieldCycleBot::PlayerPosition() const {
    const Vec3 p = Player()->GetTransform().Position();
    return {p.x, p.z};
}

const char* FieldCycleBot::Activity() const {
    // Indexed by Phase, so the order must follow the enum. HeadlessPlay::PlayUntil compares this
    // text exactly, so rewording an entry changes what its callers have to ask for.
    const char* phases[] = {"looking for a field",
                            "buying the first field",
                            "walking to the field",
                            "getting into the tractor",
                            "driving",
                            "waiting for the crop",
                            ""};
    return phases[static_cast<int>(_phase)];
}

void FieldCycleBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    // The limit is compared with the loop's clock itself: with 300, a bot that takes over at 250
    // seconds has 50 left.
    if (Now() > _timeout) {
        // Lift comes before Finish because BeforeInput returns at once when Done, and nothing
        // would release a held stick after that.
        Lift(input);
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity());
        return;
    }
    switch (_phase) {
    case Phase::FindField:
        FindField();
        break;
    case Phase::BuyField:
        BuyField(input);
        break;
    case Phase::WalkToField:
        WalkToField(input);
        break;
    case Phase::EnterTractor:
        EnterTractor(input);
        break;
    case Phase::Drive:
        Drive(input);
        break;
    case Phase::CollectCrop:
        CollectCrop(input);
        break;
    case Phase::Done:
        break;
    }
}

// ---------------------------------------------------------------- finding the first field

void FieldCycleBot::FindField() {
    // Both may take some frames to appear after the boot; until then the phase simply repeats.
    if (!Player() || !_thumb.Ready())
        return;
    // Runs again after a purchase. The plot then counts as bought, the plan returns false and the
    // search below goes on.
    if (PlanFirstPurchase()) {
        _phase = Phase::BuyField;
        return;
    }
    // The first field: the prepared one on the lowest plot.
    PlantingField* first = nullptr;
    engine::SceneManager& scenes = _game.Scenes();
    // Of the fields that have a state and tiles, and the wanted crop if one was given, the lowest
    // index wins: among 2, 0 and -1 it is 0, since negative indices are passed over.
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        for (PlantingField* field : scenes.SceneAt(i).FindComponents<PlantingField>())
            if (field->Index >= 0 && field->CurrentState().Value() && !field->SowingTiles.empty() &&
                (!_crop || field->HarvestType == *_crop) && (!first || field->Index < first->Index))
                first = field;
    // Nothing suitable yet, so the search repeats next frame until the time-out ends it.
    if (!first)
        return;
    _field = first;
    // The button may still be null after this loop; EnterTractor then keeps waiting and never
    // taps.
    for (size_t i = 0; i < scenes.SceneCount() && !_button; ++i)
        _button = scenes.SceneAt(i).FindComponent<ChangeCharacterButton>(true);
    // Must come before WalkToField, which heads for the first waypoint. The field has tiles, as
    // checked above, so the list is not empty.
    PlanSerpentine();
    std::fprintf(_out, "autoplay: field-cycle on the %s field, %zu tiles, in %s\n",
                 EnumTraits<HarvestType>::ToName(_field->HarvestType).c_str(), _field->SowingTiles.size(),
                 StageName(_field->CurrentState().Value()->Type()).c_str());
    std::fflush(_out);
    _phase = Phase::WalkToField;
}

// Rows of tiles from the south, driven east, then west on the next row, and back again once the last
// row is done. The player's target line is each row itself: the tool trails behind it along the row.
void FieldCycleBot::PlanSerpentine() {
    // Rounding to whole centimetres puts tiles with slightly different z in one row: 1.499 and
    // 1.501 both give key 150. The map's order also sorts the rows from south to north.
    std::map<int, std::pair<float, float>> rows; // z in centimetres → x extent
    for (const SowingTile* tile : _field->SowingTiles) {
        const Vec3 p = tile->GetTransform().Position();
        const int key = static_cast<int>(std::lround(p.z * 100));
        auto [it, added] = rows.emplace(key, std::pair{p.x, p.x});
        it->second.first = std::min(it->second.first, p.x);
        it->second.second = std::max(it->second.second, p.x);
    }
    std::vector<std::pair<float, std::pair<float, float>>> ordered;
    for (const auto& [key, extent] : rows)
        ordered.push_back({key / 100.0f, extent});
    // Two points per row, its ends pushed out by the overrun. With tiles from x 2 to 4 in rows z 1
    // and 2, the points are (1.4, 1), (4.6, 1), (4.6, 2), (1.4, 2).
    std::vector<Vec2> forth;
    for (size_t r = 0; r < ordered.size(); ++r) {
        const float z = ordered[r].first;
        const float west = ordered[r].second.first - kRowOverrun;
        const float east = ordered[r].second.second + kRowOverrun;
        if (r % 2 == 0) {
            forth.push_back({west, z});
            forth.push_back({east, z});
        } else {
            forth.push_back({east, z});
            forth.push_back({west, z});
        }
    }
    // With the way back the list reads A B C D D C B A, so the turning point stands in it twice,
    // and so does the start when Drive wraps round. Drive steps past a repeat as soon as a frame
    // finds the player still within the arrival distance.
    _waypoints = forth;
    // Back over the same rows in reverse: the serpentine turns at the far row and comes home.
    for (size_t i = forth.size(); i-- > 0;)
        _waypoints.push_back(forth[i]);
    // BuyField uses the same index for _route and can leave it at 3, so it has to be reset for the
    // waypoints.
    _next = 0;
}

// ---------------------------------------------------------------- buying the first field

// The lowest plot with a field, when its sign is up and it is not bought yet.
bool FieldCycleBot::PlanFirstPurchase() {
    // Resolve is enough here: FindField has already seen a player, which comes from the same
    // global data.
    const LandPlotController* controller = _game.Container().Resolve<GlobalData>().LandPlotController();
    if (!controller)
        return false;
    for (const auto& handle : controller->LandPlots()) {
        LandPlot* plot = handle.Get();
        if (!plot || !plot->GetField())
            continue;
        // The first plot with a field decides alone. When it is bought, hidden or without a
        // purchase area, the answer is false and later plots are not looked at.
        if (plot->IsPurchased() || !plot->Object().ActiveInHierarchy() || !plot->PurchaseArea())
            return false;
        const engine::Transform& area = plot->PurchaseArea()->GetTransform();
        // The target is the centre of the area's box, turned from local into world space, or the
        // area's own position when it has no box. For a centre at x 6, z 20 the route is (0, 10),
        // (0, 20), (6, 20).
        Vec3 at = area.Position();
        if (const auto* box = plot->PurchaseArea()->Object().GetComponent<engine::BoxCollider>())
            at = area.TransformPoint(box->Center());
        // Down the middle road, then across to the sign.
        _route = {{0, 10}, {0, at.z}, {at.x, at.z}};
        _next = 0;
        _firstPlot = plot;
        std::fprintf(_out, "autoplay: to the first field's sign (%s)\n", plot->Object().Path().c_str());
        std::fflush(_out);
        return true;
    }
    return false;
}

void FieldCycleBot::BuyField(engine::Input& input) {
    // Checked before any walking, so the phase ends on the frame the purchase is seen, wherever
    // the player stands.
    if (_firstPlot->IsPurchased()) {
        Lift(input);
        std::fprintf(_out, "autoplay: bought the first field after %.1f s\n", Now());
        std::fflush(_out);
        _phase = Phase::FindField;
        return;
    }
    // An index past the last point means the sign has been reached.
    if (_next >= _route.size()) {
        Lift(input); // standing still in the area pays
        return;
    }
    // Corners of the road are passed, not hit; the sign's point is arrived at.
    const bool last = _next + 1 == _route.size();
    const Vec2 offset = _route[_next] - PlayerPosition();
    // At 0.8 units from a corner the walk turns to the next point; at 0.8 from the sign it goes on
    // until less than 0.3 is left.
    if (glm::length(offset) < (last ? kArrivedDistance : kPassingDistance)) {
        ++_next;
        if (last)
            Lift(input);
        return;
    }
    _thumb.Approach(input, offset);
}

// ---------------------------------------------------------------- on foot to the field

void FieldCycleBot::WalkToField(engine::Input& input) {
    GlobalData& global = _game.Container().Resolve<GlobalData>();
    // The game's own current field decides, not the distance to the waypoint, because the tractor
    // button depends on it too.
    if (global.PlantingField().Value().Get() == _field) {
        Lift(input);
        _waitFrames = 0;
        _phase = Phase::EnterTractor;
        return;
    }
    const Vec2 offset = _waypoints.front() - PlayerPosition();
    Steer(input, offset);
}

void FieldCycleBot::EnterTractor(engine::Input& input) {
    PlayerController* player = Player();
    ICharacterState* body = player->CharacterController().CurrentState().Value();
    if (body && body->CharacterControllerType() == CharacterControllerType::Machine) {
        // Drive comes back to this phase when the tractor is lost. Subscribing or starting the
        // clock again would note stages twice and shorten the reported driving time.
        if (!_watching) {
            _watching = true;
            // The first stage noted makes OnStageChanged return before it reads _driveStarted, so
            // the clock may be set after the subscription.
            _stageWatch = _field->CurrentState().Subscribe([this](IFieldState* const& state) {
                if (state)
                    OnStageChanged(state->Type());
            });
            _driveStarted = Now();
        }
        _phase = Phase::Drive;
        return;
    }
    // The button shows only on the field: a farmer who ended up beside it walks back on first.
    if (_game.Container().Resolve<GlobalData>().PlantingField().Value().Get() != _field) {
        // The count restarts, so the wait for the button begins anew once the farmer is back on
        // the field.
        Steer(input, FieldCentre() - PlayerPosition());
        _waitFrames = 0;
        return;
    }
    Lift(input);
    // The count rises before the other tests, so frames without a visible button count too; the
    // earliest tap is on the tenth frame on the field.
    if (++_waitFrames < 10 || !_button || !_button->IsShown())
        return; // let the stick settle and the button appear
    // Tap is called frame after frame until it returns true. Clearing the count then leaves some
    // frames for the change of character before another tap is tried.
    if (const auto* rect = _button->Button()->GetComponent<engine::RectTransform>())
        if (_thumb.Tap(input, *rect))
            _waitFrames = 0;
}

// The mean of the tiles' positions, which lies inside the field, unlike the first waypoint beyond
// the end of a row. The divisor is at least 1, so an empty list gives the origin and no division
// by zero.
Vec2 FieldCycleBot::FieldCentre() const {
    Vec2 sum(0.0f);
    for (const SowingTile* tile : _field->SowingTiles) {
        const Vec3 p = tile->GetTransform().Position();
        sum += Vec2(p.x, p.z);
    }
    return sum / static_cast<float>(std::max<size_t>(1, _field->SowingTiles.size()));
}

// ---------------------------------------------------------------- the serpentine

void FieldCycleBot::OnStageChanged(SowingStateType stage) {
    // The first stage is where the cycle starts, not a change: it goes into the list, which Drive
    // counts, but prints no line.
    const bool first = _stages.empty();
    _stages.push_back(stage);
    if (first)
        return;
    std::fprintf(_out, "autoplay: stage %s after %.1f s of driving\n", StageName(stage).c_str(),
                 Now() - _driveStarted);
    std::fflush(_out);
}

void FieldCycleBot::Drive(engine::Input& input) {
    // Planting, Irrigating, Harvesting and back to Planting: one whole cycle.
    if (_stages.size() >= 4) {
        // Ending the subscription here keeps later stage changes out of the list and the log.
        // _lastCropChange starts now, so the pause that CollectCrop measures cannot reach back
        // into the drive.
        Lift(input);
        _stageWatch.Dispose();
        _cropStarted = _lastCropChange = Now();
        _phase = Phase::CollectCrop;
        return;
    }
    // Off the field the tractor turns back into the farmer; a player gets back in with the button.
    const ICharacterState* body = Player()->CharacterController().CurrentState().Value();
    // _next is left alone, so the drive goes on towards the same waypoint once the farmer is back
    // in the tractor.
    if (!body || body->CharacterControllerType() != CharacterControllerType::Machine) {
        Lift(input);
        std::fprintf(_out, "autoplay: on foot after %.1f s of driving, back into the tractor\n",
                     Now() - _driveStarted);
        std::fflush(_out);
        _waitFrames = 0;
        _phase = Phase::EnterTractor;
        return;
    }
    // The offset is worked out again for steering, since _next may just have moved on. The index
    // wraps, from 7 to 0 with eight waypoints, so laps repeat until enough stages are noted.
    const Vec2 offset = _waypoints[_next] - PlayerPosition();
    if (glm::length(offset) < kArrivedDistance)
        _next = (_next + 1) % _waypoints.size();
    _thumb.Approach(input, _waypoints[_next] - PlayerPosition());
}

void FieldCycleBot::CollectCrop(engine::Input& input) {
    (void)input;
    const IHarvestBackpack* store = Player()->HarvestBackpack();
    const int crop = store ? store->GetCount(_field->HarvestType) : 0;
    // Remembers when the count last moved; the test for a settled crop below measures from there.
    if (crop != _lastCrop) {
        _lastCrop = crop;
        _lastCropChange = Now();
    }
    // The least the field can yield: 24 tiles with a minimum of 2 each make 48. Without settings
    // or a config it stays at one per tile.
    int expected = static_cast<int>(_field->SowingTiles.size());
    if (const HarvestSettings* harvest = _game.Container().TryResolve<HarvestSettings>())
        if (const HarvestConfig* config = harvest->GetConfig(_field->HarvestType))
            expected *= std::max(1, config->HarvestCount.Min());
    // Every tile's share has landed, or the flights have stopped for a good while.
    const bool settled = crop > 0 && Now() - _lastCropChange > 3.0;
    // With 48 expected, 20 in the store pass once the count has stood still for over three
    // seconds. An empty store never settles, so a crop that fails to arrive ends in the time-out.
    if (crop < expected && !settled)
        return;
    Finish(crop > 0 ? 0 : 1, "crop " + std::to_string(crop) + " " +
                                 EnumTraits<HarvestType>::ToName(_field->HarvestType) +
                                 " in the store, cycle done after " +
                                 std::to_string(static_cast<int>(Now() - _driveStarted)) + " s of driving");
}

// Done makes BeforeInput return early, so the first result stands.
void FieldCycleBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

// ---------------------------------------------------------------- scripts

std::unique_ptr<Autoplay> CreateAutoplay(const std::string& script, Game& game, std::FILE* out,
                                         std::string& error) {
    if (script == "field-cycle")
        return std::make_unique<FieldCycleBot>(game, out);
    if (script == "sell")
        return std::make_unique<SellBot>(game, out);
    // Converting is the selling bot with its third argument set, not a class of its own.
    if (script == "convert")
        return std::make_unique<SellBot>(game, out, true);
    if (script == "buy-plot")
        return std::make_unique<BuyPlotBot>(game, out);
    if (script == "staff")
        return std::make_unique<StaffBot>(game, out);
    if (script == "debug-menu")
        return std::make_unique<DebugMenuBot>(game, out);
    if (script == "tutorial")
        return std::make_unique<TutorialBot>(game, out);
    if (script == "orders")
        return std::make_unique<OrdersBot>(game, out);
    if (script == "upgrade")
        return std::make_unique<UpgradeBot>(game, out);
    if (script == "next-day")
        return std::make_unique<NextDayBot>(game, out);
    // Only this path writes the error. A new script needs its branch above, its name in this text
    // and its name in ScriptNames.
    error = "unknown autoplay script \"" + script +
            "\" (known: field-cycle, sell, convert, buy-plot, staff, debug-menu, tutorial, orders, upgrade, "
            "next-day)";
    return nullptr;
}

std::vector<std::string> ScriptNames() {
    return {"field-cycle", "sell",     "convert", "buy-plot", "staff",
            "debug-menu",  "tutorial", "orders",  "upgrade",  "next-day"};
}

} // namespace furrow::autoplay
