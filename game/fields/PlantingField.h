// The unit of farming: a group of sowing tiles that grow one crop and move together through Planting,
// Irrigating and Harvesting. The field owns the stage: it starts its tiles in it, counts how many are
// past it on every touch, completes it once enough are (finishing the stragglers), records it in the
// level data, and takes in connected fields once their plots are bought.
#pragma once

#include "engine/core/Handle.h"
#include "engine/reactive/Event.h"
#include "engine/reactive/Subscription.h"
#include "game/fields/ConnectingPlantingFieldConfig.h"
#include "game/fields/Field.h"
#include "game/fields/FieldState.h"
#include "game/fields/PlantingFieldStateMachine.h"
#include "game/frame/HarvestType.h"
#include "game/frame/Range.h"
#include "game/support/SubscribersContainer.h"

#include <memory>
#include <vector>

namespace furrow {

class FieldSign;
class PlantingBubble;
class GlobalData;
class IFarmer;

class PlantingField : public Field {
public:
    PlantingField() = default;

    void Construct(ILevelData& levelData, GlobalData& globalData);

    PlantingField* ParentField() override { return this; }
    // Builds the stage machine in the stored stage and sets up every tile, connected ones included.
    // A stored stage other than 0, 1 or 2 throws std::out_of_range.
    void Prepare(int index) override;
    // A connected field's parts join this field; called by ConnectingPlantingFieldConfig::Connect.
    void Connect(const std::vector<SowingTile*>& tiles, const std::vector<engine::Transform*>& path,
                 const std::vector<TileAnimationConfig>& appearAnimationConfigs,
                 const std::vector<TileAnimationConfig>& completeStageAnimationConfigs);
    // The staff worker that cultivates this field (null: none).
    void SetupStaff(engine::Handle<IFarmer> farmer);

    // The stage; none until Prepare.
    const engine::ReadOnlyReactiveProperty<IFieldState*>& CurrentState() const;
    // The player while it drives its machine on this field, else the assigned staff worker, else none.
    IFarmer* Farmer() const;
    // Raised after connected tiles have joined.
    const engine::EventStream<>& Extended() const { return _extended; }
    // The player stands in this field's box.
    bool IsInProcessing() const { return _isInProcessing; }
    // SowingTiles, then the tiles of every listed connected field, joined or not.
    std::vector<SowingTile*> AllSowingTiles() const;
    // The same into `tiles` (replacing what it held).
    void AllSowingTiles(std::vector<SowingTile*>& tiles) const;

    static void Describe(engine::ContentFields<PlantingField>& fields);

    // ---- authored
    ::furrow::HarvestType HarvestType = ::furrow::HarvestType::Wheat;
    std::vector<ConnectingPlantingFieldConfig> ConnectedPlantingFieldConfigs;
    float PercentageToComplete = 0.95f;

    std::unique_ptr<::furrow::PlantingFieldStateMachine> PlantingFieldStateMachine;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    IFieldState* InitialState() const;
    bool IsPlotPurchased(int index) const;
    void TryConnect();
    void PlayAppearAnimation();
    // Plays groups[first..] one after another, `stagger` seconds apart; `groups` is one of this field's
    // lists.
    void PlayGroups(const std::vector<TileAnimationConfig>& groups, std::size_t first, float stagger);
    void OnCurrentStateChanged(IFieldState* state);
    bool IsBubbleShown() const;

    SubscribersContainer _container;
    engine::Event<> _extended;
    FieldSign* _fieldSign = nullptr;
    PlantingBubble* _plantingBubble = nullptr;
    Range<float> _plantingBubbleRange;
    float _delay = 0;
    float _completeStageDelay = 0;
    bool _isInProcessing = false;
    IFieldState* _activeState = nullptr;
    std::unique_ptr<FieldState> _plantingFieldState;
    std::unique_ptr<FieldState> _irrigatingFieldState;
    std::unique_ptr<FieldState> _harvestingFieldState;
    GlobalData* _globalData = nullptr;
    engine::Handle<IFarmer> _baseFarmer;
    engine::Subscription _landPlotPurchased;
};

} // namespace furrow
