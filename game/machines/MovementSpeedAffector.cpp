/*
 * Turns trigger contacts into paired notices to the player: entering a zone reports its type with
 * true, leaving it with false. Both handlers are needed, since without the exit one nothing here
 * would report that the player had left.
 */
#include "game/machines/MovementSpeedAffector.h"

#include "engine/physics/Collider.h"
#include "game/frame/EnumContent.h"
#include "game/machines/PlayerController.h"

namespace furrow {

void MovementSpeedAffector::Describe(engine::ContentFields<MovementSpeedAffector>& fields) {
    fields.Field("_type", &MovementSpeedAffector::_type);
}

void MovementSpeedAffector::OnTriggerEnter(engine::Collider& other) {
    TryInteract(other.Object());
}

void MovementSpeedAffector::OnTriggerExit(engine::Collider& other) {
    TryInteractionExit(other.Object());
}

void MovementSpeedAffector::OnInteracted(PlayerController& component) {
    component.OnSpeedAffect(_type, true);
}

void MovementSpeedAffector::OnInteractionExit(PlayerController& component) {
    component.OnSpeedAffect(_type, false);
}

} // namespace furrow
