// One patch of a field: ground whose colour shows the stage, and a crop that sprouts, ripens, sways and
// is cut. An attachment touching the tile finishes the tile's stage if it is the right kind; the tile
// then animates, emits particles, ticks the phone and, after a harvest, hands out the crop.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/reactive/Event.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SwingLoops.h"
#include "game/fields/SowingTileStateMachine.h"
#include "game/support/SubscribersContainer.h"

#include <memory>
#include <vector>

namespace engine {
class Container;
class MeshRenderer;
class Transform;
class TweenManager;
} // namespace engine

namespace furrow {

class PlantingField;
class SowingTileState;
class SowingTileSettings;
class HarvestSettings;
class PoolManager;
class IHapticService;
class RandomValueGenerator;

class SowingTile : public engine::Component {
public:
    SowingTile();
    ~SowingTile() override;

    void Construct(engine::Container& diContainer, PoolManager& poolManager,
                   SowingTileSettings& sowingTileSettings, HarvestSettings& harvestSettings,
                   IHapticService& hapticService, engine::TweenManager& tweens, RandomValueGenerator& random);

    // Once, by the field when it is prepared: builds the states and starts in the field's stage.
    void Setup(PlantingField& field);
    // Takes the field's current stage again (a connected field joining its parent).
    void Refresh();
    // An attachment of `attachmentType` touched the tile. Interacted is raised whether or not it changed.
    void Interact(MachineAttachmentType attachmentType);
    // Fades the ground from the colour it shows now; a fade already running stops where it is.
    void ChangeColor(float duration, engine::Rgba finishColor);

    const engine::EventStream<>& Interacted() const { return _interacted; }
    // Planting until Setup.
    ::furrow::SowingStateType SowingStateType() const;
    // Null until Setup.
    ISowingTileState* CurrentState() const;
    const SowingTileStateMachine* StateMachine() const { return _sowingTileStateMachine.get(); }
    PlantingField* Field() const { return _plantingField; }

    // ---- what tests and tools look at
    engine::MeshRenderer* MeshRenderer() const { return _meshRenderer; }
    engine::Transform* HarvestTransform() const { return _harvestTransform; }
    const std::vector<engine::Transform*>& FruitItems() const { return _fruitItems; }
    float RipeScale() const { return _ripeScale; }
    // The farmer working the field at the last stage delivery was the player.
    bool IsPlayerWorking() const { return _isPlayerWorking; }

    static void Describe(engine::ContentFields<SowingTile>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<SowingTileState> InitState(::furrow::SowingStateType type);
    ISowingTileState* GetInitialState() const;
    void BuildSequences();
    void PlayIdle();
    void OnStateChanged(ISowingTileState* state);
    void HandOutHarvest();
    engine::Task<> FadeAsync(float duration, engine::Rgba finishColor, engine::CancellationToken token);

    SubscribersContainer _container;
    engine::Event<> _interacted;

    // ---- authored
    engine::MeshRenderer* _meshRenderer = nullptr;
    engine::Transform* _harvestTransform = nullptr;
    std::vector<engine::Transform*> _fruitItems;

    // ---- states
    std::unique_ptr<SowingTileState> _plantingTileState;
    std::unique_ptr<SowingTileState> _irrigatingTileState;
    std::unique_ptr<SowingTileState> _harvestingTileState;
    PlantingField* _plantingField = nullptr; // same scene as the tile
    std::unique_ptr<SowingTileStateMachine> _sowingTileStateMachine;
    ISowingTileState* _prevState = nullptr;

    // ---- injected
    engine::Container* _diContainer = nullptr;
    PoolManager* _poolManager = nullptr;
    SowingTileSettings* _sowingTileSettings = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    IHapticService* _hapticService = nullptr;
    engine::TweenManager* _tweens = nullptr;
    RandomValueGenerator* _random = nullptr;

    // ---- crop animation, built once and replayed
    std::shared_ptr<engine::Tween> _irrigatingSequence;
    std::shared_ptr<engine::Tween> _harvestingSequence;
    // A swing of the tween manager's shared loops, not a tween: every ripe crop of the farm sways every
    // frame, and a farm of them costs a pass over plain records instead of a tween each.
    engine::Swing _idleSequence;
    engine::SwingShape _idleShape;
    engine::Quat _idleStart = engine::kIdentityRotation;
    std::shared_ptr<engine::Tween> _disappearSequence;
    float _ripeScale = 1;

    std::unique_ptr<engine::CancellationSource> _token;
    bool _isPlayerWorking = false;
};

} // namespace furrow
