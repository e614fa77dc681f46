/*
 * Builds a small playable farm afresh for each test that uses the fixture. The constructor writes
 * the player's template to a temporary folder, registers the component types, binds settings and
 * services into one container, and makes the interface and level scenes. AddField, AddTriggerBox,
 * AddCamera and SpawnPlayer then fill the level. Input goes in through Hold and Release as pointer
 * events on the joystick, Frames ticks the loop, and Velocity, Yaw and CountIn read the outcome.
 * Find and the helpers built on it follow the player pointer, so SpawnPlayer has to run before
 * them.
 */
#include "tests/game/machines/PlayerTestSupport.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContent.h"
#include "game/fields/FieldsContent.h"
#include "game/frame/ILevelData.h"
#include "game/frame/PriceData.h"
#include "game/machines/MachinesContent.h"
#include "game/machines/Person.h"
#include "game/machines/Tractor.h"
#include "game/profile/IUser.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/UISystem.h"

#include <cmath>
#include <fstream>

namespace player_test {

namespace {

// The player as the game's template builds it, with plain boxes for looks: a dynamic body that only
// slides on the ground, the two bodies on their own objects, the three attachments under the tractor,
// each with a kinematic body of its own so its trigger reports to it alone. The collider comes before
// the body: hiding the tool then removes the collider while it still rides its own body, so the pairs
// it ends (the field's box among them) are not reported to the player.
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
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "RigidBody": {"isKinematic": true},
           "PlantingAttachment": {"_isPlayer": true, "_boxCollider": ".", "_sizeUpgradeConfig": [
             {"_sizeGroups": ["Size0"], "XColliderSize": 2, "XCenter": 0},
             {"_sizeGroups": ["Size1"], "XColliderSize": 4, "XCenter": 0.5}]}},
         "children": [{"name": "Size0"}, {"name": "Size1"},
                      {"name": "Dust", "active": false, "components": {"ParticleSystem": {}}}]},
        {"name": "Irrigating", "position": [0, 0.3, -2],
         "components": {
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "RigidBody": {"isKinematic": true},
           "IrrigatingAttachment": {"_isPlayer": true, "_boxCollider": ".", "_sizeUpgradeConfig": [
             {"_sizeGroups": ["Size0"], "XColliderSize": 2, "XCenter": 0}]}},
         "children": [{"name": "Size0"}]},
        {"name": "Harvesting", "position": [0, 0.3, -2],
         "components": {
           "BoxCollider": {"isTrigger": true, "size": [2, 1, 1]},
           "RigidBody": {"isKinematic": true},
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

// One level is made per entry of kTractorSpeeds, so level 0 moves at 6, level 1 at 7.5 and level 2
// at 9. The attachment list stays empty, so looking up an attachment's upgrades here gives null.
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

// The person's acceleration and rotation speed are twice the machine's (6 against 3, 12 against
// 6), so the two bodies respond differently to the same stick. The wheel values are set for the
// machine only, since the person has no wheels in the template.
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

// A T is made first and then filled from the parsed text, so T needs a default constructor and a
// ReadContent that accepts it.
template <class T>
T FromJson(const std::string& text) {
    T value;
    ReadContent(ParseJson(text), value, ContentReadContext("test"));
    return value;
}

// Instant colour changes and short crop animations: these tests are about machines, not looks.
SowingTileSettings TestTileSettings() {
    // Ranges with equal ends, such as HarvestingScale 1 to 1, leave a single possible value. A
    // duration of 0.1 covers five steps of kStep (0.1 / 0.02).
    return FromJson<SowingTileSettings>(R"({
      "_sowingTileConfigs": [
        {"Type": "Planting", "Color": [1, 0, 0, 1], "TransitionTime": 0},
        {"Type": "Irrigating", "Color": [0, 1, 0, 1], "TransitionTime": 0},
        {"Type": "Harvesting", "Color": [0, 0, 1, 1], "TransitionTime": 0}
      ],
      "IrrigatingScale": 0.5, "IrrigatingScaleDuration": 0.1, "IrrigatingScaleDelay": 0.05,
      "HarvestingScale": {"Min": 1, "Max": 1}, "HarvestingScaleDuration": 0.1,
      "HarvestingFruitScale": 1, "HarvestingFruitScaleDuration": 0.05,
      "HarvestingFruitScaleDelay": {"Min": 0.01, "Max": 0.02},
      "IdleDuration": 1, "IdleRotation": [0, 0, 5],
      "DisappearFinalScale": [0, 0, 0], "DisappearDuration": 0.1
    })");
}

// With both ends of HarvestCount at 1, the yield of wheat cannot vary between runs. Wheat is the
// only crop with a price or a visual here.
HarvestSettings TestHarvestSettings() {
    return FromJson<HarvestSettings>(R"({
      "_harvestConfigs": [{"Type": "Wheat", "SellingPrice": 7, "HarvestCount": {"Min": 1, "Max": 1}}],
      "_harvestVisualConfigs": [{"Type": "Wheat", "Icon": "WheatIcon", "ParticleType": "FruitCutter"}]
    })");
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order of this list.
// The user and haptics references depend on that: dir and then profile are built before them, and
// both references are taken from profile.
PlayerWorld::PlayerWorld()
    : characterSettings(TestCharacters()),
      speedAffectorSettings(
          {SpeedAffectorConfig(SpeedAffectorType::Road, kRoadBonus, kRoadTurnBonus),
           SpeedAffectorConfig(SpeedAffectorType::PlantingField, kFieldBonus, kFieldTurnBonus)}),
      upgradeSettings(TestUpgrades()), tileSettings(TestTileSettings()),
      harvestSettings(TestHarvestSettings()), user(profile.Get<IUser>()), haptics(profile.haptics) {
    // The loop and the physics get the same step, so counting frames also counts physics steps.
    // With different values a tick could run no step, or several.
    loop.SetFixedFrameDelta(kStep);
    loop.GetTime().fixedDeltaTime = kStep;
    physics.World().SetGravity(Vec3(0, -9.81f, 0));

    // An output stream does not create missing folders, so they must exist before WriteTemplate
    // opens its file.
    std::filesystem::create_directories(dir.Path() / "content" / "templates");
    WriteTemplate("TestPlayer", kPlayerTemplate);
    tweens.Attach(loop);
    // The template names its components by string, so their types must be registered before
    // SpawnPlayer instantiates it. CountingTween is declared by the tests themselves and has to be
    // registered by hand.
    RegisterRenderContent(registry);
    RegisterPhysicsContent(registry);
    RegisterFieldsContent(registry);
    RegisterMachinesContent(registry);
    registry.Register<CountingTween>();
    registry.Register<ParticleSystem>();
    content = std::make_unique<ContentLibrary>(dir.Path() / "content", registry);

    // What is bound here must outlive the container's use of it. The header declares the container
    // after the profile, the settings and the tweens, so it is destroyed before them.
    game.BindInstance<IUser>(user);
    game.BindInstance<ILevelData>(profile.Get<ILevelData>());
    game.BindInstance<IHapticService>(haptics);
    game.BindInstance(globalData);
    game.BindInstance(characterSettings);
    game.BindInstance(speedAffectorSettings);
    game.BindInstance(upgradeSettings);
    game.BindInstance(tweens);
    game.BindInstance(tileSettings);
    game.BindInstance(harvestSettings);
    game.BindInstance(poolSettings);
    game.BindInstance(particleSettings);
    game.BindInstance(profile.random);

    Scene& ui = scenes.CreateScene("UICommon");
    joystick = &ui.CreateObject("Joystick").AddComponent<JoystickController>();
    // Hold scales its drag by the same 0.2, so speed 1 reaches the full radius and 0.5 reaches
    // half of it. Change the two together.
    joystick->SetMinRad(0);
    joystick->SetMaxRad(0.2f);
    joystick->SetLerpPower(1e6f); // the stick's smoothing is not what these tests are about
    game.BindInstance(*joystick);

    level = &scenes.CreateScene("Level");
    farm = &level->CreateObject("Farm");
    SceneObject& services = level->CreateObject("Services");
    game.BindInstance(services.AddComponent<PoolManager>());
    game.BindInstance(services.AddComponent<ParticlesManager>());
    // Set last, once the joystick and both managers exist and are bound, so the objects tests
    // create afterwards find every binding made above.
    scenes.SetResolver(&game);
}

// The order matters. The level goes first, while the container and the settings its components use
// are still alive. The resolver is cleared next, because scenes is declared before game and so
// outlives it, and would otherwise keep a pointer to a destroyed container.
PlayerWorld::~PlayerWorld() {
    if (level)
        scenes.UnloadScene(*level);
    scenes.SetResolver(nullptr);
    tweens.Detach();
}

// Builds the field on an inactive root and switches it on only after the tiles are wired and
// Prepare has run, so no half-built field takes part in a frame.
PlantingField& PlayerWorld::AddField(const std::string& name, int columns, int rows, Vec3 position) {
    // Each field takes the next plot index, starting at 0, so two fields in one test do not share
    // a plot.
    const int plot = _plots++;
    ILevelData& levelData = profile.Get<ILevelData>();
    // Prepares the level data again only when it has too few plots. The list covers them all, not
    // just the new one: plot 1 with one existing entry gives two prices, both 0 Money.
    if (static_cast<int>(levelData.LandPlotConfigs().size()) <= plot) {
        std::vector<PriceData> prices(plot + 1, PriceData(CurrencyType::Money, 0));
        levelData.Prepare(prices);
    }
    SceneObject& root = level->CreateObject(name, false);
    root.GetTransform().SetPosition(position);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    // Reaching 4 units north of the tiles, so a tractor whose tool trails behind it stands inside.
    box.SetSize({float(columns) + 1, 2, float(rows) + 5});
    // The tiles start at the root's origin, so the box is shifted to surround them. For 3 columns
    // and 2 rows the size is 4 by 7 and the centre is x 1, z 2.5, so the box covers x from -1 to 3
    // and z from -1 to 6.
    box.SetCenter({(columns - 1) * 0.5f, 0, (rows - 1) * 0.5f + 2});
    PlantingField& field = root.AddComponent<PlantingField>();
    field.TriggerBox = &box;
    for (int i = 0; i < columns * rows; ++i) {
        SceneObject& o = root.CreateChild("Tile" + std::to_string(i));
        // Tiles run along X first, and the integer division picks the row: with 3 columns, tile 4
        // sits at x 1, z 1.
        o.GetTransform().SetLocalPosition({float(i % columns), 0, float(i / columns)});
        o.AddComponent<MeshRenderer>();
        BoxCollider& trigger = o.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        // At 0.9 wide and 1 unit apart, neighbouring triggers leave a gap of 0.1 and do not
        // overlap.
        trigger.SetSize({0.9f, 0.2f, 0.9f});
        SceneObject& crop = o.CreateChild("Crop");
        crop.CreateChild("Fruit").GetTransform().SetLocalPosition({0, 0.5f, 0});
        SowingTile& tile = o.AddComponent<SowingTile>();
        // These fields are set by the names content uses, with paths relative to the tile's own
        // object. Crop and Fruit are therefore created above, before the paths name them.
        registry.SetField(tile, "_meshRenderer", ".");
        registry.SetField(tile, "_harvestTransform", "Crop");
        registry.SetField(tile, "_fruitItems", Json::array({"Crop/Fruit"}));
        field.SowingTiles.push_back(&tile);
    }
    // Comes after the loop, so that the field already lists all its tiles and has its trigger box
    // when it is prepared.
    field.Prepare(plot);
    root.SetActive(true);
    return field;
}

int PlayerWorld::CountIn(const PlantingField& field, SowingStateType type) {
    int n = 0;
    for (const SowingTile* tile : field.SowingTiles)
        if (tile->SowingStateType() == type)
            ++n;
    return n;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. Writing the same name again replaces the earlier text.
void PlayerWorld::WriteTemplate(const std::string& name, const std::string& json) {
    std::ofstream(dir.Path() / "content" / "templates" / (name + ".json")) << json;
}

// The template's root must carry a PlayerController, since the result is dereferenced. A second
// call moves the player pointer to the new object, and Find, Velocity and Yaw follow it.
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

// Makes a rig in which each idle state has a trigger of the same name and a transition that the
// trigger fires, so setting "Idle_Tractor" leads to that state.
CameraController& PlayerWorld::AddCamera(bool bind) {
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
    // Compiled only after the loop has added all parameters, states and transitions.
    rig->Compile();
    // Built by hand like the rig's scene would: no interface camera to stack here.
    scenes.SetResolver(nullptr);
    SceneObject& object = level->CreateObject("CameraRig");
    AnimatorComponent& animator = object.AddComponent<AnimatorComponent>(rig);
    CameraController& camera = object.AddComponent<CameraController>();
    camera.SetAnimator(&animator);
    // Put back before the optional binding, so objects created later are resolved from the
    // container again.
    scenes.SetResolver(&game);
    if (bind)
        game.BindInstance(camera);
    return camera;
}

// Frames(50) advances one second. Seconds adds one half before its cast, so 0.4 / 0.02 gives 20
// frames even if the float quotient falls just below 20.
void PlayerWorld::Frames(int count) {
    for (int i = 0; i < count; ++i)
        loop.Tick(kStep);
}

// Turns a direction and a share of the range into a drag from the screen's middle. Hold({3, 4})
// normalises to (0.6, 0.8), scales to (0.12, 0.16) and drags to (0.62, 0.34), as Y is flipped.
void PlayerWorld::Hold(Vec2 direction, float speed) {
    PointerEventData data;
    data.pointerId = 1;
    data.kind = PointerKind::Touch;
    const Vec2 center(0.5f, 0.5f);
    // Only the first Hold presses; later ones just drag, so a test can steer within a single touch
    // until Release.
    if (!_touching) {
        data.position = center;
        joystick->OnPointerDown(data);
        _touching = true;
    }
    // Normalising a zero vector would divide by zero and give NaN. A zero direction instead drags
    // back to the middle with the finger still down, which is not the same as Release.
    const Vec2 offset = glm::length(direction) > 0 ? glm::normalize(direction) * speed * 0.2f : Vec2(0.0f);
    data.position = center + Vec2(offset.x, -offset.y); // pixels run down the screen
    joystick->OnDrag(data);
}

// Does nothing when no touch is down, so a repeated call sends no second lift. The pointer id
// matches the one in Hold, so both describe the same finger.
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

// Paths start at the player's root, so this finds the child holding the Tractor component and not
// the model of the same name, which is at Model/Tractor.
Tractor& PlayerWorld::TractorBody() const {
    return *Find("Tractor").GetComponent<Tractor>();
}

// Throws with the path in the message instead of returning null, so a wrong path fails the test by
// name.
SceneObject& PlayerWorld::Find(const std::string& path) const {
    SceneObject* found = player->Object().Find(path);
    if (!found)
        throw std::runtime_error("no " + path + " under the player");
    return *found;
}

// Read from the root's body, the one that both the person and the tractor point to in the
// template.
Vec3 PlayerWorld::Velocity() const {
    return player->GetComponent<RigidBody>()->Velocity();
}

// Measured on Model, which is the transform both characters are given, because the root's body has
// its rotation frozen. The result is in degrees from -180 to 180: 0 faces +Z, 90 faces +X and -90
// faces -X.
float PlayerWorld::Yaw() const {
    const Vec3 forward = Find("Model").GetTransform().Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace player_test
