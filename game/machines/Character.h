// One body of a farmer (the farmer on foot, or the machine): a visual model shown while the body is
// active. The staff worker uses plain characters; the player's bodies (Person, Tractor) also move.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "game/machines/ICharacterState.h"

namespace engine {
class SceneObject;
}

namespace furrow {

class CharacterController;

class Character : public engine::Component, public ICharacterState {
public:
    Character() = default;

    ::furrow::CharacterControllerType CharacterControllerType() const override {
        return _characterControllerType;
    }
    // Hides the model; the controller enters the first body itself.
    virtual void Init(CharacterController& controller);
    void OnStateEnter() override;
    void OnStateExit() override;
    void Tick(float& speed) override { (void)speed; }

    engine::SceneObject* Model() const { return _character; }

    static void Describe(engine::ContentFields<Character>& fields);

protected:
    void ToggleModel(bool isVisible);

    engine::SceneObject* _character = nullptr; // authored, in the farmer's own tree
    ::furrow::CharacterControllerType _characterControllerType = ::furrow::CharacterControllerType::Person;
};

} // namespace furrow
