/*
 * Checks when the button that puts the player into the tractor is shown and what a click does.
 * Visibility depends on three things together: a player exists, a planting field is set in the
 * global data, and the player is on foot. The tests change these one at a time and read IsShown
 * straight afterwards, without running frames.
 */
#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/ui/Button.h"
#include "game/ui/hud/ChangeCharacterButton.h"

namespace player_test {
namespace {

class CharacterButton : public PlayerWorld {
protected:
    void SetUp() override {
        registry.Register<ChangeCharacterButton>();
        field = &AddField("Field", 1, 1, {30, 0, 30});
        SceneObject& group = level->CreateObject("CharacterGroup");
        group.CreateChild("Button").AddComponent<engine::Button>();
        button = &group.AddComponent<ChangeCharacterButton>();
        // The reference is filled by child name, so the child must already exist under the group.
        registry.SetField(*button, "_changeCharacterButton", "Button");
        // The interface lives on: it is enabled again once the registry has set the field.
        group.SetActive(false);
        group.SetActive(true);
    }
    PlantingField* field = nullptr;
    ChangeCharacterButton* button = nullptr;
};

TEST_F(CharacterButton, ShownOnlyOnFootOnAField) {
    EXPECT_FALSE(button->IsShown()) << "no player yet";
    SpawnPlayer();
    EXPECT_FALSE(button->IsShown()) << "not on a field";
    globalData.SetPlantingField(WeakRef(field));
    EXPECT_TRUE(button->IsShown());
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    EXPECT_FALSE(button->IsShown()) << "in the tractor the button has done its job";
    // Clearing the field also puts the player back on foot, so one condition is met just as
    // another is lost and the button stays hidden.
    globalData.SetPlantingField(nullptr);
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person);
    EXPECT_FALSE(button->IsShown()) << "off the field, on foot";
}

TEST_F(CharacterButton, ClickPutsThePlayerIntoTheTractor) {
    SpawnPlayer();
    globalData.SetPlantingField(WeakRef(field));
    button->Button()->Press();
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Machine);
    EXPECT_FALSE(button->IsShown());
}

TEST_F(CharacterButton, FollowsAPlayerThatArrivesLater) {
    // The reverse of the usual order: the field is known before there is a player, so the button
    // must react to the player's arrival.
    globalData.SetPlantingField(WeakRef(field));
    EXPECT_FALSE(button->IsShown());
    SpawnPlayer();
    EXPECT_TRUE(button->IsShown()) << "the level's player registers after the interface is up";
}

} // namespace
} // namespace player_test
