// The clients' driver: while enabled it sends a client to each free belt every few seconds with an
// order for something the farm can make now (the crops of its bought plots, and what its converters
// make of them), weighted by OrderSettings; the player fills the orders from the backpack at the
// conveyor's area. Levels without clients have no order controller.
// Lives in the level scene. Main thread; the driver waits on the frame update in scaled time.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "game/buildings/clients/Client.h"
#include "game/buildings/clients/Conveyor.h"
#include "game/buildings/clients/OrderSettings.h"
#include "game/buildings/clients/RewardWarehouse.h"
#include "game/fields/IHarvestBackpack.h"

#include <memory>
#include <vector>

namespace furrow {

class LevelFlowController;
class PoolManager;
class RandomValueGenerator;

class OrderController : public engine::Component {
public:
    OrderController() = default;

    void Construct(LevelFlowController& levelFlowController, PoolManager& poolManager,
                   OrderSettings& orderSettings, HarvestSettings& harvestSettings,
                   RandomValueGenerator& random);

    // The products the farm can make now, in the order the settings list them (weight 0 left out).
    std::vector<HarvestType> ProducibleHarvests() const;
    // The clients at or on their way to the belts, in the order they came.
    std::vector<Client*> Clients() const;
    // Sends one item from `store` to the first client at its belt that still waits for something
    // `store` holds; false when there is none.
    bool TrySend(IHarvestBackpack& store);
    // A client on a free belt with a drawn order; null when every belt is busy or the farm can make
    // nothing yet. What the driver does every ClientSpawnDelay seconds.
    Client* SpawnClient();

    Conveyor* GetConveyor() const { return _conveyor; }
    RewardWarehouse* GetRewardWarehouse() const { return _rewardWarehouse; }

    static void Describe(engine::ContentFields<OrderController>& fields) {
        fields.Field("_conveyor", &OrderController::_conveyor).Required();
        fields.Field("_rewardWarehouse", &OrderController::_rewardWarehouse).Required();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> DriveAsync(engine::CancellationToken token);

    LevelFlowController* _levelFlowController = nullptr;
    PoolManager* _poolManager = nullptr;
    OrderSettings* _orderSettings = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    RandomValueGenerator* _random = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
    Conveyor* _conveyor = nullptr;                // authored
    RewardWarehouse* _rewardWarehouse = nullptr;  // authored
    std::vector<engine::Handle<Client>> _clients; // those this driver sent; freed ones drop out
};

} // namespace furrow
