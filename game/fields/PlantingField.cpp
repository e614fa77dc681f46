/*
 * Runs a field through planting, irrigating and harvesting in a loop and ties it to its tiles,
 * farmer, price bubble and neighbours. Construct has to come before Prepare, which builds the
 * three stages and starts the machine in the one the level data holds. Once enabled, the field
 * listens for plot purchases, for the field the player is on and, a frame later, for stage
 * changes, which play the completion animations. Start and every later purchase check for bought
 * connected fields, whose tiles, path and animation groups are appended to this field's lists.
 */
#include "game/fields/PlantingField.h"

#include "engine/content/ContentChecks.h"

#include "engine/core/SceneObject.h"
#include "game/fields/ConnectedPlantingField.h"
#include "game/fields/FieldSign.h"
#include "game/fields/HarvestingFieldState.h"
#include "game/fields/IFarmer.h"
#include "game/fields/IrrigatingFieldState.h"
#include "game/fields/PlantingBubble.h"
#include "game/fields/PlantingFieldState.h"
#include "game/fields/SowingTile.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/support/SceneObjectExtensions.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace furrow {

namespace {

// What CurrentState shows before Prepare has built the machine.
const engine::ReadOnlyReactiveProperty<IFieldState*>& NoStage() {
    // Static, so the returned reference stays valid for as long as a caller keeps it; all
    // unprepared fields share this one.
    static const engine::ReactiveProperty<IFieldState*> none;
    return none;
}

} // namespace

void PlantingField::Describe(engine::ContentFields<PlantingField>& fields) {
    fields.Inherit<Field>()
        .Field("HarvestType", &PlantingField::HarvestType)
        .Field("_fieldSign", &PlantingField::_fieldSign)
        .Field("_plantingBubble", &PlantingField::_plantingBubble)
        .Field("_plantingBubbleRange", &PlantingField::_plantingBubbleRange)
        .Field("ConnectedPlantingFieldConfigs", &PlantingField::ConnectedPlantingFieldConfigs)
        .Field("_delay", &PlantingField::_delay)
        .Field("_completeStageDelay", &PlantingField::_completeStageDelay)
        .Field("PercentageToComplete", &PlantingField::PercentageToComplete)
        .Check(engine::checks::Share());
}

void PlantingField::Construct(ILevelData& levelData, GlobalData& globalData) {
    Field::Construct(levelData);
    _globalData = &globalData;
}

// ---- stages

void PlantingField::Prepare(int index) {
    Field::Prepare(index);
    _plantingFieldState = std::make_unique<PlantingFieldState>(*this, *_levelData);
    _irrigatingFieldState = std::make_unique<IrrigatingFieldState>(*this, *_levelData);
    _harvestingFieldState = std::make_unique<HarvestingFieldState>(*this, *_levelData);
    // Each stage is attached to the one it follows, which closes the ring: planting after
    // harvesting, irrigating after planting, harvesting after irrigating. All three must exist
    // before the first link, and the links are in place before the machine starts.
    _plantingFieldState->AddTransition(*_harvestingFieldState);
    _irrigatingFieldState->AddTransition(*_plantingFieldState);
    _harvestingFieldState->AddTransition(*_irrigatingFieldState);
    PlantingFieldStateMachine = std::make_unique<::furrow::PlantingFieldStateMachine>(InitialState());

    for (SowingTile* tile : SowingTiles)
        if (tile)
            tile->Setup(*this);
    // Tiles of connected fields are set up against this field too, even while their plots are
    // unbought, so they already belong to its cycle when they join.
    for (const ConnectingPlantingFieldConfig& config : ConnectedPlantingFieldConfigs)
        if (config.ConnectedPlantingField)
            for (SowingTile* tile : config.ConnectedPlantingField->SowingTiles)
                if (tile)
                    tile->Setup(*this);

    if (_fieldSign)
        _fieldSign->Setup(*this);
}

