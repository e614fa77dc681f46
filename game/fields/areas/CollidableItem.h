// An interactable item that acts when a physics collision with it begins.
// Called right after the physics step.
#pragma once

#include "engine/physics/Collider.h"
#include "game/fields/areas/InteractableItem.h"

namespace furrow {

template <class T>
class CollidableItem : public InteractableItem<T> {
public:
    void OnCollisionBegin(engine::Collider& other) override { this->TryInteract(other.Object()); }
};

} // namespace furrow
