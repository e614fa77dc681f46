// An interactable item that acts when another collider enters its trigger; leaving does nothing.
// Called right after the physics step.
#pragma once

#include "engine/physics/Collider.h"
#include "game/fields/areas/InteractableItem.h"

namespace furrow {

template <class T>
class TriggerableItem : public InteractableItem<T> {
public:
    void OnTriggerEnter(engine::Collider& other) override { this->TryInteract(other.Object()); }
};

} // namespace furrow