IFieldState* PlantingField::InitialState() const {
    std::vector<LandPlotConfig>& configs = _levelData->LandPlotConfigs();
    if (Index < 0 || static_cast<std::size_t>(Index) >= configs.size())
        return _plantingFieldState.get();
    // A plot with no stored stage, like an index outside the plot list, starts at planting.
    const std::optional<SowingStateType> stored = _levelData->GetLandPlotConfig(Index).SowingStateType();
    if (!stored)
        return _plantingFieldState.get();
    switch (*stored) {
    case SowingStateType::Planting:
        return _plantingFieldState.get();
    case SowingStateType::Irrigating:
        return _irrigatingFieldState.get();
    case SowingStateType::Harvesting:
        return _harvestingFieldState.get();
    }
    // Reached only when the stored number matches no stage; the message names both the value and
    // the plot.
    throw std::out_of_range("stored planting state " + std::to_string(static_cast<int>(*stored)) +
                            " of land plot " + std::to_string(Index));
}

const engine::ReadOnlyReactiveProperty<IFieldState*>& PlantingField::CurrentState() const {
    // The property before Prepare is a different object from the machine's, so a subscription made
    // too early would never hear of the real stages.
    return PlantingFieldStateMachine ? PlantingFieldStateMachine->CurrentState() : NoStage();
}

std::vector<SowingTile*> PlantingField::AllSowingTiles() const {
    std::vector<SowingTile*> tiles;
    AllSowingTiles(tiles);
    return tiles;
}

void PlantingField::AllSowingTiles(std::vector<SowingTile*>& tiles) const {
    // Null entries are copied along with the rest, so callers must check each tile.
    tiles.assign(SowingTiles.begin(), SowingTiles.end());
    for (const ConnectingPlantingFieldConfig& config : ConnectedPlantingFieldConfigs)
        if (config.ConnectedPlantingField)
            tiles.insert(tiles.end(), config.ConnectedPlantingField->SowingTiles.begin(),
                         config.ConnectedPlantingField->SowingTiles.end());
}

// ---- farmer

void PlantingField::SetupStaff(engine::Handle<IFarmer> farmer) {
    _baseFarmer = std::move(farmer);
}

IFarmer* PlantingField::Farmer() const {
    // The player takes precedence over the assigned worker, but only while in the machine and
    // while this is the field recorded as the player's.
    if (_globalData && _globalData->PlantingField().Value().Get() == this)
        if (IFarmer* player = _globalData->PlayerFarmer(); player && player->IsInMachine())
            return player;
    return _baseFarmer.Get();
}

// ---- lifecycle

void PlantingField::Awake() {
    if (_plantingBubble)
        _plantingBubble->Setup(*this, [this] { return IsBubbleShown(); });
}

void PlantingField::OnEnable() {
    // The purchased index is ignored: any purchase rechecks all connected fields.
    if (_levelData)
        _landPlotPurchased = _levelData->LandPlotPurchased().Subscribe([this](int) { TryConnect(); });
    if (_globalData)
        _container.Subscribe(
            _globalData->PlantingField(),
            [this](const engine::Handle<PlantingField>& field) { _isInProcessing = field.Get() == this; });
    // The wait of one frame gives Prepare time to build the machine, so that CurrentState returns
    // its property and not the empty placeholder.
    SceneObjectExtensions::InvokeWithFrameDelay(*this, [this] {
        _container.Subscribe(CurrentState(), [this](IFieldState* state) { OnCurrentStateChanged(state); });
        PlayAppearAnimation();
    });
}

void PlantingField::Start() {
    // Picks up plots that were already bought, for which no purchase event will arrive.
    TryConnect();
}

void PlantingField::OnDisable() {
    // Both kinds of subscription are dropped here because OnEnable makes them anew; keeping them
    // would run every handler twice after the field is enabled again.
    _landPlotPurchased.Dispose();
    _container.FreeAllSubscribers();
}

// ---- connected fields

