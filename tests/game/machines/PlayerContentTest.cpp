/*
 * The player, settings and upgrade table that the game loads are checked against each other and
 * against what the code expects of them. The fixture registers the component types, builds the
 * content library and copies the loaded settings over those of the shared player world. A test
 * then spawns the player where it needs one and, for the tools, switches it to the machine body
 * first. A failure here can therefore come from an edit to the content alone, with no change in
 * code.
 */
#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/nav/NavContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenContent.h"
#include "game/machines/HarvestingAttachment.h"
#include "game/machines/IrrigatingAttachment.h"
#include "game/machines/IrrigatingMachineSettings.h"
#include "game/machines/PlantingAttachment.h"
#include "game/machines/UpgradeHelper.h"
#include "game/profile/IUser.h"
#include "game/ui/SelfTweenController.h"
#include "tests/support/ShippedContent.h"

namespace player_test {
namespace {

// The authored player, settings and catalogue, as the game loads them.
class AuthoredPlayer : public PlayerWorld {
protected:
    AuthoredPlayer() {
        // The extra component types are registered before the library is built on this registry,
        // so that the authored objects can name them.
        RegisterTweenContent(registry);
        // The authored player carries the body the workers steer around.
        RegisterNavContent(registry);
        registry.Register<SelfTweenController>();
        authored = std::make_unique<ContentLibrary>(testing_support::ShippedContentDir(), registry);
        // Copied by value into the settings of the base fixture before any player is spawned, so
        // the spawned player works with the authored figures.
        characterSettings = *authored->LoadSettings<CharacterSettings>();
        speedAffectorSettings = *authored->LoadSettings<SpeedAffectorSettings>();
        upgradeSettings = *authored->LoadSettings<UpgradeSettings>();
    }
    // Also fills the fixture's player pointer, which the tests read afterwards. The authored
    // object must carry a PlayerController, since the pointer is used at once.
    PlayerController& SpawnAuthored() {
        SceneObject& object = authored->Instantiate(scenes, "Player", farm);
        player = object.GetComponent<PlayerController>();
        return *player;
    }
    std::unique_ptr<ContentLibrary> authored;
};

TEST_F(AuthoredPlayer, SettingsTuneBothBodiesAndBothZoneTypes) {
    for (auto type : {CharacterControllerType::Person, CharacterControllerType::Machine}) {
        const CharacterConfig* config = characterSettings.GetMachineConfig(type);
        ASSERT_NE(config, nullptr) << EnumTraits<CharacterControllerType>::ToName(type);
        EXPECT_GT(config->Acceleration, 0);
        EXPECT_GT(config->RotationSpeed, 0);
    }
    EXPECT_GT(characterSettings.GetMachineConfig(CharacterControllerType::Machine)->MaxWheelRotationSpeed, 0);
    for (auto type : {SpeedAffectorType::Road, SpeedAffectorType::PlantingField})
        EXPECT_NE(speedAffectorSettings.GetSpeedAffectorConfig(type), nullptr)
            << EnumTraits<SpeedAffectorType>::ToName(type);
    const SpeedAffectorConfig& field =
        *speedAffectorSettings.GetSpeedAffectorConfig(SpeedAffectorType::PlantingField);
    // The speed on a field is the tractor's level 0 speed plus the field's addition, so a change
    // to either figure can break the limit below. For example, 3 with an addition of -1 gives
    // exactly 2 and fails, as the comparison is strict.
    const float workingSpeed =
        upgradeSettings.GetUpgradeMachineConfig(MachineType::Tractor)->GetPerkLevelConfig(0).MovementSpeeds +
        field.AdditionalSpeed;
    EXPECT_GT(workingSpeed, 2.0f) << "the starting tractor must still move briskly on a field";
    EXPECT_NO_THROW(authored->LoadSettings<IrrigatingMachineSettings>());
}

TEST_F(AuthoredPlayer, PlayerAssemblesOnFootWithThreeToolsUnderTheTractor) {
    SpawnAuthored();
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person);
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    for (auto type : {MachineAttachmentType::Planting, MachineAttachmentType::Irrigating,
                      MachineAttachmentType::Harvesting}) {
        SCOPED_TRACE(EnumTraits<MachineAttachmentType>::ToName(type));
        // Selecting a tool must make it the current state, which shows that the authored player
        // has a tool for each of the three types.
        player->AttachmentController().ChangeState(type);
        EXPECT_EQ(player->AttachmentController().CurrentState().Value()->AttachmentType(), type);
    }
    // Holding the stick to the east for a second should move the player along x only. A change in
    // y would mean that the authored body sinks, falls or is pushed up.
    Hold({1, 0});
    Seconds(1);
    EXPECT_GT(player->GetTransform().Position().x, 2.0f) << "the authored tractor drives";
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 1e-4f) << "and stays on the ground";
}

