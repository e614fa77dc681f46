// The shipped first farm booted for the clients' tests, with helpers to take a client and crops from
// the pools, to stand the player somewhere and to run game time.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/buildings/clients/Client.h"
#include "game/buildings/clients/ConveyorArea.h"
#include "game/buildings/clients/OrderController.h"
#include "game/buildings/clients/RewardWarehouse.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/RecycledHarvest.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolSettings.h"
#include "game/support/PoolTemplate.h"
#include "game/support/RandomValueGenerator.h"
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

#include <string>

namespace clients_test {

using namespace furrow;

constexpr float kStep = 0.02f;

class ClientsOnTheFarm : public testing_support::ShippedGame {
protected:
    // A fresh save at `levelIndex` (0 the tutorial, 1 the first farm past it), run until its level is up.
    void Boot(int levelIndex) {
        StartGame(levelIndex, kStep);
        const std::string level = levelIndex == 0 ? "Level_Tutorial" : "Level_" + std::to_string(levelIndex);
        ASSERT_TRUE(RunUntil(
            [&] {
                engine::Scene* scene = game->Scenes().ActiveScene();
                return scene && scene->Name() == level && Player_();
            },
            30))
            << game->FatalError();
        Run(kStep * 5);
        engine::Scene& scene = *game->Scenes().ActiveScene();
        orders = scene.FindComponent<OrderController>();
        warehouse = orders ? orders->GetRewardWarehouse() : nullptr;
        if (levelIndex > 0) {
            ASSERT_NE(orders, nullptr);
        }
    }

    // The driver's object off: no client comes unless a test sends one.
    void StopDriver() { orders->Object().SetActive(false); }

    // A client from the pool on the first free belt, ordering `count`.
    Client& TakeClient(int count) {
        PoolManager& pools = game->Container().Resolve<PoolManager>();
        ConveyorBelt* belt = orders->GetConveyor()->GetConveyorBelt();
        EXPECT_NE(belt, nullptr);
        const auto entry = Path::Positions(belt->Road()->Path.EntryPoints);
        Client& client = pools.Get<Client>(PoolTemplate(pools.GetPoolSettings()->Client), entry.front(),
                                           engine::Quat{1, 0, 0, 0});
        client.Setup(*belt, count, *warehouse);
        return client;
    }
    // A crop of `type` from its pool at the start of the client's belt.
    RecycledHarvest& Recycled(HarvestType type, Client& client) {
        PoolManager& pools = game->Container().Resolve<PoolManager>();
        const HarvestVisualConfig* visual = Harvests().GetVisualConfig(type);
        return pools.Get<RecycledHarvest>(PoolTemplate(visual->RecycledHarvest),
                                          client.ConveyorBelt()->Path().front(), engine::Quat{1, 0, 0, 0});
    }
    HarvestSettings& Harvests() const { return game->Container().Resolve<HarvestSettings>(); }
    int Price(HarvestType type) const { return Harvests().GetConfig(type)->SellingPrice; }
    int Money() const { return game->Container().Resolve<IUser>().Money().Value(); }

    PlayerController* Player_() const {
        GlobalData* global = game->Container().TryResolve<GlobalData>();
        return global ? global->PlayerController().Value().Get() : nullptr;
    }
    PlayerController& Player() const { return *Player_(); }
    // Stands the player at (x, z); the triggers see it at the next physics step.
    void PlacePlayer(engine::Vec2 at) { Player().GetTransform().SetPosition(engine::Vec3(at.x, 0, at.y)); }
    static engine::Vec2 Flat(engine::Vec3 p) { return {p.x, p.z}; }
    ConveyorArea& Area() const { return *game->Scenes().ActiveScene()->FindComponent<ConveyorArea>(); }
    float Now() const { return static_cast<float>(game->Loop().GetTime().time); }

    OrderController* orders = nullptr;
    RewardWarehouse* warehouse = nullptr;
    RandomValueGenerator random;
};

} // namespace clients_test