bool PlantingField::IsPlotPurchased(int index) const {
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    if (!_levelData || index < 0)
        return false;
    if (static_cast<std::size_t>(index) >= _levelData->LandPlotConfigs().size())
        return false;
    return _levelData->IsLandPlotPurchased(index);
}

void PlantingField::TryConnect() {
    for (ConnectingPlantingFieldConfig& config : ConnectedPlantingFieldConfigs)
        if (config.ConnectedPlantingField && IsPlotPurchased(config.ConnectedPlantingField->Index))
            config.Connect(*this);
}

void PlantingField::Connect(const std::vector<SowingTile*>& tiles,
                            const std::vector<engine::Transform*>& path,
                            const std::vector<TileAnimationConfig>& appearAnimationConfigs,
                            const std::vector<TileAnimationConfig>& completeStageAnimationConfigs) {
    for (const TileAnimationConfig& group : appearAnimationConfigs)
        group.Reset();
    // Remembers where the new groups begin, so that groups already on show are not replayed. With
    // 3 groups present and 2 joining, playback starts at index 3.
    const std::size_t firstNew = _animationConfigs.size();
    _animationConfigs.insert(_animationConfigs.end(), appearAnimationConfigs.begin(),
                             appearAnimationConfigs.end());
    PlayGroups(_animationConfigs, firstNew, _delay);
    for (SowingTile* tile : tiles)
        if (tile)
            tile->Refresh();
    SowingTiles.insert(SowingTiles.end(), tiles.begin(), tiles.end());
    Path.insert(Path.end(), path.begin(), path.end());
    _completeStageAnimationConfigs.insert(_completeStageAnimationConfigs.end(),
                                          completeStageAnimationConfigs.begin(),
                                          completeStageAnimationConfigs.end());
    // Raised last, so listeners find the tiles, path and completion groups already in the lists.
    _extended.Invoke();
}

// ---- animation groups

void PlantingField::PlayGroups(const std::vector<TileAnimationConfig>& groups, std::size_t first,
                               float stagger) {
    if (!IsActiveAndEnabled())
        return;
    // The group is found again when its turn comes, not copied: the calls are this field's own (they
    // stop with it) and its lists only ever grow.
    const std::vector<TileAnimationConfig>* configs = &groups;
    // Delays count from the first group played, not from the start of the list: with first 3 and a
    // stagger of 0.2, groups 3, 4 and 5 start after 0, 0.2 and 0.4 seconds.
    for (std::size_t i = first; i < groups.size(); ++i)
        SceneObjectExtensions::InvokeWithDelay(*this, stagger * static_cast<float>(i - first), [configs, i] {
            if (i < configs->size())
                (*configs)[i].Play();
        });
}

void PlantingField::PlayAppearAnimation() {
    if (Index == -1 || !IsPlotPurchased(Index))
        return;
    // All groups are reset before any plays, since a later group would otherwise keep its old look
    // until its turn.
    for (const TileAnimationConfig& group : _animationConfigs)
        group.Reset();
    PlayGroups(_animationConfigs, 0, _delay);
}

void PlantingField::OnCurrentStateChanged(IFieldState* state) {
    // The first delivery only records the stage: nothing was completed yet.
    if (_activeState)
        PlayGroups(_completeStageAnimationConfigs, 0, _completeStageDelay);
    // Serves only as a mark that a stage has been delivered; the stage objects belong to the
    // field's unique pointers.
    _activeState = state;
}

// ---- price bubble

bool PlantingField::IsBubbleShown() const {
    // The bubble may ask before the globals are set, and it stays hidden while the player is on
    // this field.
    if (!_globalData || _isInProcessing)
        return false;
    const IFarmer* player = _globalData->PlayerFarmer();
    if (!player)
        return false;
    const engine::Vec3 offset = player->FarmerPosition() - GetTransform().Position();
    // The squared distance is compared, which saves a root, so the authored range must hold
    // squared limits: an offset of (3, 0, 4) is tested as 25, not 5.
    return _plantingBubbleRange.IsInRange(glm::dot(offset, offset));
}

} // namespace furrow
