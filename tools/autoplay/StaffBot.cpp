#include "tools/autoplay/StaffBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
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

#include <algorithm>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {
// Where the player waits and where it drives off to: the crossroads south of the barn.
const Vec2 kAside(0.0f, 9.0f);
} // namespace

StaffBot::StaffBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game) {}

double StaffBot::Now() const {
    return _game.Loop().GetTime().time;
}

PlayerController* StaffBot::Player() const {
    GlobalData* global = _game.Container().TryResolve<GlobalData>();
    return global ? global->PlayerController().Value().Get() : nullptr;
}

bool StaffBot::PlayerInMachine() const {
    const ICharacterState* body = Player()->CharacterController().CurrentState().Value();
    return body && body->CharacterControllerType() == CharacterControllerType::Machine;
}

Vec2 StaffBot::PlayerPosition() const {
    const Vec3 p = Player()->GetTransform().Position();
    return {p.x, p.z};
}

Vec2 StaffBot::FieldCentre() const {
    Vec2 sum(0.0f);
    const std::vector<SowingTile*>& tiles = _worker->TargetField()->SowingTiles;
    for (const SowingTile* tile : tiles) {
        const Vec3 p = tile->GetTransform().Position();
        sum += Vec2(p.x, p.z);
    }
    return sum / static_cast<float>(std::max<size_t>(1, tiles.size()));
}

int StaffBot::BarnCount() const {
    const IHarvestBackpack* store = _worker->TargetBarn()->HarvestBackpack();
    return store ? store->GetCount(_worker->TargetField()->HarvestType) : 0;
}

int StaffBot::WorkerCount() const {
    const IHarvestBackpack* store = _worker->HarvestBackpack();
    return store ? store->GetCount(_worker->TargetField()->HarvestType) : 0;
}

void StaffBot::Say(const std::string& line) {
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

void StaffBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Say(line);
}

void StaffBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done)
        return;
    if (Now() > _timeout) {
        _thumb.Lift(input);
        const char* phases[] = {"looking for a worker",
                                "watching the worker",
                                "driving onto its field",
                                "waiting for it to step aside",
                                "driving off its field",
                                "waiting for it to resume",
                                ""};
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      phases[static_cast<int>(_phase)]);
        return;
    }
    if (_worker && _worker->StateName() != _lastState) {
        _lastState = _worker->StateName();
        Say("worker " + _lastState + " at " + std::to_string(static_cast<int>(Now())) + " s, carrying " +
            std::to_string(WorkerCount()));
    }
    switch (_phase) {
    case Phase::FindWorker:
        FindWorker();
        break;
    case Phase::Watch:
        Watch();
        break;
    case Phase::DriveOn:
        DriveOn(input);
        break;
    case Phase::WaitAside:
        _thumb.Lift(input);
        if (_lastState == "ToFieldIdle" || _lastState == "IdleAtField") {
            Say("the worker stepped aside " + std::to_string(static_cast<int>(Now() - _phaseStarted)) +
                " s after the player drove onto its field");
            _phase = Phase::DriveOff;
        }
        break;
    case Phase::DriveOff:
        DriveOff(input);
        break;
    case Phase::WaitResume:
        _thumb.Lift(input);
        if (_lastState == "Cultivate")
            Finish(0, "the worker resumed cultivating " +
                          std::to_string(static_cast<int>(Now() - _phaseStarted)) +
                          " s after the player left its field");
        break;
    case Phase::Done:
        break;
    }
}

void StaffBot::FindWorker() {
    if (!Player() || !_thumb.Ready())
        return;
    engine::SceneManager& scenes = _game.Scenes();
    for (size_t i = 0; i < scenes.SceneCount() && !_worker; ++i)
        for (Staff* staff : scenes.SceneAt(i).FindComponents<Staff>())
            if (staff->StateMachine() && staff->TargetField()->CurrentState().Value()) {
                _worker = staff;
                break;
            }
    if (!_worker)
        return;
    for (size_t i = 0; i < scenes.SceneCount() && !_button; ++i)
        _button = scenes.SceneAt(i).FindComponent<ChangeCharacterButton>(true);
    _stageWatch = _worker->TargetField()->CurrentState().Subscribe([this](IFieldState* const& state) {
        if (state)
            _stages.push_back(state->Type());
    });
    Say("staff " + _worker->Object().Name() + " on the " +
        EnumTraits<HarvestType>::ToName(_worker->TargetField()->HarvestType) +
        " field; the player stands aside");
    _phase = Phase::Watch;
}

void StaffBot::Watch() {
    if (_lastState == "Deliver" && _carried == 0 && WorkerCount() > 0) {
        _carried = WorkerCount();
        _barnBefore = BarnCount();
    }
    if (_carried > 0 && _lastState == "ToFieldPath") {
        const int rose = BarnCount() - _barnBefore;
        Say("the worker unloaded " + std::to_string(rose) + " of its " + std::to_string(_carried) +
            " at the barn, which now holds " + std::to_string(BarnCount()));
        if (rose != _carried)
            return Finish(1, "the barn's count rose by " + std::to_string(rose) + ", not by the worker's " +
                                 std::to_string(_carried));
        _unloaded = true;
        _carried = 0;
    }
    // Planting, Irrigating, Harvesting and back to Planting: one whole cycle of the field.
    if (_unloaded && _stages.size() >= 4 && _lastState == "Cultivate") {
        _stageWatch.Dispose();
        Say("the field went through a whole cycle; the player drives onto it");
        _phase = Phase::DriveOn;
        _phaseStarted = Now();
    }
}

void StaffBot::DriveOn(engine::Input& input) {
    GlobalData& global = _game.Container().Resolve<GlobalData>();
    const bool onField = global.PlantingField().Value().Get() == _worker->TargetField();
    if (onField && PlayerInMachine()) {
        _thumb.Lift(input);
        _phase = Phase::WaitAside;
        _phaseStarted = Now();
        return;
    }
    if (!onField) {
        _thumb.Steer(input, FieldCentre() - PlayerPosition());
        _waitFrames = 0;
        return;
    }
    _thumb.Lift(input);
    if (++_waitFrames < 10 || !_button || !_button->IsShown())
        return;
    if (const auto* rect = _button->Button()->GetComponent<engine::RectTransform>())
        if (_thumb.Tap(input, *rect))
            _waitFrames = 0;
}

void StaffBot::DriveOff(engine::Input& input) {
    GlobalData& global = _game.Container().Resolve<GlobalData>();
    if (global.PlantingField().Value().Get() != _worker->TargetField()) {
        _thumb.Lift(input);
        _phase = Phase::WaitResume;
        _phaseStarted = Now();
        return;
    }
    _thumb.Steer(input, kAside - PlayerPosition());
}

} // namespace furrow::autoplay
