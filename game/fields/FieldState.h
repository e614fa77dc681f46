// The base of a field's three stages: while current, it counts the field's tiles on every touch and
// completes once enough of them are past it, finishing the stragglers itself. Entering a stage records
// it in the level data, so a restart resumes there.
#pragma once

#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "game/fields/IFieldState.h"

#include <vector>

namespace furrow {

class PlantingField;
class ILevelData;
class SowingTile;

class FieldState : public IFieldState {
public:
    FieldState(PlantingField& field, ILevelData& levelData)
        : _fieldState(this), _plantingField(&field), _levelData(&levelData) {}
    FieldState(const FieldState&) = delete;
    FieldState& operator=(const FieldState&) = delete;

    const std::function<void()>& Completed() const override { return _completed; }
    void SetCompleted(std::function<void()> completed) override { _completed = std::move(completed); }
    const engine::ReadOnlyReactiveProperty<float>& Progress() const override { return _progress; }
    void Complete() override;
    void AddTransition(IFieldState& from) override;
    void OnStateChosen() override;
    void OnStateEnter() override;
    void OnStateExit() override;

protected:
    IFieldState* _fieldState;
    PlantingField* _plantingField;
    ILevelData* _levelData;
    engine::ReactiveProperty<float> _progress{0.0f};
    IFieldState* _from = nullptr;

private:
    void OnTileInteracted();
    bool SubscribedTo(const std::vector<SowingTile*>& tiles) const;

    std::function<void()> _completed;
    // Kept across the stage's turns (a cycle would subscribe to every tile three times over) and heard
    // only while the stage is current; renewed when the field's tiles change.
    std::vector<engine::Subscription> _tileSubscriptions;
    std::vector<engine::Handle<SowingTile>> _subscribedTiles;
    std::vector<SowingTile*> _spareTiles;
    bool _listening = false;
};

} // namespace furrow
