/*
 * Watches a staff worker tend its field through a full cycle, then checks that it gives way to the
 * player and comes back. BeforeInput refreshes _lastState from the worker before it runs the
 * current phase, and the phases read the worker's progress from that name. If the worker's field
 * is not in play, BuyField runs plot-buying bots until it is, then returns to FindWorker, which
 * plans the watching. Watch needs both a matching barn delivery and enough field stages before
 * DriveOn; DriveOff then frees the field, and success comes when the worker cultivates again.
 */
#include "tools/autoplay/StaffBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/Barn.h"
#include "game/buildings/Staff.h"
#include "game/fields/IFieldState.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/hud/ChangeCharacterButton.h"
#include "tools/autoplay/BotSteps.h"

#include <algorithm>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
// Where the player drives off to, and walks through on its way to watch: the crossroads south of the barn.
const Vec2 kAside(0.0f, 9.0f);
// How far from the field's box the player stands to watch, out of its trigger.
constexpr float kWatchGap = 1.7f;
} // namespace

StaffBot::StaffBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game) {}

// Null while no player exists. FindWorker waits for one, and PlayerInMachine relies on that.
PlayerController* StaffBot::Player() const {
    GlobalData* global = _game.Container().TryResolve<GlobalData>();
    return global ? global->PlayerController().Value().Get() : nullptr;
}

// A character controller without a current state counts as not in a machine.
bool StaffBot::PlayerInMachine() const {
    const ICharacterState* body = Player()->CharacterController().CurrentState().Value();
    return body && body->CharacterControllerType() == CharacterControllerType::Machine;
}

Vec2 StaffBot::FieldCentre() const {
    Vec2 sum(0.0f);
    const std::vector<SowingTile*>& tiles = _worker->TargetField()->SowingTiles;
    for (const SowingTile* tile : tiles) {
        const Vec3 p = tile->GetTransform().Position();
        sum += Vec2(p.x, p.z);
    }
    // The mean of the tile positions: tiles at (2, 4) and (4, 4) give (3, 4). The divisor is at
    // least 1, so a field with no tiles gives (0, 0) instead of a division by zero.
    return sum / static_cast<float>(std::max<size_t>(1, tiles.size()));
}

// Counts only the crop of the worker's field, so other crops in the barn do not disturb the
// delivery check.
int StaffBot::BarnCount() const {
    const IHarvestBackpack* store = _worker->TargetBarn()->HarvestBackpack();
    return store ? store->GetCount(_worker->TargetField()->HarvestType) : 0;
}

int StaffBot::WorkerCount() const {
    const IHarvestBackpack* store = _worker->HarvestBackpack();
    return store ? store->GetCount(_worker->TargetField()->HarvestType) : 0;
}

void StaffBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Report(_out, line);
}

void StaffBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (GameSeconds(_game) > _timeout) {
        _thumb.Lift(input);
        // Indexed by the phase, so the order has to follow the enum, with the empty text for Done.
        const char* phases[] = {
            "looking for a worker",  "buying the worker's field", "walking aside",
            "watching the worker",   "driving onto its field",    "waiting for it to step aside",
            "driving off its field", "waiting for it to resume",  ""};
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      phases[static_cast<int>(_phase)]);
        return;
    }
    // Done before the switch, so every phase below sees this frame's state. It reports changes
    // only, and is skipped until a worker has been chosen.
    if (_worker && _worker->StateName() != _lastState) {
        _lastState = _worker->StateName();
        Report(_out, "worker " + _lastState + " at " + std::to_string(static_cast<int>(GameSeconds(_game))) +
                         " s, carrying " + std::to_string(WorkerCount()));
    }
    switch (_phase) {
    case Phase::FindWorker:
        FindWorker();
        break;
    case Phase::BuyField:
        BuyField(input);
        break;
    case Phase::StepAside:
        if (_aside.Follow(_thumb, input, PlayerGround(_game))) {
            Report(_out, "the player stands aside");
            _phase = Phase::Watch;
        }
        break;
    case Phase::Watch:
        Watch(input);
        break;
    case Phase::DriveOn:
        DriveOn(input);
        break;
    case Phase::WaitAside:
        _thumb.Lift(input);
        // Either of these two states shows that the worker has left off its field work; the player
        // stays parked on the field until then.
        if (_lastState == "ToFieldIdle" || _lastState == "IdleAtField") {
            Report(_out, "the worker stepped aside " +
                             std::to_string(static_cast<int>(GameSeconds(_game) - _phaseStarted)) +
                             " s after the player drove onto its field");
            _phase = Phase::DriveOff;
        }
        break;
    case Phase::DriveOff:
        DriveOff(input);
        break;
    case Phase::WaitResume:
        _thumb.Lift(input);
        // The one way to succeed: the worker must be cultivating again after the player has left.
        if (_lastState == "Cultivate")
            Finish(0, "the worker resumed cultivating " +
                          std::to_string(static_cast<int>(GameSeconds(_game) - _phaseStarted)) +
                          " s after the player left its field");
        break;
    case Phase::Done:
        break;
    }
}

