/*
 * Runs a client's visit as two coroutines, the way in and the payment with the way out, which
 * share one token source. Setup starts the first; the second starts from the add event of the
 * collected list, once the stack reaches the order count. Items sent and items received are
 * counted apart, so Completed follows the sending and payment follows the receiving.
 * BeforeReturnToPool cancels whichever coroutine is running and lets go of the belt and the items.
 */
#include "game/buildings/clients/Client.h"

#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/buildings/clients/OrderSettings.h"
#include "game/buildings/clients/RewardResource.h"
#include "game/buildings/clients/RewardResourceSettings.h"
#include "game/fields/PlaceHelper.h"
#include "game/frame/NotFoundError.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolTemplate.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/hud/HarvestIcon.h"

#include <string>

namespace furrow {

void Client::Describe(engine::ContentFields<Client>& fields) {
    fields.Inherit<PooledBehaviour>();
    fields.Field("_movementSpeed", &Client::_movementSpeed).Check(engine::checks::AtLeast(0.01f));
    fields.Field("_rotationSpeed", &Client::_rotationSpeed);
    fields.Field("_isReversingIn", &Client::_isReversingIn);
    fields.Field("_backpack", &Client::_backpack).Required();
    fields.Field("_offset", &Client::_offset);
    // PlaceHelper lays out the stack from these two counts, so neither may be zero.
    fields.Field("_rowCount", &Client::_rowCount).Check(engine::checks::AtLeast(1));
    fields.Field("_lineCount", &Client::_lineCount).Check(engine::checks::AtLeast(1));
    fields.Field("_openController", &Client::_openController);
    fields.Field("_looks", &Client::_looks);
    fields.Field("_orderIcon", &Client::_orderIcon);
    fields.Field("_orderText", &Client::_orderText);
}

void Client::Construct(HarvestSettings& harvestSettings, RewardResourceSettings& rewardResourceSettings,
                       engine::Container& container, OrderSettings& orderSettings,
                       RandomValueGenerator& random) {
    _harvestSettings = &harvestSettings;
    _rewardResourceSettings = &rewardResourceSettings;
    _container = &container;
    _orderSettings = &orderSettings;
    _random = &random;
}

engine::SceneObject* Client::Look() const {
    // The index is -1 until a spawn has picked a look, which gives null here.
    if (_look < 0 || _look >= static_cast<int>(_looks.size()))
        return nullptr;
    return _looks[static_cast<size_t>(_look)].Get();
}

void Client::SpawnFromPool() {
    PooledBehaviour::SpawnFromPool();
    // Clears what the last visit left behind. The order count is not touched here, since Setup
    // sets it anew.
    _preCollectedHarvestCount = 0;
    _isOrderCompleted = false;
    _isArrived = false;
    if (!_looks.empty() && _random) {
        // The bounds are the first and last index, 0 and 2 for three looks. The loop then sets
        // each look on or off, so the one from the previous visit does not stay visible.
        _look = _random->GenerateRandom<std::int32_t>(0, static_cast<std::int32_t>(_looks.size()) - 1);
        for (size_t i = 0; i < _looks.size(); ++i)
            if (engine::SceneObject* look = _looks[i].Get())
                look->SetActive(static_cast<int>(i) == _look);
    }
    if (BaseTweenController* controller = _openController.Get())
        controller->Reset();
}

void Client::BeforeReturnToPool() {
    PooledBehaviour::BeforeReturnToPool();
    // Stops travel and payment before the belt and the items they work with are given up.
    AsyncTokenUtil::CancelToken(_token);
    if (furrow::ConveyorBelt* belt = _conveyorBelt.Get())
        belt->ToggleBusy(false);
    _conveyorBelt.Reset();
    // Copied first: freeing an item must not change the list being walked.
    std::vector<IRecycledHarvest*> received;
    for (int i = 0; i < _collectedHarvests.Count(); ++i)
        received.push_back(_collectedHarvests[i]);
    _collectedHarvests.Clear();
    for (IRecycledHarvest* harvest : received)
        harvest->Collectable().Free();
}

void Client::OnEnable() {
    // Subscribed only while enabled: an item added to a disabled client would neither refresh the
    // text nor start the payment.
    _added = _collectedHarvests.ObserveAdd().Subscribe(
        [this](const engine::CollectionAddEvent<IRecycledHarvest*>&) { OnHarvestAdded(); });
}

void Client::OnDisable() {
    _added.Dispose();
}

void Client::OnDestroy() {
    AsyncTokenUtil::CancelToken(_token);
}

void Client::Setup(furrow::ConveyorBelt& belt, int orderCount, RewardWarehouse& rewardWarehouse) {
    _conveyorBelt = WeakRef(&belt);
    _rewardWarehouse = WeakRef(&rewardWarehouse);
    _orderCount = orderCount;
    // Taken at the start of the drive, not on arrival, so Conveyor::GetConveyorBelt passes over
    // this belt while the client is still on the road.
    belt.ToggleBusy(true);
    UpdateOrderText();
    TravelInAsync(AsyncTokenUtil::RefreshToken(_token)).Forget();
}

engine::Task<> Client::TravelInAsync(engine::CancellationToken token) {
    const furrow::ConveyorBelt* belt = _conveyorBelt.Get();
    std::vector<engine::Vec3> points;
    // Without a belt or road the list stays empty, and HasArrivedAt then counts the client as
    // arrived where it stands.
    if (belt && belt->Road())
        points = Path::Positions(belt->Road()->Path.EntryPoints);
    // Set off already facing the first leg's way, without a turn on the spot.
    for (const engine::Vec3& point : points) {
        engine::Vec3 travel = point - GetTransform().Position();
        // Height is dropped so the client turns without tilting. Points (almost) straight above or
        // below are skipped, as a zero vector cannot be normalized.
        travel.y = 0;
        if (glm::length(travel) < 1e-3f)
            continue;
        // When reversing, a first leg along (0, 0, 1) makes the client face (0, 0, -1).
        GetTransform().SetRotation(engine::LookRotation(glm::normalize(_isReversingIn ? -travel : travel)));
        break;
    }
    co_await AsyncExtensions::MoveByPath(GetTransform(), points, _movementSpeed, _rotationSpeed, token,
                                         engine::Timing::FixedUpdate, _isReversingIn);
    if (!HasArrivedAt(points, token))
        co_return;
    // Set before the event, so handlers already see IsArrived as true.
    _isArrived = true;
    _arrived.Invoke(*this);
    if (BaseTweenController* controller = _openController.Get())
        controller->Play();
}

bool Client::HasArrivedAt(const std::vector<engine::Vec3>& points,
                          const engine::CancellationToken& token) const {
    // An interrupted move ends quietly where it was (a cancel, or the loop shutting down): only a
    // client standing on the last point has arrived.
    if (token.IsCancellationRequested() || IsDestroying())
        return false;
    // An empty path has no end to reach and counts as arrived; otherwise a thousandth of a unit is
    // allowed for rounding.
    return points.empty() || glm::length(GetTransform().Position() - points.back()) < 1e-3f;
}

void Client::PreCollected() {
    ++_preCollectedHarvestCount;
    // Equality raises the event once per visit: for an order of three, on the third call and not
    // on a fourth.
    if (_preCollectedHarvestCount == _orderCount)
        _completed.Invoke(*this);
}

void Client::Collect(IRecycledHarvest& harvest) {
    // The count before the add is the new item's index, so the first item gets place 0.
    const engine::Vec3 place =
        PlaceHelper::GetPosition(_collectedHarvests.Count(), _rowCount, _lineCount, _offset);
    harvest.Collectable().Collect(_backpack, place, SequenceType::LocalMove, {});
    // Added last, because the add event runs OnHarvestAdded, which may start the payment.
    _collectedHarvests.Add(&harvest);
}

void Client::ShowOrder(HarvestType type) {
    _orderHarvestType = type;
    HarvestIcon::Show(_orderIcon.Get(), _harvestSettings, type);
    UpdateOrderText();
}

void Client::UpdateOrderText() {
    if (engine::Text* text = _orderText.Get())
        text->SetText(std::to_string(_collectedHarvests.Count()) + "/" + std::to_string(_orderCount));
}

void Client::OnHarvestAdded() {
    UpdateOrderText();
    // With an order of three, the first two items only change the text and the third starts the
    // payment. The flag keeps an extra item from refreshing the token and paying again.
    if (_isOrderCompleted || _collectedHarvests.Count() < _orderCount)
        return;
    _isOrderCompleted = true;
    PayAsync(AsyncTokenUtil::RefreshToken(_token)).Forget();
}

engine::Task<> Client::PayAsync(engine::CancellationToken token) {
    if (BaseTweenController* controller = _openController.Get())
        controller->PlayBackwards();
    const engine::TemplateRef* visual =
        _rewardResourceSettings ? _rewardResourceSettings->GetCreatedResourceVisual(RewardType::Money)
                                : nullptr;
    if (!visual)
        throw NotFoundError::For(RewardType::Money);
    const PoolTemplate money(*visual);
    // Copied: items stay in the client's hands, but the list is the client's to change.
    std::vector<HarvestType> paidFor;
    for (int i = 0; i < _collectedHarvests.Count(); ++i)
        paidFor.push_back(_collectedHarvests[i]->Type());
    PoolManager* poolManager = _container ? _container->TryResolve<PoolManager>() : nullptr;
    for (HarvestType type : paidFor) {
        // Read anew for each item, because the warehouse may go away during the delay.
        RewardWarehouse* warehouse = _rewardWarehouse.Get();
        if (!warehouse || !poolManager)
            co_return;
        const HarvestConfig* config = _harvestSettings ? _harvestSettings->GetConfig(type) : nullptr;
        if (!config)
            throw NotFoundError::For(type);
        RewardResource& reward = poolManager->Get<RewardResource>(money, GetTransform().Position(),
                                                                  warehouse->GetTransform().Rotation());
        // Each item gets a reward of its own at its type's selling price, so three items make
        // three flights.
        reward.Setup(RewardItem(RewardType::Money, config->SellingPrice));
        warehouse->Delivery(reward);
        // The delay also follows the last payment: three items at 0.2 seconds each hold the client
        // for about 0.6 seconds before it drives off.
        co_await engine::Delay(_orderSettings ? _orderSettings->MoneySpawnDelay : 0, token);
    }
    std::vector<engine::Vec3> exit;
    if (const furrow::ConveyorBelt* belt = _conveyorBelt.Get(); belt && belt->Road())
        exit = Path::Positions(belt->Road()->Path.ExitPoints);
    co_await AsyncExtensions::MoveByPath(GetTransform(), exit, _movementSpeed, _rotationSpeed, token,
                                         engine::Timing::FixedUpdate, false);
    // A cancelled drive must not reach Free: the return to the pool itself cancels the token, and
    // the client would be returned a second time.
    if (!HasArrivedAt(exit, token))
        co_return;
    Free();
}

} // namespace furrow
