// The farm's three camera zones: walking into the farm base, the fields or the clients' corner switches
// the camera rig to that zone's framing (the fields frame the tractor or the farmer, whichever the
// player is), and leaving undoes it. Entering the fields is announced for the tutorial.
// Live in the level scene. Main thread; contacts arrive right after the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/Event.h"
#include "game/fields/areas/InteractableItem.h"
#include "game/machines/PlayerController.h"

namespace furrow {

class CameraController;

class CameraZone : public InteractableItem<PlayerController> {
public:
    // Optional: the rig is built by the level's installer, which may wake after the zones; until one is
    // injected the level scene's own controller is looked up when the player first crosses.
    void Construct(CameraController* cameraController);

    void OnTriggerEnter(engine::Collider& other) override { this->TryInteract(other.Object()); }
    void OnTriggerExit(engine::Collider& other) override { this->TryInteractionExit(other.Object()); }

protected:
    CameraZone() = default;

    // Resets and sets the trigger of `state`.
    void Switch(int state);
    void Reset(int state);

private:
    CameraController* Camera();

    // Weak: the rig goes with the level, and a zone may hear the player leave while both are destroyed.
    engine::Handle<CameraController> _cameraController;
};

class FarmBaseArea final : public CameraZone {
public:
    FarmBaseArea() = default;

protected:
    void OnInteracted(PlayerController&) override;
    void OnInteractionExit(PlayerController&) override;
};

class FieldsArea final : public CameraZone {
public:
    FieldsArea() = default;

    // Each time the player enters the fields.
    const engine::EventStream<>& Interacted() const { return _interacted; }

protected:
    void OnInteracted(PlayerController& player) override;
    void OnInteractionExit(PlayerController&) override;

private:
    engine::Event<> _interacted;
};

class ClientsArea final : public CameraZone {
public:
    ClientsArea() = default;

protected:
    void OnInteracted(PlayerController&) override;
    void OnInteractionExit(PlayerController&) override;
};

} // namespace furrow