// An active field object is not enough: it must also have a current state.
bool StaffBot::FieldInPlay() const {
    const PlantingField* field = _worker->TargetField();
    return field->Object().ActiveInHierarchy() && field->CurrentState().Value();
}

void StaffBot::FindWorker() {
    if (!Player() || !_thumb.Ready())
        return;
    engine::SceneManager& scenes = _game.Scenes();
    // A worker already on a field in play; else the first, whose field is for sale.
    Staff* first = nullptr;
    // Stops at the first worker whose field is in play, while the inner loop also remembers the
    // first usable worker of all. That one is taken only if the search ends without a better
    // match.
    for (size_t i = 0; i < scenes.SceneCount() && !_worker; ++i)
        for (Staff* staff : scenes.SceneAt(i).FindComponents<Staff>()) {
            // Staff without a state machine is passed over, both as a match and as the fallback.
            if (!staff->StateMachine())
                continue;
            first = first ? first : staff;
            const PlantingField* field = staff->TargetField();
            if (field->Object().ActiveInHierarchy() && field->CurrentState().Value()) {
                _worker = staff;
                break;
            }
        }
    _worker = _worker ? _worker : first;
    // The phase is unchanged, so the search runs again next frame until some staff is ready.
    if (!_worker)
        return;
    // No failure if it is not found: DriveOn checks the pointer before it taps.
    for (size_t i = 0; i < scenes.SceneCount() && !_button; ++i)
        _button = scenes.SceneAt(i).FindComponent<ChangeCharacterButton>(true);
    const std::string crop = EnumTraits<HarvestType>::ToName(_worker->TargetField()->HarvestType);
    if (!FieldInPlay()) {
        Report(_out, "staff " + _worker->Object().Name() + "'s " + crop +
                         " field is for sale; the player earns and buys plots until it is in play");
        _phase = Phase::BuyField;
        return;
    }
    // Collects the field's stages as they change, for Watch to count; null states are left out.
    // The callback holds this, so the subscription must not outlive the bot.
    _stageWatch = _worker->TargetField()->CurrentState().Subscribe([this](IFieldState* const& state) {
        if (state)
            _stages.push_back(state->Type());
    });
    Report(_out, "staff " + _worker->Object().Name() + " on the " + crop + " field; the player walks aside");
    // Just north of the field, out of its trigger, where the camera that follows the player shows most
    // of the field below it: along the road from the crossroads, then down to it.
    const PlantingField& field = *_worker->TargetField();
    const Vec2 centre = FieldCentre();
    // Half the field's depth in world units, used as it is when the field has no trigger box. A
    // box 7 deep at scale 1 also gives 3.5; with the centre at z 5 the player watches from 5 + 3.5
    // + 1.7 = 10.2.
    float half = 3.5f;
    if (const engine::BoxCollider* box = field.TriggerBox)
        half = box->Size().z * 0.5f * box->GetTransform().LossyScale().z;
    _fieldWatch = {centre.x, centre.y + half + kWatchGap};
    // In front of the barn, clear of its area, while the worker unloads or waits there.
    const Vec3 barn = _worker->TargetBarn()->GetTransform().Position();
    _barnWatch = {barn.x + 4.0f, barn.z - 6.0f};
    // Must agree with the route started next, which ends beside the field; FollowWorker plans a
    // new walk only when this flag changes.
    _watchingBarn = false;
    // To the crossroads, along the road to the field's x, then straight to the watching spot.
    _aside.Start({kAside, {_fieldWatch.x, kAside.y}, _fieldWatch});
    _phase = Phase::StepAside;
}

// One buy-plot run per plot, each the next on offer, until the worker's is bought.
void StaffBot::BuyField(engine::Input& input) {
    if (!_buy)
        _buy = std::make_unique<BuyPlotBot>(_game, _out, _timeout);
    // The plot bot steers in place of this one, and may need many frames for a single plot.
    _buy->BeforeInput(input);
    if (!_buy->IsDone())
        return;
    // One failed purchase ends the whole run; there is no second try.
    if (_buy->ExitCode() != 0)
        return Finish(1, "could not buy the worker's field");
    // Dropped even if the worker's field is still not in play, so the next frame starts a fresh
    // bot for the next plot.
    _buy.reset();
    // FindWorker keeps the worker already chosen, because its search is skipped once _worker is
    // set, and goes on to plan the watching.
    if (FieldInPlay())
        _phase = Phase::FindWorker;
}

