/*
 * The player is driven through simulated stick input, body switches, zone events and upgrades, and
 * its speed, heading, camera triggers and rest tween are read back. Each test spawns its player in
 * the shared world, and the player starts on foot, so tractor tests switch to the machine body
 * first. Speeds ease towards a target over fixed steps, which is why tests either wait some
 * seconds and allow a tolerance or work out a single step exactly. Settings or a camera that a
 * test needs from the start are put in place before the spawn.
 */
#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/physics/RigidBody.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/MovementSpeedAffector.h"
#include "game/machines/Person.h"
#include "game/machines/Tractor.h"
#include "game/profile/IUser.h"
#include "game/ui/CameraStates.h"

#include <cmath>
#include <vector>

namespace player_test {
namespace {

// ---------------------------------------------------------------- assembly and body switching

TEST_F(PlayerWorld, StartsOnFootWithTheFarmerShownAndRegistersItself) {
    SpawnPlayer();
    EXPECT_EQ(globalData.PlayerController().Value().Get(), player);
    ASSERT_NE(Body(), nullptr);
    EXPECT_EQ(Body()->CharacterControllerType(), CharacterControllerType::Person);
    EXPECT_TRUE(Find("Model/Farmer").ActiveSelf());
    EXPECT_FALSE(Find("Model/Tractor").ActiveSelf());
    EXPECT_EQ(player->Backpack(), player) << "the farmer is its own backpack holder";
    ASSERT_NE(player->HarvestBackpack(), nullptr);
    // ActiveSelf reads the object's own flag, so the mounted tool counts as active although the
    // tractor above it is hidden.
    EXPECT_TRUE(Find("Model/Tractor/Planting").ActiveSelf()) << "Planting is mounted from the start";
    EXPECT_FALSE(Find("Model/Tractor/Irrigating").ActiveSelf());
    EXPECT_FALSE(Find("Model/Tractor/Harvesting").ActiveSelf());
}

TEST_F(PlayerWorld, SwitchingBodiesSwapsModelsAndNotifiesOnlyOnChange) {
    SpawnPlayer();
    std::vector<CharacterControllerType> seen;
    // Subscribing delivers the current state at once, which is why the expected list begins with
    // Person before any change is made. The list is declared first so that it outlives the
    // subscription that writes to it.
    Subscription watch = player->CharacterController().CurrentState().Subscribe(
        [&](ICharacterState* const& state) { seen.push_back(state->CharacterControllerType()); });
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    EXPECT_FALSE(Find("Model/Farmer").ActiveSelf());
    EXPECT_TRUE(Find("Model/Tractor").ActiveSelf());
    player->CharacterController().ChangeState(CharacterControllerType::Person);
    EXPECT_TRUE(Find("Model/Farmer").ActiveSelf());
    EXPECT_FALSE(Find("Model/Tractor").ActiveSelf());
    EXPECT_EQ(seen, (std::vector<CharacterControllerType>{CharacterControllerType::Person,
                                                          CharacterControllerType::Machine,
                                                          CharacterControllerType::Person}))
        << "a change to the body already active is no change";
}

TEST_F(PlayerWorld, SwitchKeepsTheMomentumAndTheNewBodyEasesToItsOwnTopSpeed) {
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    // The road is entered by a direct call and never left in this test, so the bonus still counts
    // after the switch to the farmer.
    player->OnSpeedAffect(SpeedAffectorType::Road, true);
    Hold({0, 1});
    Seconds(4);
    EXPECT_NEAR(player->CharacterController().Speed(), kTractorSpeeds[0] + kRoadBonus, 0.05f)
        << "on a road the tractor reaches its top speed plus the road bonus";

    const float before = player->CharacterController().Speed();
    player->CharacterController().ChangeState(CharacterControllerType::Person);
    Frames(1);
    // One step closes the fraction acceleration times step of the gap to the new top speed. With a
    // gap of 2 and a step of 0.02, the drop would be 2 * 0.02 * 6 = 0.24. A switch that reset the
    // speed would miss this value by far.
    const float dropPerStep = (before - kWalkSpeed) * kStep * 6; // the farmer's acceleration is 6
    EXPECT_NEAR(player->CharacterController().Speed(), before - dropPerStep, 1e-3f)
        << "the speed carries over and only eases by one step";
    Seconds(3);
    EXPECT_NEAR(player->CharacterController().Speed(), kWalkSpeed, 0.05f)
        << "on foot the road bonus no longer applies";
}

TEST_F(PlayerWorld, CameraFollowsBodySwitchesButNotTheFirstBody) {
    CameraController& camera = AddCamera();
    AnimatorComponent& rig = *camera.Object().GetComponent<AnimatorComponent>();
    SpawnPlayer();
    Frames(2); // the controller subscribes a frame after it is enabled
    EXPECT_FALSE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleCharacterCamera))
        << "the body the player starts in is not a switch";
    EXPECT_FALSE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleTractorCamera));

    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    // The trigger is set within ChangeState itself; the next frame lets the animator take it and
    // move to the tractor state.
    EXPECT_TRUE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleTractorCamera));
    Frames(1);
    EXPECT_EQ(rig.GetAnimator()->CurrentStateName(), "Idle_Tractor");

    rig.SetTrigger(CameraStates::IdleTractorCamera); // a stale trigger must not fire later
    player->CharacterController().ChangeState(CharacterControllerType::Person);
    // A switch clears the opposite trigger as well as setting its own. Otherwise the trigger set
    // by hand above could later pull the camera back to the tractor.
    EXPECT_FALSE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleTractorCamera));
    EXPECT_TRUE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleCharacterCamera));
    Frames(1);
    EXPECT_EQ(rig.GetAnimator()->CurrentStateName(), "Idle_Character");
}

