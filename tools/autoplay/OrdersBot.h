// The `orders` bot: waits for a client at the conveyor, fetches what it asks for (from the barn when
// the barn holds enough, else by farming a field of that crop with the field-cycle bot), stands in the
// conveyor's area until the order is on its way, waits for the client to pay, and walks into the
// reward warehouse until the wallet has risen by the order's worth. One line per step.
// Main thread; one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "game/frame/HarvestType.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/Thumb.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace furrow {
class Barn;
class Client;
class ConveyorArea;
class OrderController;
class PlayerController;
class RewardWarehouse;
} // namespace furrow

namespace furrow::autoplay {

class OrdersBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time.
    OrdersBot(Game& game, std::FILE* out, double timeout = 600);

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase { FindConveyor, WaitClient, FetchFromBarn, Farm, Unload, WaitPayment, Collect, Done };

    void FindConveyor();
    void WaitClient(engine::Input& input);
    void Fetch();
    void FetchFromBarn(engine::Input& input);
    void Farm(engine::Input& input);
    void Unload(engine::Input& input);
    void WaitPayment(engine::Input& input);
    void Collect(engine::Input& input);
    // Walks through `route` then onto `target`; true once there (the stick lifted).
    bool WalkTo(engine::Input& input, engine::Vec2 target);
    void Say(const std::string& line);
    void Finish(int exitCode, const std::string& line);

    PlayerController* Player() const;
    engine::Vec2 PlayerPosition() const;
    int Carried() const;
    std::int64_t Money() const;
    double Now() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    Phase _phase = Phase::FindConveyor;
    int _exitCode = 1;
    Thumb _thumb;
    OrderController* _orders = nullptr;
    ConveyorArea* _loadArea = nullptr;
    RewardWarehouse* _warehouse = nullptr;
    Barn* _barn = nullptr;
    Client* _client = nullptr;
    HarvestType _type = HarvestType::Wheat;
    int _count = 0;
    std::int64_t _worth = 0;
    std::int64_t _moneyBefore = 0;
    std::unique_ptr<FieldCycleBot> _farm;
    std::vector<engine::Vec2> _route; // waypoints left on the current walk
    engine::Vec2 _routeTarget{1e9f};
    double _phaseStarted = 0;
};

} // namespace furrow::autoplay
