// A client: comes up its belt's road to the conveyor, shows its order, stacks what the belt brings
// it, and once the order is complete pays for every item (one flight of money to the reward
// warehouse every MoneySpawnDelay seconds), drives off by the road's exit and goes back to its pool.
// Pooled; one of its looks is picked each time it is taken. Main thread; travel steps on the physics
// step, the payments wait on the frame update in scaled time.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/reactive/Event.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/Subscription.h"
#include "engine/task/Task.h"
#include "engine/ui/Graphic.h"
#include "game/buildings/clients/ConveyorBelt.h"
#include "game/buildings/clients/RewardWarehouse.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/IRecycledHarvest.h"
#include "game/frame/HarvestType.h"
#include "game/support/PooledBehaviour.h"
#include "game/ui/BaseTweenController.h"

#include <memory>
#include <vector>

namespace furrow {

class OrderSettings;
class RandomValueGenerator;
class RewardResourceSettings;

class Client : public PooledBehaviour {
public:
    Client() = default;

    // The pool manager warms its pools up before it is bound, so the client finds it in `container`
    // when it first pays.
    void Construct(HarvestSettings& harvestSettings, RewardResourceSettings& rewardResourceSettings,
                   engine::Container& container, OrderSettings& orderSettings, RandomValueGenerator& random);

    // Takes `belt` (busy until this client is back in the pool) and travels its road in.
    void Setup(ConveyorBelt& belt, int orderCount, RewardWarehouse& rewardWarehouse);
    // One more item is on its way; Completed is raised when as many are on their way as were ordered.
    void PreCollected();
    // Stacks `harvest` in the client's hands and counts it as received.
    void Collect(IRecycledHarvest& harvest);
    // What the order display shows: the product asked for (the order's count is Setup's).
    void ShowOrder(HarvestType type);

    const engine::EventStream<Client&>& Arrived() const { return _arrived; }
    const engine::EventStream<Client&>& Completed() const { return _completed; }

    furrow::ConveyorBelt* ConveyorBelt() const { return _conveyorBelt.Get(); }
    const engine::ReadOnlyReactiveCollection<IRecycledHarvest*>& CollectedHarvests() const {
        return _collectedHarvests;
    }
    int OrderCount() const { return _orderCount; }
    int PreCollectedHarvestCount() const { return _preCollectedHarvestCount; }
    bool IsArrived() const { return _isArrived; }
    bool IsOrderCompleted() const { return _isOrderCompleted; }
    HarvestType OrderHarvestType() const { return _orderHarvestType; }
    // The look shown this time (a child of the client), or null.
    engine::SceneObject* Look() const;

    void SpawnFromPool() override;
    void BeforeReturnToPool() override;

    static void Describe(engine::ContentFields<Client>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task<> TravelInAsync(engine::CancellationToken token);
    engine::Task<> PayAsync(engine::CancellationToken token);
    bool HasArrivedAt(const std::vector<engine::Vec3>& points, const engine::CancellationToken& token) const;
    void OnHarvestAdded();
    void UpdateOrderText();

    engine::ReactiveCollection<IRecycledHarvest*> _collectedHarvests;
    engine::Event<Client&> _arrived;
    engine::Event<Client&> _completed;
    float _movementSpeed = 4;
    float _rotationSpeed = 8;
    // Vehicles reverse up to their belt; people walk in and face it. The way out is always forwards.
    bool _isReversingIn = true;
    engine::Transform* _backpack = nullptr; // authored, in the client's tree
    engine::Vec3 _offset{0.0f};
    int _rowCount = 1;
    int _lineCount = 1;
    engine::Handle<BaseTweenController> _openController;
    std::vector<engine::Handle<engine::SceneObject>> _looks; // authored; one shows at a time
    engine::Handle<engine::UiImage> _orderIcon;
    engine::Handle<engine::Text> _orderText;

    bool _isOrderCompleted = false;
    bool _isArrived = false;
    int _orderCount = 0;
    int _preCollectedHarvestCount = 0;
    int _look = -1;
    HarvestType _orderHarvestType = HarvestType::Wheat;
    HarvestSettings* _harvestSettings = nullptr;
    RewardResourceSettings* _rewardResourceSettings = nullptr;
    engine::Container* _container = nullptr;
    OrderSettings* _orderSettings = nullptr;
    RandomValueGenerator* _random = nullptr;
    engine::Handle<RewardWarehouse> _rewardWarehouse;
    // Weak: the level (with its belts) is gone before a level load returns the client to its pool.
    engine::Handle<furrow::ConveyorBelt> _conveyorBelt;
    engine::Subscription _added;
    // Travel and payment: a client taken back to its pool (a level load) stops them.
    std::unique_ptr<engine::CancellationSource> _token;
};

} // namespace furrow