TEST_F(AuthoredPlayer, EveryToolHasAWidthForEveryLevelOfItsUpgrade) {
    SpawnAuthored();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    for (MachineAttachment* tool : player->Object().GetComponentsInChildren<MachineAttachment>(true)) {
        const auto upgrade = UpgradeHelper::GetSizeUpgradeType(tool->MachineAttachmentType());
        SCOPED_TRACE(EnumTraits<AttachmentUpgradeType>::ToName(upgrade));
        const auto* attachment =
            upgradeSettings.GetUpgradeMachineAttachmentConfig(tool->MachineAttachmentType());
        ASSERT_NE(attachment, nullptr);
        const auto* perk = attachment->GetPerkConfig(upgrade);
        ASSERT_NE(perk, nullptr);
        // Levels count from 0, so the table needs one entry more than the highest level: a maximum
        // of 4 needs five widths.
        ASSERT_EQ(static_cast<int>(tool->SizeUpgradeConfigs().size()), perk->GetMaxLevel() + 1);
        EXPECT_TRUE(tool->IsPlayer());
        // Starting from 0 also requires the first width to be positive. Equal neighbours fail,
        // because an upgrade must widen the tool.
        float previous = 0;
        for (const SizeUpgradeConfig& step : tool->SizeUpgradeConfigs()) {
            EXPECT_GT(step.XColliderSize, previous) << "each step is wider";
            previous = step.XColliderSize;
        }
        ASSERT_NE(tool->BoxCollider(), nullptr);
        EXPECT_TRUE(tool->BoxCollider()->IsTrigger());
        RigidBody* body = tool->GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr) << "a tool's trigger reports to the tool alone";
        EXPECT_TRUE(body->IsKinematic());
        // Hiding a tool must remove its collider before its body (see the player template).
        const SceneObject& object = tool->Object();
        // The component count stands for "not found", as no index can reach it. A collider at 1
        // and a body at 2 pass, while a missing collider leaves the count itself, which is not
        // below the body's index.
        size_t colliderAt = object.ComponentCount(), bodyAt = object.ComponentCount();
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            // The second condition keeps the first collider found and ignores later ones.
            if (dynamic_cast<const Collider*>(&object.ComponentAt(i)) &&
                colliderAt == object.ComponentCount())
                colliderAt = i;
            if (&object.ComponentAt(i) == body)
                bodyAt = i;
        }
        EXPECT_LT(colliderAt, bodyAt);
    }
}

TEST_F(AuthoredPlayer, EachWidthStepShowsOneMoreStripOfTheTool) {
    SpawnAuthored();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    SceneObject& seeder = Find("Model/Tractor/Planting");
    // Read before the upgrade, so the test checks the growth of one step and does not depend on
    // the authored base width.
    const float base = seeder.GetComponent<BoxCollider>()->Size().x;
    user.Upgrade(AttachmentUpgradeType::PlantingSize);
    EXPECT_NEAR(seeder.GetComponent<BoxCollider>()->Size().x - base, 1.0f, 1e-4f) << "one tile wider";
    // After one upgrade the first extra strip is shown and the second still waits for its own
    // level. The collider and the strips must change together, or the tool would work a different
    // width from the one seen.
    EXPECT_TRUE(seeder.Find("Size1")->ActiveSelf());
    EXPECT_FALSE(seeder.Find("Size2")->ActiveSelf());
}

} // namespace
} // namespace player_test
