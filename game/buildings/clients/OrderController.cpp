/*
 * Sends clients to free belts and moves goods from a store into their orders. The drive loop calls
 * SpawnClient, which draws a product among those ProducibleHarvests finds, takes a client from the
 * pool and remembers it by a weak handle. TrySend walks that same list and puts one item per call
 * on the conveyor. Construct has to come before enabling, since a drive that starts without
 * settings or a random source ends at once.
 */
#include "game/buildings/clients/OrderController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "game/buildings/Converter.h"
#include "game/fields/PlantingField.h"
#include "game/fields/RecycledHarvest.h"
#include "game/fields/plots/LandPlot.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/NotFoundError.h"
#include "game/support/AsyncTokenUtil.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolTemplate.h"
#include "game/support/RandomValueGenerator.h"

#include <algorithm>

namespace furrow {

void OrderController::Construct(LevelFlowController& levelFlowController, PoolManager& poolManager,
                                OrderSettings& orderSettings, HarvestSettings& harvestSettings,
                                RandomValueGenerator& random) {
    _levelFlowController = &levelFlowController;
    _poolManager = &poolManager;
    _orderSettings = &orderSettings;
    _harvestSettings = &harvestSettings;
    _random = &random;
}

void OrderController::OnEnable() {
    DriveAsync(AsyncTokenUtil::RefreshToken(_token)).Forget();
}

void OrderController::OnDisable() {
    AsyncTokenUtil::CancelToken(_token);
}

engine::Task<> OrderController::DriveAsync(engine::CancellationToken token) {
    // `this` stays valid across the waits: disabling the controller cancels the drive.
    if (!_orderSettings || !_random)
        co_return;
    co_await engine::Delay(_orderSettings->InitialClientSpawnDelay.RandomValue(*_random), token);
    while (true) {
        SpawnClient();
        // The floor keeps clients apart when the authored range yields next to nothing: a draw of
        // 0.03 still waits 0.1 seconds.
        co_await engine::Delay(std::max(0.1f, _orderSettings->ClientSpawnDelay.RandomValue(*_random)), token);
    }
}

// Works in three steps: the crops of purchased plots, then the outputs of converters fed by those
// crops, then the settings' weights as a filter that also fixes the order of the result.
std::vector<HarvestType> OrderController::ProducibleHarvests() const {
    std::vector<HarvestType> crops;
    for (const LandPlot* plot : Object().GetScene().FindComponents<LandPlot>())
        if (const PlantingField* field = plot->IsPurchased() ? plot->GetPlantingField() : nullptr)
            crops.push_back(field->HarvestType);
    // Looks in the crops, not in the growing list of made products, so converters do not chain:
    // one that needs another converter's output adds nothing, whatever order the scene returns
    // them in.
    const auto grown = [&crops](HarvestType type) {
        return std::find(crops.begin(), crops.end(), type) != crops.end();
    };
    std::vector<HarvestType> made = crops;
    for (const Converter* converter : Object().GetScene().FindComponents<Converter>()) {
        const RecipeConfig& recipe = converter->RecipeConfig();
        // The emptiness test is needed because all_of is true for an empty range, which would let
        // a recipe without inputs count as producible.
        if (!recipe.Input.empty() && std::all_of(recipe.Input.begin(), recipe.Input.end(),
                                                 [&grown](const RecipeConfig::HarvestConfig& input) {
                                                     return grown(input.HarvestType);
                                                 }))
            made.push_back(recipe.Output.HarvestType);
    }
    std::vector<HarvestType> producible;
    if (!_orderSettings)
        return producible;
    // Two plots of the same crop put it in the made list twice, but it enters the result once; a
    // repeat there would be counted twice in SpawnClient's weighted draw.
    for (const OrderWeightConfig& config : _orderSettings->OrderWeights)
        if (config.Weight > 0 && std::find(made.begin(), made.end(), config.Type) != made.end() &&
            std::find(producible.begin(), producible.end(), config.Type) == producible.end())
            producible.push_back(config.Type);
    return producible;
}

std::vector<Client*> OrderController::Clients() const {
    std::vector<Client*> clients;
    // Skips clients that are gone or back in the pool without erasing them; SpawnClient does the
    // erasing.
    for (const engine::Handle<Client>& handle : _clients)
        if (Client* client = handle.Get(); client && !client->IsFree())
            clients.push_back(client);
    return clients;
}

Client* OrderController::SpawnClient() {
    // Has to precede the pool lookup below: the pool may hand back a client still listed here as
    // free, and it would then stand in the list twice.
    std::erase_if(_clients, [](const engine::Handle<Client>& h) { return !h || h->IsFree(); });
    ConveyorBelt* belt = _conveyor ? _conveyor->GetConveyorBelt() : nullptr;
    if (!belt || !belt->Road() || !_rewardWarehouse || !_poolManager || !_poolManager->GetPoolSettings())
        return nullptr;
    const std::vector<HarvestType> producible = ProducibleHarvests();
    float total = 0;
    for (HarvestType type : producible)
        total += _orderSettings->GetWeight(type);
    // Missing order settings leave here too, as the product list is empty then and the loop above
    // never touched them.
    if (producible.empty() || total <= 0)
        return nullptr;
    // Weighted draw: each weight is taken off in turn until the draw falls below zero. With
    // weights 2, 1 and 1 the total is 4; a draw of 2.5 goes to 0.5, then to -0.5, and picks the
    // second product.
    float draw = _random->GenerateRandom<float>(0, total);
    // Stands when rounding, or a draw equal to the total, leaves the remainder at zero or above to
    // the end.
    HarvestType type = producible.back();
    for (HarvestType candidate : producible) {
        draw -= _orderSettings->GetWeight(candidate);
        if (draw < 0) {
            type = candidate;
            break;
        }
    }
    const std::vector<engine::Vec3> entry = Path::Positions(belt->Road()->Path.EntryPoints);
    if (entry.empty())
        return nullptr;
    // Facing along its first leg (or away, for one that reverses in), so it sets off without a turn.
    engine::Quat rotation{1, 0, 0, 0};
    // A single entry point or two coinciding ones give no direction, and normalizing a zero vector
    // would yield NaN, so the identity rotation stays.
    if (entry.size() > 1 && glm::length(entry[0] - entry[1]) > 1e-4f)
        rotation = engine::LookRotation(glm::normalize(entry[1] - entry[0]));
    Client& client =
        _poolManager->Get<Client>(PoolTemplate(_poolManager->GetPoolSettings()->Client), entry[0], rotation);
    // An order has at least one item, even if the range draws 0 or less.
    client.Setup(*belt, std::max(1, _orderSettings->OrderResourceCount.RandomValue(*_random)),
                 *_rewardWarehouse);
    client.ShowOrder(type);
    _clients.push_back(WeakRef(&client));
    return &client;
}

bool OrderController::TrySend(IHarvestBackpack& store) {
    if (!_conveyor || !_poolManager || !_harvestSettings)
        return false;
    for (Client* client : Clients()) {
        const HarvestType type = client->OrderHarvestType();
        // Passes over a client that has not arrived, one whose count has reached its order (3 of
        // 3), and one whose product the store lacks, so a later client may be served before an
        // earlier one.
        if (!client->IsArrived() || client->PreCollectedHarvestCount() >= client->OrderCount() ||
            store.GetCount(type) <= 0)
            continue;
        const HarvestVisualConfig* visual = _harvestSettings->GetVisualConfig(type);
        if (!visual || !visual->RecycledHarvest)
            throw NotFoundError("RecycledHarvest", EnumTraits<HarvestType>::ToName(type));
        const std::vector<engine::Vec3>& track = client->ConveyorBelt()->Path();
        if (track.empty())
            continue;
        // Taken only after the visual and the track are checked, so a throw or a skipped client
        // leaves the store as it was.
        store.Get(type, 1);
        auto& harvest = _poolManager->Get<RecycledHarvest>(PoolTemplate(visual->RecycledHarvest),
                                                           track.front(), engine::Quat{1, 0, 0, 0});
        harvest.SetHarvestType(type);
        _conveyor->Transfer(*client, harvest);
        return true;
    }
    return false;
}

} // namespace furrow