// Beside the field while the worker works it, in front of the barn while it unloads or waits there,
// walking between the two along the road.
void StaffBot::FollowWorker(engine::Input& input) {
    const bool atBarn = _lastState == "Deliver" || _lastState == "ToBarnIdle" || _lastState == "IdleAtBarn";
    // A new route is planned only when the side changes; doing it each frame would restart the
    // walk over and over. From (5, 10.2) to (-4, 14) the legs are (5, 9), (-4, 9), (-4, 14).
    if (atBarn != _watchingBarn) {
        _watchingBarn = atBarn;
        const Vec2 from = atBarn ? _fieldWatch : _barnWatch;
        const Vec2 to = atBarn ? _barnWatch : _fieldWatch;
        _aside.Start({{from.x, kAside.y}, {to.x, kAside.y}, to});
    }
    _aside.Follow(_thumb, input, PlayerGround(_game));
}

void StaffBot::Watch(engine::Input& input) {
    FollowWorker(input);
    // Taken once per trip, at the first frame of delivery with a load. The test for zero keeps the
    // full load on record while the worker's own count falls, and the barn's count is noted at the
    // same moment.
    if (_lastState == "Deliver" && _carried == 0 && WorkerCount() > 0) {
        _carried = WorkerCount();
        _barnBefore = BarnCount();
    }
    // The worker heading back to its field marks the end of unloading. With 20 carried and 35 in
    // the barn before, 55 now is a rise of 20 and passes, while 50 is a rise of 15 and fails.
    if (_carried > 0 && _lastState == "ToFieldPath") {
        const int rose = BarnCount() - _barnBefore;
        Report(_out, "the worker unloaded " + std::to_string(rose) + " of its " + std::to_string(_carried) +
                         " at the barn, which now holds " + std::to_string(BarnCount()));
        if (rose != _carried)
            return Finish(1, "the barn's count rose by " + std::to_string(rose) + ", not by the worker's " +
                                 std::to_string(_carried));
        _unloaded = true;
        // Back to zero so that the next delivery is measured too; _unloaded stays set.
        _carried = 0;
    }
    // Planting, Irrigating, Harvesting and back to Planting: one whole cycle of the field.
    const bool besideTheField = !_watchingBarn && _aside.next >= _aside.points.size();
    // Four recorded stages, one checked delivery, a worker busy on the field and a player whose
    // walk to the field has ended. The last two keep the player from driving on while either is
    // still at the barn or on the road.
    if (_unloaded && _stages.size() >= 4 && _lastState == "Cultivate" && besideTheField) {
        // The stages are not needed any more, so the field stops calling back into this bot.
        _stageWatch.Dispose();
        Report(_out, "the field went through a whole cycle; the player drives onto it");
        _phase = Phase::DriveOn;
        _phaseStarted = GameSeconds(_game);
    }
}

void StaffBot::DriveOn(engine::Input& input) {
    GlobalData& global = _game.Container().Resolve<GlobalData>();
    const bool onField = global.PlantingField().Value().Get() == _worker->TargetField();
    // Both are needed before the wait starts: a player on foot on the field goes on to the button
    // below, and one off the field is steered towards its centre.
    if (onField && PlayerInMachine()) {
        _thumb.Lift(input);
        _phase = Phase::WaitAside;
        _phaseStarted = GameSeconds(_game);
        return;
    }
    if (!onField) {
        _thumb.Steer(input, FieldCentre() - PlayerGround(_game));
        // The pause before a tap starts afresh whenever the player is off the field.
        _waitFrames = 0;
        return;
    }
    _thumb.Lift(input);
    // The first nine frames on the field are let pass, and the tap also waits for the button to be
    // shown.
    if (++_waitFrames < 10 || !_button || !_button->IsShown())
        return;
    // A completed tap clears the count, so the change of character gets another pause to take
    // effect before the button is tapped again.
    if (const auto* rect = _button->Button()->GetComponent<engine::RectTransform>())
        if (_thumb.Tap(input, *rect))
            _waitFrames = 0;
}

void StaffBot::DriveOff(engine::Input& input) {
    GlobalData& global = _game.Container().Resolve<GlobalData>();
    // Leaving is judged by the field the game has on record, not by distance, so the stick is held
    // towards the crossroads only until that record changes.
    if (global.PlantingField().Value().Get() != _worker->TargetField()) {
        _thumb.Lift(input);
        _phase = Phase::WaitResume;
        _phaseStarted = GameSeconds(_game);
        return;
    }
    _thumb.Steer(input, kAside - PlayerGround(_game));
}

} // namespace furrow::autoplay
