// game/ui/ChangeCharacterButton: the heads-up display's button that puts the player into the tractor.
// It is shown exactly while the player stands on a planting field on foot, and a click switches the
// player's body to the machine. The component sits on the button's group; the button is a child it
// shows and hides, so hiding never silences the component itself.
// Main thread; reacts to GlobalData and the player's body as they change, clicks before the frame update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/support/SubscribersContainer.h"

namespace engine {
class Button;
}

namespace furrow {

class GlobalData;
class PlayerController;

class ChangeCharacterButton : public engine::Component {
public:
    ChangeCharacterButton() = default;

    void Construct(GlobalData& globalData) { _globalData = &globalData; }

    engine::Button* Button() const { return _changeCharacterButton; }
    bool IsShown() const;

    static void Describe(engine::ContentFields<ChangeCharacterButton>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerChanged(PlayerController* player);
    void Refresh();
    void OnClicked();

    SubscribersContainer _container;
    SubscribersContainer _playerContainer;
    engine::Button* _changeCharacterButton = nullptr; // authored: a child of this object
    GlobalData* _globalData = nullptr;
};

} // namespace furrow
