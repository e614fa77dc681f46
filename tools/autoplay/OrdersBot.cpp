/*
 * Serves one conveyor order as a player would, from a client's arrival to the collected money.
 * BeforeInput checks the timeout, then gives the frame to the method of the current phase, which
 * steers the thumb or moves the phase on. WaitClient records the client, crop, count, worth and
 * wallet, and the later phases compare the live game with those values. Fetch chooses between
 * backpack, barn and farming, and the three ways meet again in Unload. The scene objects are held
 * as raw pointers, so their scenes must stay loaded until the run ends.
 */
#include "tools/autoplay/OrdersBot.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/buildings/Barn.h"
#include "game/buildings/clients/ConveyorArea.h"
#include "game/buildings/clients/OrderController.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"

#include <algorithm>

namespace furrow::autoplay {

using engine::Vec2;
using engine::Vec3;

namespace {

// Ground distance under which WalkTo counts a waypoint as reached.
constexpr float kOrdersArrived = 0.35f;
// The farm base's spine: the crossroads and the top of the north-south road, clear of the buildings.
const Vec2 kOrdersCrossroads(0.0f, 10.0f);
// WalkTo takes this y less 1, that is 20.5, as the line between the northern and southern parts of
// the base.
const Vec2 kOrdersRoadTop(0.8f, 21.5f);
const Vec2 kOrdersBarnLane(-2.5f, 17.0f);

// Drops the height: the y of a Vec2 here is world z, so a larger y lies further north.
Vec2 Flat(Vec3 p) {
    return {p.x, p.z};
}

// Scenes are searched in order and the first match wins; null when no scene has one.
template <class T>
T* FindInScenes(engine::SceneManager& scenes) {
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (T* found = scenes.SceneAt(i).FindComponent<T>())
            return found;
    return nullptr;
}

} // namespace

OrdersBot::OrdersBot(Game& game, std::FILE* out, double timeout)
    : _game(game), _out(out), _timeout(timeout), _thumb(game) {}

double OrdersBot::Now() const {
    return _game.Loop().GetTime().time;
}

// Null until GlobalData is registered and holds a player. FindConveyor waits for that, and the
// helpers below dereference the result without a check.
PlayerController* OrdersBot::Player() const {
    GlobalData* global = _game.Container().TryResolve<GlobalData>();
    return global ? global->PlayerController().Value().Get() : nullptr;
}

Vec2 OrdersBot::PlayerPosition() const {
    return Flat(Player()->GetTransform().Position());
}

// Counts the ordered crop alone, so the number means something only after WaitClient has set
// _type.
int OrdersBot::Carried() const {
    const IHarvestBackpack* store = Player()->HarvestBackpack();
    return store ? store->GetCount(_type) : 0;
}

std::int64_t OrdersBot::Money() const {
    IUser* user = _game.Container().TryResolve<IUser>();
    return user ? user->Money().Value() : 0;
}

const char* OrdersBot::Activity() const {
    // Indexed by the Phase value: the order must follow the enum, with the empty string for Done.
    const char* phases[] = {
        "looking for the conveyor",  "waiting for a client",    "taking from the barn",        "farming",
        "unloading at the conveyor", "waiting for the payment", "collecting the reward stack", ""};
    return phases[static_cast<int>(_phase)];
}

// Flushed line by line, so progress can be read while the run is still going.
void OrdersBot::Say(const std::string& line) {
    std::fprintf(_out, "autoplay: %s\n", line.c_str());
    std::fflush(_out);
}

void OrdersBot::Finish(int exitCode, const std::string& line) {
    _exitCode = exitCode;
    _phase = Phase::Done;
    Say(line);
}

void OrdersBot::BeforeInput(engine::Input& input) {
    if (_phase == Phase::Done) {
        // The run may go on after the script: the player stands where it ended.
        _thumb.Lift(input);
        return;
    }
    if (Now() > _timeout) {
        _thumb.Lift(input);
        // The message is built before Finish sets Done, so Activity still names the phase that ran
        // out of time.
        Finish(1, "timed out after " + std::to_string(static_cast<int>(_timeout)) + " game seconds while " +
                      Activity());
        return;
    }
    switch (_phase) {
    case Phase::FindConveyor:
        FindConveyor();
        break;
    case Phase::WaitClient:
        WaitClient(input);
        break;
    case Phase::FetchFromBarn:
        FetchFromBarn(input);
        break;
    case Phase::Farm:
        Farm(input);
        break;
    case Phase::Unload:
        Unload(input);
        break;
    case Phase::WaitPayment:
        WaitPayment(input);
        break;
    case Phase::Collect:
        Collect(input);
        break;
    case Phase::Done:
        break;
    }
}

bool OrdersBot::WalkTo(engine::Input& input, Vec2 target) {
    // The route is planned once per target, so calling this each frame keeps the progress made.
    // From (0, 0) to (-6, 15): 0 is below 9, which adds the crossroads; 15 is not beyond 20.5, so
    // the road's top is left out; -6 is west of -4, which adds the barn lane. The route is (0,
    // 10), (-2.5, 17), (-6, 15).
    if (target != _routeTarget) {
        _routeTarget = target;
        // Over the spine of the farm base: from the fields' side by the crossroads, then the road's top.
        const Vec2 from = PlayerPosition();
        _route.clear();
        if (from.y < kOrdersCrossroads.y - 1)
            _route.push_back(kOrdersCrossroads);
        if (target.y > kOrdersRoadTop.y - 1 && from.y < kOrdersRoadTop.y - 1)
            _route.push_back(kOrdersRoadTop);
        if (target.y < kOrdersRoadTop.y - 1 && from.y > kOrdersRoadTop.y - 1)
            _route.push_back(kOrdersRoadTop);
        if (target.x < -4 && from.x > -4)
            _route.push_back(kOrdersBarnLane);
        _route.push_back(target);
    }
    // Several close waypoints can fall in one frame. The last one stays in the list, so a later
    // call with the same target measures again and steers back if the player has moved off.
    while (!_route.empty() && glm::length(_route.front() - PlayerPosition()) < kOrdersArrived) {
        if (_route.size() == 1) {
            _thumb.Lift(input);
            return true;
        }
        _route.erase(_route.begin());
    }
    if (_route.empty()) {
        _thumb.Lift(input);
        return true;
    }
    _thumb.Steer(input, _route.front() - PlayerPosition());
    return false;
}

void OrdersBot::FindConveyor() {
    if (!Player() || !_thumb.Ready())
        return;
    engine::SceneManager& scenes = _game.Scenes();
    _orders = FindInScenes<OrderController>(scenes);
    _loadArea = FindInScenes<ConveyorArea>(scenes);
    _barn = FindInScenes<Barn>(scenes);
    // The barn is not required here: without one, Fetch goes on to farming.
    if (!_orders || !_loadArea)
        return;
    _warehouse = _orders->GetRewardWarehouse();
    Say("orders: the conveyor has " + std::to_string(_orders->GetConveyor()->ConveyorBelts().size()) +
        " belts; the player walks over to it");
    _phase = Phase::WaitClient;
    _phaseStarted = Now();
}

void OrdersBot::WaitClient(engine::Input& input) {
    // The walk's first touch starts the day; the player waits by the conveyor.
    WalkTo(input, Flat(_loadArea->GetTransform().Position()) - Vec2(0, 1.6f));
    for (Client* client : _orders->Clients()) {
        // A client that already has some harvest is passed over, so the whole OrderCount is still
        // to be brought.
        if (!client->IsArrived() || client->PreCollectedHarvestCount() > 0)
            continue;
        _client = client;
        _type = client->OrderHarvestType();
        _count = client->OrderCount();
        const HarvestConfig* config = _game.Container().Resolve<HarvestSettings>().GetConfig(_type);
        // Widened before the multiplication, so a large order cannot overflow int. A crop without
        // a config is worth 0.
        _worth = static_cast<std::int64_t>(_count) * (config ? config->SellingPrice : 0);
        // The baseline for Collect, read before the order is served so that its payment counts
        // towards the rise.
        _moneyBefore = Money();
        Say("a client at the belt " + std::to_string(static_cast<int>(Now() - _phaseStarted)) +
            " s after the start asks for " + std::to_string(_count) + " " +
            EnumTraits<HarvestType>::ToName(_type) + ", worth " + std::to_string(_worth));
        Fetch();
        return;
    }
}

void OrdersBot::Fetch() {
    _phaseStarted = Now();
    if (Carried() >= _count) {
        Say("the backpack holds " + std::to_string(Carried()) + " already");
        _phase = Phase::Unload;
        return;
    }
    const IHarvestBackpack* barn = _barn ? _barn->HarvestBackpack() : nullptr;
    // For an order of 30 with 10 carried, a barn holding 20 is enough, since 20 + 10 reaches 30;
    // with 19 the player farms instead.
    if (barn && barn->GetCount(_type) + Carried() >= _count) {
        Say("the barn holds " + std::to_string(barn->GetCount(_type)) + "; the player fetches them");
        _phase = Phase::FetchFromBarn;
        return;
    }
    Say("the player farms " + EnumTraits<HarvestType>::ToName(_type));
    _farm = std::make_unique<FieldCycleBot>(_game, _out, _timeout, _type);
    _phase = Phase::Farm;
}

void OrdersBot::FetchFromBarn(engine::Input& input) {
    if (Carried() >= _count) {
        Say("took them from the barn in " + std::to_string(static_cast<int>(Now() - _phaseStarted)) +
            " s; the backpack holds " + std::to_string(Carried()));
        _phase = Phase::Unload;
        _phaseStarted = Now();
        return;
    }
    // The spot is 4.2 south of the barn's position. The phase ends when the backpack's count
    // reaches the order, not on arrival.
    const Vec3 area = _barn->GetTransform().Position() + Vec3(0, 0, -4.2f);
    WalkTo(input, Flat(area));
}

void OrdersBot::Farm(engine::Input& input) {
    // The nested bot has the input to itself until it is done; _thumb is used again only
    // afterwards.
    _farm->BeforeInput(input);
    if (!_farm->IsDone())
        return;
    if (_farm->ExitCode() != 0)
        return Finish(1, "could not farm " + EnumTraits<HarvestType>::ToName(_type));
    _farm.reset();
    _thumb.Lift(input);
    _phase = Phase::Unload;
    _phaseStarted = Now();
}

void OrdersBot::Unload(engine::Input& input) {
    // The order is checked only in frames where the player stands at the area; if it drifts off,
    // WalkTo brings it back first.
    if (!WalkTo(input, Flat(_loadArea->GetTransform().Position())))
        return;
    // A client that is already free counts as served too, since its collected count may no longer
    // describe this order.
    if (_client->IsFree() || _client->PreCollectedHarvestCount() >= _client->OrderCount()) {
        Say("the order is on the belt " + std::to_string(static_cast<int>(Now() - _phaseStarted)) +
            " s after setting off; the backpack keeps " + std::to_string(Carried()));
        _phase = Phase::WaitPayment;
        _phaseStarted = Now();
    }
}

void OrdersBot::WaitPayment(engine::Input& input) {
    _thumb.Lift(input);
    // Paid and gone: every flight of its money has set off for the warehouse.
    if (!_client->IsFree() && _client->ConveyorBelt())
        return;
    Say("the client paid and left after " + std::to_string(static_cast<int>(Now() - _phaseStarted)) +
        " s; the warehouse stacks " + std::to_string(_warehouse->Count()));
    _phase = Phase::Collect;
    _phaseStarted = Now();
}

void OrdersBot::Collect(engine::Input& input) {
    WalkTo(input, Flat(_warehouse->GetTransform().Position()) - Vec2(0, 1.4f));
    const std::int64_t rose = Money() - _moneyBefore;
    // Both tests must hold. With a worth of 120 and 500 in the wallet before, 560 is a rise of 60
    // and the player stays; at 620 it still stays until the stack is empty. A larger rise passes
    // as well. Without success, the timeout ends this phase.
    if (rose >= _worth && _warehouse->Count() == 0)
        Finish(0, "the wallet rose by " + std::to_string(rose) + " (the order was worth " +
                      std::to_string(_worth) + ") after " +
                      std::to_string(static_cast<int>(Now() - _phaseStarted)) + " s at the warehouse");
}

} // namespace furrow::autoplay
