#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/RigidBody.h"
#include "game/machines/MachinesContent.h"
#include "game/machines/Person.h"
#include "game/machines/Tractor.h"
#include "game/profile/ILevelData.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"

#include <cmath>
#include <fstream>

namespace player_test {

namespace {

// The player as the game's template builds it, with plain boxes for looks: a dynamic body that only
// slides on the ground, the two bodies on their own objects, the three attachments under the tractor,
// each with a kinematic body of its own so its trigger reports to it alone.
constexpr const char* kPlayerTemplate = R"({
  "name": "Player",
  "components": {
    "RigidBody": {"mass": 1, "linearDamping": 2, "useGravity": false,
                  "constraints": ["FreezePositionY", "FreezeRotation"]},
    "CapsuleCollider": {"radius": 0.5, "height": 2, "center": [0, 1, 0]},
    "PlayerBackpack": {},
    "PlayerController": {
      "_backpack": ".",
      "_characters": ["Person", "Tractor"],
      "_machineAttachmentDatas": [
        {"AttachmentType": "Planting", "ChangeDelay": 0.4, "Attachment": "Model/Tractor/Planting"},
        {"AttachmentType": "Irrigating", "ChangeDelay": 0.6, "Attachment": "Model/Tractor/Irrigating"},
        {"AttachmentType": "Harvesting", "ChangeDelay": 0.3, "Attachment": "Model/Tractor/Harvesting"}
      ]
    }
  },
  "children": [
    {"name": "Person", "components": {"Person": {
       "_character": "../Model/Farmer", "_characterControllerType": "Person",
       "_playerController": "..", "_rigidbody": "..", "_transform": "../Model", "_speed": 4}}},
    {"name": "Tractor", "components": {"Tractor": {
       "_character": "../Model/Tractor", "_characterControllerType": "Machine",
       "_playerController": "..", "_rigidbody": "..", "_transform": "../Model",
       "_wheels": ["../Model/Tractor/RearLeft", "../Model/Tractor/RearRight"],
       "_forwardWheels": ["../Model/Tractor/FrontLeft", "../Model/Tractor/FrontRight"],
       "_baseTweenController": "../RestTween"}}},
    {"name": "RestTween", "components": {"CountingTween": {}}},
    {"name": "Model", "children": [
      {"name": "Farmer"},
      {"name": "Tractor", "children": [
        {"name": "RearLeft", "position": [-0.8, 0.7, -0.5]},
        {"name": "RearRight", "position": [0.8, 0.7, -0.5]},
        {"name": "FrontLeft", "position": [-0.6, 0.4, 1.1]},
        {"name": "FrontRight", "position": [0.6, 0.4, 1.1]},
        {"name": "Planting", "position": [0, 0.3, -2],
         "components": {
           "RigidBody": {"isKinematic": true},
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "PlantingAttachment": {"_isPlayer": true, "_boxCollider": ".", "_sizeUpgradeConfig": [
             {"_sizeGroups": ["Size0"], "XColliderSize": 2, "XCenter": 0},
             {"_sizeGroups": ["Size1"], "XColliderSize": 4, "XCenter": 0.5}]}},
         "children": [{"name": "Size0"}, {"name": "Size1"}]},
        {"name": "Irrigating", "position": [0, 0.3, -2],
         "components": {
           "RigidBody": {"isKinematic": true},
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "IrrigatingAttachment": {"_isPlayer": true, "_boxCollider": ".", "_sizeUpgradeConfig": [
             {"_sizeGroups": ["Size0"], "XColliderSize": 2, "XCenter": 0}]}},
         "children": [{"name": "Size0"}]},
        {"name": "Harvesting", "position": [0, 0.3, -2],
         "components": {
           "RigidBody": {"isKinematic": true},
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "HarvestingAttachment": {"_isPlayer": true, "_boxCollider": ".",
             "_leftBorder": "Left", "_rightBorder": "Right", "_sizeUpgradeConfig": [
             {"_sizeGroups": ["Size0"], "XColliderSize": 2, "XCenter": 0, "_hasBorder": true,
              "_borderPositions": {"Min": -1, "Max": 1}},
             {"_sizeGroups": ["Size1"], "XColliderSize": 4, "XCenter": 0, "_hasBorder": true,
              "_borderPositions": {"Min": -2, "Max": 2}}]}},
         "children": [{"name": "Size0"}, {"name": "Size1"},
                      {"name": "Left", "position": [0, 0, 0.5]}, {"name": "Right", "position": [0, 0, 0.5]}]}
      ]}
    ]}
  ]
})";

UpgradeSettings TestUpgrades() {
    UpgradeMachineConfig tractor;
    tractor.Type = MachineType::Tractor;
    for (float speed : kTractorSpeeds) {
        MachinePerkLevelConfig level;
        level.MovementSpeeds = speed;
        tractor.LevelConfigs.push_back(level);
    }
    return UpgradeSettings({tractor}, {});
}

CharacterSettings TestCharacters() {
    CharacterConfig person(CharacterControllerType::Person);
    person.Acceleration = 6;
    person.RotationSpeed = 12;
    CharacterConfig machine(CharacterControllerType::Machine);
    machine.Acceleration = 3;
    machine.RotationSpeed = 6;
    machine.MaxWheelRotationSpeed = 360;
    machine.WheelAngleRotationSpeed = 5;
    return CharacterSettings({person, machine});
}

} // namespace