TEST_F(PlayerWorld, APlayerInjectedBeforeTheRigExistedFindsItInItsLevel) {
    SpawnPlayer();
    // The rig is created after the player, so the player cannot have received it at spawn and has
    // to look it up in its level by the time of the switch.
    CameraController& camera = AddCamera(false);
    AnimatorComponent& rig = *camera.Object().GetComponent<AnimatorComponent>();
    Frames(2);
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    EXPECT_TRUE(rig.GetAnimator()->IsTriggerSet(CameraStates::IdleTractorCamera));
}

// ---------------------------------------------------------------- speed bonuses

struct BonusCase {
    std::string name;
    // Each event pairs a zone type with true for entering and false for leaving, applied in order.
    std::vector<std::pair<SpeedAffectorType, bool>> events;
    float speed;
    float rotation;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print a
// failing case by name, so it has to stay in the same namespace as BonusCase.
void PrintTo(const BonusCase& c, std::ostream* out) {
    *out << c.name;
}

class SpeedBonus : public PlayerWorld, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(SpeedBonus, CountsZonesPerType) {
    // The zone events are sent straight to the player, without zone objects or physics, so only
    // the counting is under test.
    SpawnPlayer();
    for (auto [type, isEnter] : GetParam().events)
        player->OnSpeedAffect(type, isEnter);
    EXPECT_FLOAT_EQ(player->AdditionalSpeed(), GetParam().speed);
    EXPECT_FLOAT_EQ(player->AdditionalRotationSpeed(), GetParam().rotation);
}

constexpr auto Road = SpeedAffectorType::Road;
constexpr auto Field = SpeedAffectorType::PlantingField;

// The bonus depends on whether the count for a type is above zero, not on its size. Two roads
// entered and one left give a count of 1 and the full road bonus, while different types add up.
// The case names become test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Zones, SpeedBonus,
    ::testing::Values(
        BonusCase{"None", {}, 0, 0}, BonusCase{"OneRoad", {{Road, true}}, kRoadBonus, kRoadTurnBonus},
        BonusCase{"TwoRoadsCountOnce", {{Road, true}, {Road, true}}, kRoadBonus, kRoadTurnBonus},
        BonusCase{"LeavingOneOfTwoRoadsKeepsTheBonus",
                  {{Road, true}, {Road, true}, {Road, false}},
                  kRoadBonus,
                  kRoadTurnBonus},
        BonusCase{"RoadAndFieldAddUp",
                  {{Road, true}, {Field, true}},
                  kRoadBonus + kFieldBonus,
                  kRoadTurnBonus + kFieldTurnBonus},
        BonusCase{"LeavingTheRoadKeepsTheField",
                  {{Road, true}, {Field, true}, {Road, false}},
                  kFieldBonus,
                  kFieldTurnBonus},
        BonusCase{"AllLeft", {{Road, true}, {Field, true}, {Field, false}, {Road, false}}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerWorld, AZoneTypeWithoutSettingsFailsOnlyWhileInside) {
    // Replaced before the spawn, so that the player only ever knows the road figures.
    speedAffectorSettings = SpeedAffectorSettings({SpeedAffectorConfig(Road, kRoadBonus, kRoadTurnBonus)});
    SpawnPlayer();
    player->OnSpeedAffect(Road, true);
    try {
        player->OnSpeedAffect(Field, true);
        FAIL() << "a field zone without settings must fail";
    } catch (const NotFoundError& error) {
        EXPECT_STREQ(error.what(), "Not found SpeedAffectorType - PlantingField");
    }
    // The failed entry into the field was still counted, so leaving the road recalculates the
    // bonus and meets the missing settings again.
    EXPECT_THROW(player->OnSpeedAffect(Road, false), NotFoundError) << "the field zone still counts";
    player->OnSpeedAffect(Field, false);
    // The road's exit was counted even though that call threw. Had it been lost, the road bonus
    // would remain here instead of 0.
    EXPECT_FLOAT_EQ(player->AdditionalSpeed(), 0);
}

TEST_F(PlayerWorld, RoadZonesFeelThePlayerDrivingThroughThem) {
    AddZone<MovementSpeedAffector>("Road", {0, 0, 6}, {20, 2, 4});
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    Hold({0, 1});
    // A negative start value makes the later comparison fail if no frame fell within half a unit
    // of the zone's centre.
    float inside = -1;
    // The frame limit ends the loop if the tractor is stuck; the assertion after it tells that
    // case from a finished drive.
    for (int frame = 0; frame < 300 && player->GetTransform().Position().z < 12; ++frame) {
        Frames(1);
        if (std::abs(player->GetTransform().Position().z - 6) < 0.5f)
            inside = player->AdditionalSpeed();
    }
    ASSERT_GT(player->GetTransform().Position().z, 12) << "the tractor drives north";
    EXPECT_FLOAT_EQ(inside, kRoadBonus);
    EXPECT_FLOAT_EQ(player->AdditionalSpeed(), 0) << "the bonus ends with the zone";
}

// ---------------------------------------------------------------- movement

TEST_F(PlayerWorld, ReleasedStickKeepsTheVelocityAndTheHeading) {
    SpawnPlayer();
    // Damping in the physics body would slow the player by itself and hide whether the code
    // brakes.
    player->GetComponent<RigidBody>()->SetLinearDamping(0);
    Hold({1, 0});
    Seconds(1);
    const Vec3 moving = Velocity();
    EXPECT_GT(moving.x, 3.0f);
    EXPECT_NEAR(moving.z, 0.0f, 1e-3f);
    // Headings are measured clockwise from north, which is positive z, so a stick at (1, 0) means
    // 90 degrees.
    EXPECT_NEAR(PersonBody().Angle(), 90.0f, 1e-3f) << "east is 90 degrees";
    Release();
    Seconds(1);
    EXPECT_NEAR(Velocity().x, moving.x, 1e-3f) << "no braking by code";
    EXPECT_NEAR(PersonBody().Angle(), 90.0f, 1e-3f);
}

TEST_F(PlayerWorld, ModelTurnsTowardTheStickAndAStickInTheDeadCentreLeavesIt) {
    SpawnPlayer();
    Hold({0, -1});
    Seconds(2);
    // South may be read as 180 or -180, so only the size of the angle is compared.
    EXPECT_NEAR(std::abs(Yaw()), 180.0f, 1.0f) << "south";
    // A zero vector must be ignored rather than turned into an angle: atan2 of two zeros gives 0,
    // which would swing the model round to the north.
    Hold({0, 0}); // the thumb back on its touch-down point: no direction
    Seconds(0.5f);
    EXPECT_NEAR(std::abs(Yaw()), 180.0f, 1.0f);
}

TEST_F(PlayerWorld, FarmerWalkValueDecaysAtRateEightAfterRelease) {
    SpawnPlayer();
    Hold({0, 1}, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(PersonBody().LastJoystickSpeed(), 0.5f, 1e-4f);
    Release();
    Frames(2); // the stick reads as released from the frame after the lift
    float expected = PersonBody().LastJoystickSpeed();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        // Each step keeps the share 1 - 8 * step. With a step of 0.02 that is 0.84, so 0.5 would
        // become 0.42 and then 0.3528.
        expected *= 1.0f - 8.0f * kStep;
        EXPECT_NEAR(PersonBody().LastJoystickSpeed(), expected, 1e-5f);
    }
}

TEST_F(PlayerWorld, TractorUpgradeChangesTheTopSpeedAtOnce) {
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    EXPECT_FLOAT_EQ(TractorBody().MaxSpeed(), kTractorSpeeds[0]);
    Hold({0, 1});
    Seconds(3);
    user.Upgrade(MachineType::Tractor);
    // The top speed changes with the upgrade itself, without a frame in between; the actual speed
    // then needs time to climb while the stick is still held.
    EXPECT_FLOAT_EQ(TractorBody().MaxSpeed(), kTractorSpeeds[1]);
    Seconds(4);
    EXPECT_NEAR(player->CharacterController().Speed(), kTractorSpeeds[1], 0.05f);
    user.Upgrade(MachineType::Tractor);
    user.Upgrade(MachineType::Tractor);
    // Three upgrades lead to level 3, but the last entry has index 2, so the lookup has to stop
    // there instead of reading beyond the table.
    EXPECT_FLOAT_EQ(TractorBody().MaxSpeed(), kTractorSpeeds[2])
        << "a level past the table reads its last entry";
}

TEST_F(PlayerWorld, UpgradeOnFootReachesTheTractorWhenItIsEntered) {
    SpawnPlayer();
    user.Upgrade(MachineType::Tractor);
    EXPECT_FLOAT_EQ(TractorBody().MaxSpeed(), kTractorSpeeds[0]) << "an inactive body does not listen";
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    user.Upgrade(MachineType::Tractor);
    // This upgrade comes while the tractor is active. The speed is read from the user's level, now
    // 2, and not stepped up by one entry, so the upgrade missed on foot does not leave it at entry
    // 1.
    EXPECT_FLOAT_EQ(TractorBody().MaxSpeed(), kTractorSpeeds[2]);
}

TEST_F(PlayerWorld, FrontWheelsSteerTheShortWayRound) {
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    const float east = glm::radians(170.0f);
    // Sine goes to x and cosine to z because the heading starts at north and grows towards the
    // east.
    Hold({std::sin(east), std::cos(east)});
    Seconds(3);
    EXPECT_NEAR(TractorBody().WheelAngle(), 170.0f, 0.5f);
    const float west = glm::radians(-170.0f);
    Hold({std::sin(west), std::cos(west)});
    Frames(2);
    // From 170 to -170 the plain difference is -340, which wraps to +20. The wheel angle is not
    // folded back at 180, so it passes through 180 and settles at 190.
    EXPECT_GT(TractorBody().WheelAngle(), 170.0f) << "through 180, not back through 0";
    Seconds(3);
    EXPECT_NEAR(TractorBody().WheelAngle(), 190.0f, 0.5f);
    // For a turn by a about the vertical axis, the right vector is (cos a, 0, -sin a), so this
    // atan2 recovers the angle. It comes back folded, with 190 read as -170.
    const Vec3 axle = Find("Model/Tractor/FrontLeft").GetTransform().Right();
    EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), -170.0f, 0.5f)
        << "the front wheels face the heading";
}

