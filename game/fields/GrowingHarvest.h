// A crop standing in the scene: it grows in, shakes, sways without end while it can be collected, and
// shrinks away when collected in place. Its growth and shrink sequences are built once at creation and
// replayed; its sway is one of the tween manager's shared swings. (Nothing in the farm spawns one yet;
// it behaves so whenever it is used.) Main thread; the tweens run on the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SwingLoops.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/ICollectable.h"
#include "game/fields/IHarvest.h"
#include "game/support/RandomValueGenerator.h"

#include <memory>

namespace furrow {

class GrowingHarvest : public engine::Component, public IHarvest, public ICollectable {
public:
    GrowingHarvest() = default;

    // `random` may be null (tools, tests): the growth time is then drawn from a source of its own.
    void Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens,
                   RandomValueGenerator* random);

    // ---- IHarvest
    HarvestType Type() const override { return _type; }
    ICollectable& Collectable() override { return *_collectable; }
    // ---- ICollectable
    engine::Transform* Transform() const override { return _transform; }
    void SetTransform(engine::Transform* transform) override { _transform = transform; }
    // Becomes not collectable and raises Collected; only DontMove also stops the sway and shrinks it
    // away. The callback is never called by a growing crop.
    void Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                 Callback callback) override;
    // Deactivates the object.
    void Free() override;

    // (Re)grows the crop in place; it becomes collectable again when the growth ends.
    void Reset();
    bool IsCollected() const { return _isCollected; }
    const engine::EventStream<>& Collected() const { return _collected; }

    void SetType(HarvestType type) { _type = type; }
    static void Describe(engine::ContentFields<GrowingHarvest>& fields) {
        fields.Field("_type", &GrowingHarvest::_type);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetCollider(bool enabled);

    engine::Event<> _collected;
    HarvestType _type = HarvestType::Wheat;
    ICollectable* _collectable = nullptr;
    engine::Handle<engine::Collider> _collider;
    std::shared_ptr<engine::Sequence> _appearSequence;
    engine::Swing _idleSequence;
    engine::SwingShape _idleShape;
    engine::Quat _idleStart = engine::kIdentityRotation;
    std::shared_ptr<engine::Sequence> _disappearSequence;
    HarvestSettings* _harvestSettings = nullptr;
    bool _isCollected = false;
    engine::Transform* _transform = nullptr;
    engine::TweenManager* _tweens = nullptr;
    RandomValueGenerator* _random = nullptr;
    RandomValueGenerator _ownRandom;
};

} // namespace furrow
