// A road or field zone that adds its type's speed bonus to the player while the player is inside.
// Contact handlers run right after the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/fields/areas/InteractableItem.h"
#include "game/frame/SpeedAffectorType.h"

namespace furrow {

class PlayerController;

class MovementSpeedAffector : public InteractableItem<PlayerController> {
public:
    MovementSpeedAffector() = default;

    SpeedAffectorType Type() const { return _type; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::ContentFields<MovementSpeedAffector>& fields);

protected:
    void OnInteracted(PlayerController& component) override;
    void OnInteractionExit(PlayerController& component) override;

private:
    SpeedAffectorType _type = SpeedAffectorType::Road;
};

} // namespace furrow