PlayerWorld::PlayerWorld()
    : characterSettings(TestCharacters()),
      speedAffectorSettings(
          {SpeedAffectorConfig(SpeedAffectorType::Road, kRoadBonus, kRoadTurnBonus),
           SpeedAffectorConfig(SpeedAffectorType::PlantingField, kFieldBonus, kFieldTurnBonus)}),
      upgradeSettings(TestUpgrades()), user(profile.Get<IUser>()), haptics(profile.haptics) {
    loop.SetFixedFrameDelta(kStep);
    loop.GetTime().fixedDeltaTime = kStep;
    physics.World().SetGravity(Vec3(0, -9.81f, 0));

    std::filesystem::create_directories(dir.Path() / "content" / "templates");
    std::ofstream(dir.Path() / "content" / "templates" / "TestPlayer.json") << kPlayerTemplate;
    RegisterPhysicsContent(registry);
    RegisterMachinesContent(registry);
    registry.Register<CountingTween>();
    content = std::make_unique<ContentLibrary>(dir.Path() / "content", registry);

    game.BindInstance<IUser>(user);
    game.BindInstance<ILevelData>(profile.Get<ILevelData>());
    game.BindInstance<IHapticService>(haptics);
    game.BindInstance(globalData);
    game.BindInstance(characterSettings);
    game.BindInstance(speedAffectorSettings);
    game.BindInstance(upgradeSettings);

    Scene& ui = scenes.CreateScene("UICommon");
    joystick = &ui.CreateObject("Joystick").AddComponent<JoystickController>();
    joystick->SetMinRad(0);
    joystick->SetMaxRad(0.2f);
    joystick->SetLerpPower(1e6f); // the stick's smoothing is not what these tests are about
    game.BindInstance(*joystick);

    level = &scenes.CreateScene("Level");
    farm = &level->CreateObject("Farm");
    scenes.SetResolver(&game);
}

PlayerWorld::~PlayerWorld() {
    scenes.SetResolver(nullptr);
}

PlayerController& PlayerWorld::SpawnPlayer(Vec3 position) {
    SceneObject& object = content->Instantiate(scenes, "TestPlayer", farm);
    object.GetTransform().SetPosition(position);
    player = object.GetComponent<PlayerController>();
    return *player;
}

SceneObject& PlayerWorld::AddTriggerBox(const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& zone = level->CreateObject(name);
    zone.GetTransform().SetPosition(position);
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(size);
    return zone;
}

CameraController& PlayerWorld::AddCamera() {
    auto rig = std::make_shared<AnimatorController>();
    rig->name = "TestRig";
    for (std::string_view state : {"Idle_Character", "Idle_Tractor"}) {
        rig->parameters.push_back({std::string(state), AnimatorParameterType::Trigger});
        rig->states.push_back({std::string(state), {}, 1});
        AnimatorTransitionDef to;
        to.to = std::string(state);
        to.conditions.push_back({std::string(state), ConditionMode::If, 0});
        rig->transitions.push_back(to);
    }
    rig->Compile();
    // Built by hand like the rig's scene would: no interface camera to stack here.
    scenes.SetResolver(nullptr);
    SceneObject& object = level->CreateObject("CameraRig");
    AnimatorComponent& animator = object.AddComponent<AnimatorComponent>(rig);
    CameraController& camera = object.AddComponent<CameraController>();
    camera.SetAnimator(&animator);
    scenes.SetResolver(&game);
    game.BindInstance(camera);
    return camera;
}

void PlayerWorld::Frames(int count) {
    for (int i = 0; i < count; ++i)
        loop.Tick(kStep);
}

void PlayerWorld::Hold(Vec2 direction, float speed) {
    PointerEventData data;
    data.pointerId = 1;
    data.kind = PointerKind::Touch;
    const Vec2 center(0.5f, 0.5f);
    if (!_touching) {
        data.position = center;
        joystick->OnPointerDown(data);
        _touching = true;
    }
    const Vec2 offset = glm::length(direction) > 0 ? glm::normalize(direction) * speed * 0.2f : Vec2(0.0f);
    data.position = center + Vec2(offset.x, -offset.y); // pixels run down the screen
    joystick->OnDrag(data);
}

void PlayerWorld::Release() {
    if (!_touching)
        return;
    PointerEventData data;
    data.pointerId = 1;
    data.kind = PointerKind::Touch;
    joystick->OnPointerUp(data);
    _touching = false;
}

Person& PlayerWorld::PersonBody() const {
    return *Find("Person").GetComponent<Person>();
}

Tractor& PlayerWorld::TractorBody() const {
    return *Find("Tractor").GetComponent<Tractor>();
}

SceneObject& PlayerWorld::Find(const std::string& path) const {
    SceneObject* found = player->Object().Find(path);
    if (!found)
        throw std::runtime_error("no " + path + " under the player");
    return *found;
}

Vec3 PlayerWorld::Velocity() const {
    return player->GetComponent<RigidBody>()->Velocity();
}

float PlayerWorld::Yaw() const {
    const Vec3 forward = Find("Model").GetTransform().Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace player_test