TEST_F(PlayerWorld, WheelsSpinWithTheStick) {
    SpawnPlayer();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    Hold({0, 1}, 0.5f);
    Frames(2);
    const float before = TractorBody().CurrentWheelRotation();
    Frames(1);
    // A full stick turns the wheels by 360 degrees a second and half a stick by 180. With a step
    // of 0.02 that would be 3.6 degrees a frame.
    EXPECT_NEAR(TractorBody().CurrentWheelRotation() - before, 360.0f * 0.5f * kStep, 1e-3f);
}

// ---------------------------------------------------------------- the rest tween

TEST_F(PlayerWorld, RestTweenPlaysOncePerStop) {
    SpawnPlayer();
    CountingTween& tween = *Find("RestTween").GetComponent<CountingTween>();
    player->CharacterController().ChangeState(CharacterControllerType::Machine);
    Frames(3);
    // The count starts at one because entering the tractor while standing already counts as a
    // stop; the later expectations build on it.
    EXPECT_EQ(tween.resets, 1) << "a tractor entered at rest has come to rest once";

    Hold({0, 1});
    Seconds(2);
    Release();
    Frames(2);
    EXPECT_EQ(tween.resets, 1) << "still rolling faster than the threshold";
    int framesToRest = 0;
    // The limit of 200 frames keeps a tween that never fires from hanging the test.
    while (tween.resets == 1 && framesToRest < 200) {
        Frames(1);
        ++framesToRest;
    }
    EXPECT_EQ(tween.resets, 2);
    const Vec3 v = Velocity();
    EXPECT_LT(glm::dot(v, v), Tractor::RestSquaredSpeed);
    // Squared speeds are compared, so 0.8 allows the speed itself to be down to about 0.89 of the
    // threshold. A reset that came some frames late would find the tractor slower than that.
    EXPECT_GT(glm::dot(v, v), Tractor::RestSquaredSpeed * 0.8f)
        << "it fires as the speed crosses the threshold";
    Seconds(2);
    EXPECT_EQ(tween.resets, 2) << "standing still does not play it again";

    // Three frames of weak steering are enough to arm the tween again, so even a short nudge is
    // followed by one more reset.
    Hold({1, 0}, 0.2f);
    Frames(3);
    Release();
    Seconds(1);
    EXPECT_EQ(tween.resets, 3) << "each stop after steering plays it once";
}

TEST_F(PlayerWorld, TheFarmerHasNoRestTween) {
    SpawnPlayer();
    CountingTween& tween = *Find("RestTween").GetComponent<CountingTween>();
    Hold({0, 1});
    Seconds(1);
    Release();
    Seconds(2);
    // The farmer walks and stops here just as the tractor did, and the count stays at 0, so
    // neither the spawn nor a stop on foot may touch the tween.
    EXPECT_EQ(tween.resets, 0);
}

} // namespace
} // namespace player_test
