// The `field-cycle` bot: buys the first field when it is still on offer (down the road into its purchase
// area, standing there with the stick released), walks onto it, gets into the tractor with the HUD's button,
// drives a serpentine over the tiles until the field has gone through Planting, Irrigating and Harvesting,
// and waits for the crop to land in the player's store. One line per stage change and one for the crop. Main
// thread; one step per frame.
#pragma once

#include "engine/base/Math.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/HarvestType.h"
#include "game/frame/SowingStateType.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/Thumb.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace furrow {
class PlantingField;
class PlayerController;
class JoystickController;
class ChangeCharacterButton;
class LandPlot;
} // namespace furrow

namespace furrow::autoplay {

class FieldCycleBot final : public Autoplay {
public:
    // Gives up after `timeout` seconds of game time. With `crop`, the first field of that crop.
    FieldCycleBot(Game& game, std::FILE* out, double timeout = 300, std::optional<HarvestType> crop = {});

    void BeforeInput(engine::Input& input) override;
    bool IsDone() const override { return _phase == Phase::Done; }
    int ExitCode() const override { return _exitCode; }
    const char* Activity() const override;

private:
    enum class Phase { FindField, BuyField, WalkToField, EnterTractor, Drive, CollectCrop, Done };

    void FindField();
    // True when the first plot is still to be bought: the route to its purchase area is planned.
    bool PlanFirstPurchase();
    void BuyField(engine::Input& input);
    void WalkToField(engine::Input& input);
    void EnterTractor(engine::Input& input);
    void Drive(engine::Input& input);
    void CollectCrop(engine::Input& input);
    void Finish(int exitCode, const std::string& line);

    // ---- the thumb
    void Steer(engine::Input& input, engine::Vec2 worldDirection) { _thumb.Steer(input, worldDirection); }
    void Lift(engine::Input& input) { _thumb.Lift(input); }

    // ---- what the game shows
    PlayerController* Player() const;
    engine::Vec2 PlayerPosition() const;
    engine::Vec2 FieldCentre() const;
    void PlanSerpentine();
    void OnStageChanged(SowingStateType stage);
    double Now() const;

    Game& _game;
    std::FILE* _out;
    double _timeout;
    std::optional<HarvestType> _crop;
    Phase _phase = Phase::FindField;
    int _exitCode = 1;
    PlantingField* _field = nullptr;
    ChangeCharacterButton* _button = nullptr;
    engine::Subscription _stageWatch;
    bool _watching = false;
    std::vector<SowingStateType> _stages;
    std::vector<engine::Vec2> _route; // to the first plot's purchase area
    LandPlot* _firstPlot = nullptr;
    std::vector<engine::Vec2> _waypoints; // the serpentine, row by row there and back
    size_t _next = 0;
    Thumb _thumb;
    int _waitFrames = 0;
    double _driveStarted = 0;
    double _cropStarted = 0;
    double _lastCropChange = 0;
    int _lastCrop = 0;
};

} // namespace furrow::autoplay
