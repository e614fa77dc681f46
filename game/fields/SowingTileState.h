// The base of a tile's three stage states: the link to the next state, and the ground colour fade on
// entering. The tile owns its states; they live exactly as long as it does.
#pragma once

#include "game/fields/ISowingTileState.h"

namespace furrow {

class SowingTile;
class SowingTileStateMachine;
class PlantingField;
class SowingTileSettings;

class SowingTileState : public ISowingTileState {
public:
    SowingTileState(SowingTile& tile, SowingTileStateMachine& machine, PlantingField& field)
        : _sowingTile(&tile), _tileState(this), _sowingTileStateMachine(&machine), _plantingField(&field) {}
    SowingTileState(const SowingTileState&) = delete;
    SowingTileState& operator=(const SowingTileState&) = delete;

    void Construct(SowingTileSettings& sowingTileSettings) { _sowingTileSettings = &sowingTileSettings; }

    const std::function<void()>& Completed() const override { return _completed; }
    void SetCompleted(std::function<void()> completed) override { _completed = std::move(completed); }
    void AddTransition(ISowingTileState& from) override;
    void OnStateEnter() override;
    void OnStateExit() override {}
    // Runs the Completed chain: the next state takes over.
    void Complete() override;

protected:
    SowingTile* _sowingTile;
    ISowingTileState* _tileState;
    SowingTileStateMachine* _sowingTileStateMachine;
    PlantingField* _plantingField;
    ISowingTileState* _from = nullptr;
    SowingTileSettings* _sowingTileSettings = nullptr;

private:
    std::function<void()> _completed;
};

} // namespace furrow
