/*
 * Shows or hides one button according to the current field, player and body, and turns a click
 * into a change to the machine body. OnEnable subscribes to the field and the player;
 * OnPlayerChanged then follows that player's body in a container of its own, which can be emptied
 * without losing the outer subscriptions. Refresh keeps no state and reads the current values
 * again whichever of them changed.
 */
#include "game/ui/hud/ChangeCharacterButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/ui/Button.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"

namespace furrow {

void ChangeCharacterButton::Describe(engine::ContentFields<ChangeCharacterButton>& fields) {
    fields.Field("_changeCharacterButton", &ChangeCharacterButton::_changeCharacterButton);
}

void ChangeCharacterButton::OnEnable() {
    if (_changeCharacterButton)
        _container.Subscribe(_changeCharacterButton->OnClick(), [this] { OnClicked(); });
    // With no global data nothing will call Refresh later, so it runs once here and hides the
    // button.
    if (!_globalData) {
        Refresh();
        return;
    }
    _container.Subscribe(_globalData->PlantingField(),
                         [this](const engine::Handle<PlantingField>&) { Refresh(); });
    _container.Subscribe(
        _globalData->PlayerController(),
        [this](const engine::Handle<PlayerController>& player) { OnPlayerChanged(player.Get()); });
}

void ChangeCharacterButton::OnDisable() {
    _container.FreeAllSubscribers();
    _playerContainer.FreeAllSubscribers();
}

void ChangeCharacterButton::OnPlayerChanged(PlayerController* player) {
    // The previous player's body is let go first, or its changes would go on calling Refresh
    // beside the new one's.
    _playerContainer.FreeAllSubscribers();
    if (player)
        _playerContainer.Subscribe(player->CharacterController().CurrentState(),
                                   [this](ICharacterState* const&) { Refresh(); });
    else
        Refresh();
}

bool ChangeCharacterButton::IsShown() const {
    return _changeCharacterButton && _changeCharacterButton->Object().ActiveSelf();
}

// On a field and on foot: the button is the way into the tractor. In the tractor it has done its job.
void ChangeCharacterButton::Refresh() {
    if (!_changeCharacterButton)
        return;
    bool show = false;
    if (_globalData && _globalData->PlantingField().Value().Get())
        if (PlayerController* player = _globalData->PlayerController().Value().Get()) {
            ICharacterState* body = player->CharacterController().CurrentState().Value();
            // A player with no body yet counts as on foot, so the button shows; a Machine body
            // hides it.
            show = !body || body->CharacterControllerType() != CharacterControllerType::Machine;
        }
    _changeCharacterButton->Object().SetActive(show);
}

void ChangeCharacterButton::OnClicked() {
    if (!_globalData)
        return;
    if (PlayerController* player = _globalData->PlayerController().Value().Get())
        player->CharacterController().ChangeState(CharacterControllerType::Machine);
}

} // namespace furrow
