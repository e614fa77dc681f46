#include "game/fields/FieldState.h"

#include "engine/base/Scratch.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/frame/ILevelData.h"

#include <algorithm>

namespace furrow {

void FieldState::AddTransition(IFieldState& from) {
    _from = &from;
    PlantingField* field = _plantingField;
    IFieldState* target = _fieldState;
    std::function<void()> chain = from.Completed();
    from.SetCompleted([chain = std::move(chain), field, target] {
        if (chain)
            chain();
        if (PlantingFieldStateMachine* machine = field->PlantingFieldStateMachine.get())
            machine->ChangeState(target);
    });
}

void FieldState::OnStateEnter() {
    // Tiles of connected fields not yet joined are heard too: touching them recounts the field.
    engine::ScratchList<SowingTile*> tiles(_spareTiles);
    _plantingField->AllSowingTiles(*tiles);
    std::sort(tiles->begin(), tiles->end());
    tiles->erase(std::unique(tiles->begin(), tiles->end()), tiles->end());
    _listening = true;
    if (SubscribedTo(*tiles))
        return;
    _tileSubscriptions.clear();
    _tileSubscriptions.reserve(tiles->size());
    for (SowingTile* tile : *tiles)
        if (tile)
            _tileSubscriptions.push_back(tile->Interacted().Subscribe([this] { OnTileInteracted(); }));
    _subscribedTiles.clear();
    for (SowingTile* tile : *tiles)
        _subscribedTiles.push_back(WeakRef(tile));
}

bool FieldState::SubscribedTo(const std::vector<SowingTile*>& tiles) const {
    // Handles, not addresses: a tile made where a dead one was has not been subscribed to.
    if (tiles.size() != _subscribedTiles.size())
        return false;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (_subscribedTiles[i].Get() != tiles[i] || !tiles[i])
            return false;
    return true;
}

// Saved before the sign, the tiles and the bot hear of the stage.
void FieldState::OnStateChosen() {
    // Between the day's end and the next farm's load the old farm still runs (a worker may finish a
    // stage), but its records are forgotten: there is nothing left to save the stage to.
    const int index = _plantingField->Index;
    if (index >= 0 && static_cast<size_t>(index) >= _levelData->LandPlotConfigs().size())
        return;
    _levelData->SetPlantingState(index, Type());
}

void FieldState::OnStateExit() {
    _listening = false;
}

void FieldState::OnTileInteracted() {
    if (!_listening)
        return;
    const std::vector<SowingTile*>& tiles = _plantingField->SowingTiles;
    if (tiles.empty())
        return;
    const SowingStateType type = Type();
    int count = 0;
    for (const SowingTile* tile : tiles)
        if (tile && tile->SowingStateType() != type)
            ++count;
    const float length = static_cast<float>(tiles.size());
    // Single precision on purpose: 19 of 20 tiles at 0.95 must give exactly 1.
    const float share = static_cast<float>(count) / length;
    _progress.Set(share / _plantingField->PercentageToComplete);
    if (_progress.Value() >= 1.0f)
        Complete();
}

void FieldState::Complete() {
    const SowingStateType type = Type();
    std::vector<SowingTile*>& tiles = _plantingField->SowingTiles;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SowingTile* tile = tiles[i];
        if (!tile || tile->SowingStateType() != type)
            continue;
        if (ISowingTileState* state = tile->CurrentState())
            state->Complete();
    }
    if (_completed)
        _completed();
}

} // namespace furrow
