/*
 * Builds a small working farm for the field tests and drives it frame by frame. The constructor
 * registers the component types, writes a fruit template to disk and starts a session; the add
 * helpers then fill the scene with fields, staff and a player, and the tests advance the loop and
 * touch tiles. A session consists of the profile, the game container and the scene, which are
 * rebuilt together on a restart, while the loop, tweens, registry, settings and root directory
 * stay. Scene objects are handed out as plain references and pointers, so whatever a test holds
 * from one session is invalid in the next.
 */
#include "tests/game/fields/FieldTestSupport.h"

#include "engine/json/Json.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "game/fields/FruitItem.h"
#include "game/frame/PriceData.h"
#include "game/machines/Backpack.h"
#include "game/machines/Character.h"
#include "game/machines/MachinesContent.h"

#include <fstream>

namespace fields_test {

namespace {

// Reads settings through the same content reader as the components' own data, so the test JSON
// must use the serialized key names, underscores included.
template <class T>
T FieldFromJson(const std::string& text) {
    T value;
    ReadContent(ParseJson(text), value, ContentReadContext("test"));
    return value;
}

} // namespace

SowingTileSettings TestTileSettings(float transitionTime) {
    // The number is spliced in as text with six decimals: 0.25 becomes 0.250000, and anything
    // under half a millionth becomes zero. All three tile types share it.
    const std::string t = std::to_string(transitionTime);
    return FieldFromJson<SowingTileSettings>(R"({
      "_sowingTileConfigs": [
        {"Type": "Planting", "Color": [1, 0, 0, 1], "TransitionTime": )" +
                                        t + R"(},
        {"Type": "Irrigating", "Color": [0, 1, 0, 1], "TransitionTime": )" +
                                        t + R"(},
        {"Type": "Harvesting", "Color": [0, 0, 1, 1], "TransitionTime": )" +
                                        t + R"(}
      ],
      "IrrigatingScale": 0.5, "IrrigatingScaleDuration": 0.2, "IrrigatingScaleDelay": 0.1,
      "IrrigatingPunchRotation": [0, 0, 10], "IrrigatingPunchVibration": 4,
      "IrrigatingPunchRotationDuration": 0.2,
      "HarvestingScale": {"Min": 0.9, "Max": 1.1}, "HarvestingScaleDuration": 0.2,
      "HarvestingPunchRotation": [0, 0, 8], "HarvestingPunchVibration": 4,
      "HarvestingPunchRotationDuration": 0.2,
      "HarvestingFruitScale": 1, "HarvestingFruitScaleDuration": 0.1,
      "HarvestingFruitScaleDelay": {"Min": 0.02, "Max": 0.05},
      "IdleDuration": 1, "IdleRotation": [0, 0, 5],
      "DisappearFinalScale": [0, 0, 0], "DisappearDuration": 0.2
    })");
}

HarvestSettings TestHarvestSettings(int harvestMin, int harvestMax) {
    // One range serves both crops, so a test sets the yield without regard to the crop; only the
    // prices, 7 and 12, tell them apart.
    const std::string range =
        R"({"Min": )" + std::to_string(harvestMin) + R"(, "Max": )" + std::to_string(harvestMax) + "}";
    return FieldFromJson<HarvestSettings>(R"({
      "_harvestConfigs": [{"Type": "Wheat", "SellingPrice": 7, "HarvestCount": )" +
                                     range + R"(},
                          {"Type": "Corn", "SellingPrice": 12, "HarvestCount": )" +
                                     range + R"(}],
      "_harvestVisualConfigs": [{"Type": "Wheat", "Icon": "WheatIcon", "ParticleType": "FruitCutter"},
                                {"Type": "Corn", "Icon": "CornIcon", "ParticleType": "FruitGreenCutter"}]
    })");
}

Farm::Farm(std::filesystem::path rootDir)
    : root(std::move(rootDir)), tileSettings(TestTileSettings()), harvestSettings(TestHarvestSettings()) {
    // Without a given directory the farm makes a temporary one and keeps it as a member, so it
    // outlasts every restart.
    if (root.empty())
        root = dir.emplace().Path();
    RegisterRenderContent(registry);
    RegisterPhysicsContent(registry);
    RegisterFieldsContent(registry);
    RegisterMachinesContent(registry);
    // Registered only if the calls above have not already done so.
    if (!registry.Find("FruitItem"))
        registry.Register<FruitItem>();
    std::filesystem::create_directories(root / "content" / "templates");
    // The stream is a temporary, closed at the end of this statement, so the template is fully
    // written before the content library is created on that directory.
    std::ofstream(root / "content" / "templates" / "Fruit.json")
        << R"({"components": {"FruitItem": {}, "RigidBody": {"mass": 0.2}, "SphereCollider": {"radius": 0.1}}})";
    content = std::make_unique<ContentLibrary>(root / "content", registry);
    // The reference keeps a raw pointer to the library, which therefore has to exist first and
    // stay alive as long as the pool settings are used.
    poolSettings.FruitItem = TemplateRef{"Fruit", content.get()};
    loop.SetFixedFrameDelta(1.0f / 60.0f);
    tweens.Attach(loop);
    Start();
}

Farm::~Farm() {
    // The session ends while the tweens are still attached to the loop; only then are they
    // detached.
    Stop();
    tweens.Detach();
}

void Farm::Start() {
    profile = std::make_unique<profile_test::ProfileApp>(root);
    // The game container has the profile's container as its parent, so the profile is created
    // first here and released last in Stop.
    game = std::make_unique<Container>(&profile->Container());
    game->BindInstance(tweens);
    game->BindInstance(tileSettings);
    game->BindInstance(harvestSettings);
    game->BindInstance(poolSettings);
    game->BindInstance(particleSettings);
    game->BindInstance(globalData);
    game->BindInstance(speedAffectorSettings);
    game->Start();
    // Set before the scene is created, so the resolver is in place for the first component added.
    scenes.SetResolver(game.get());
    scene = &scenes.CreateScene("Level");
    SceneObject& services = scene->CreateObject("Services");
    // The pool and particle managers are scene components, so they can be bound only now, after
    // the container has started and the scene exists.
    PoolManager& pools = services.AddComponent<PoolManager>();
    game->BindInstance(pools);
    ParticlesManager& particles = services.AddComponent<ParticlesManager>();
    game->BindInstance(particles);
}

void Farm::Stop() {
    // These point at components of the scene about to be unloaded. The scene goes next, while the
    // resolver and both containers are still there for its components.
    fields.clear();
    if (scene)
        scenes.UnloadScene(*scene);
    scene = nullptr;
    scenes.SetResolver(nullptr);
    game.reset();
    profile.reset();
}

// The new profile opens on the same root directory, which is how a test sees saved progress loaded
// again. Fields, tiles and players have to be added anew.
void Farm::Restart() {
    Stop();
    Start();
}

void Farm::Frames(int count, float seconds) {
    // Frame and fixed step get the same length, so 30 frames of 1/60 s advance both by half a
    // second. The fixed step keeps this value afterwards, even when the count is zero.
    loop.SetFixedFrameDelta(seconds);
    for (int i = 0; i < count; ++i)
        loop.Tick(seconds);
}

SowingTile& Farm::AddTile(SceneObject& parent, int index, Vec3 position) {
    SceneObject& o = parent.CreateChild("Tile" + std::to_string(index));
    o.GetTransform().SetLocalPosition(position);
    o.AddComponent<MeshRenderer>();
    BoxCollider& trigger = o.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    // Tiles stand one unit apart, so a width of 0.9 leaves a gap of 0.1 between neighbouring
    // triggers.
    trigger.SetSize({0.9f, 0.2f, 0.9f});
    SceneObject& crop = o.CreateChild("Crop");
    crop.CreateChild("Fruit0").GetTransform().SetLocalPosition({0.1f, 0.5f, 0});
    crop.CreateChild("Fruit1").GetTransform().SetLocalPosition({-0.1f, 0.6f, 0});
    SowingTile& tile = o.AddComponent<SowingTile>();
    // The references are paths relative to the tile: a dot is the tile's own object, the others
    // are the children created above.
    registry.SetField(tile, "_meshRenderer", ".");
    registry.SetField(tile, "_harvestTransform", "Crop");
    registry.SetField(tile, "_fruitItems", Json::array({"Crop/Fruit0", "Crop/Fruit1"}));
    return tile;
}

PlantingField& Farm::AddField(const std::string& name, int tiles, Vec3 position, HarvestType crop) {
    // Created inactive so that everything is wired before the field wakes; the caller activates
    // and prepares it. The local name hides the root directory member.
    SceneObject& root = scene->CreateObject(name, false);
    root.GetTransform().SetPosition(position);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({5, 1, 5});
    PlantingField& field = root.AddComponent<PlantingField>();
    field.HarvestType = crop;
    field.TriggerBox = &box;
    // Rows of five along x, then along z by integer division: tile 7 lands at x 2, z 1.
    for (int i = 0; i < tiles; ++i)
        field.SowingTiles.push_back(&AddTile(root, i, {float(i % 5), 0, float(i / 5)}));
    fields.push_back(&field);
    return field;
}

ConnectedPlantingField& Farm::AddConnectedField(PlantingField& parent, const std::string& name, int tiles,
                                                Vec3 position) {
    SceneObject& root = scene->CreateObject(name, false);
    root.GetTransform().SetPosition(position);
    // Covers both fields: the parent's box takes it over when the plot is bought.
    SceneObject& holder = root.CreateChild("JoinedBox");
    holder.SetActive(false);
    BoxCollider& box = holder.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    // Twelve long and centred at -3, the box spans z from -9 to 3 in its own space.
    box.SetSize({5, 1, 12});
    box.SetCenter({0, 0, -3});
    ConnectedPlantingField& connected = root.AddComponent<ConnectedPlantingField>();
    connected.TriggerBox = &box;
    for (int i = 0; i < tiles; ++i)
        connected.SowingTiles.push_back(&AddTile(root, i, {float(i % 5), 0, float(i / 5)}));
    connected.Path.push_back(&root.CreateChild("Waypoint").GetTransform());
    // This entry is the parent's only link to the connected field, which is not added to the
    // farm's own list.
    ConnectingPlantingFieldConfig config;
    config.ConnectedPlantingField = &connected;
    parent.ConnectedPlantingFieldConfigs.push_back(config);
    return connected;
}

void Farm::PreparePlots(const std::vector<int>& prices) {
    std::vector<PriceData> unlock;
    for (int price : prices)
        unlock.emplace_back(CurrencyType::Money, static_cast<float>(price));
    // Plots already present, such as those loaded after a restart, are kept with their state. With
    // one plot loaded, a list of one price changes nothing, even if the price differs; an empty
    // list never prepares.
    if (LevelData().LandPlotConfigs().size() < prices.size())
        LevelData().Prepare(unlock);
}

StaffDouble& Farm::AddStaff(PlantingField& field) {
    StaffDouble& staff = scene->CreateObject("Staff").AddComponent<StaffDouble>();
    field.SetupStaff(WeakRef(&staff));
    return staff;
}

PlayerController& Farm::AddPlayer(Vec3 position) {
    // Stays inactive until the bodies, attachments and backpack are wired, then is activated and
    // published as the current player.
    SceneObject& root = scene->CreateObject("Player", false);
    root.GetTransform().SetPosition(position);
    root.AddComponent<RigidBody>().SetKinematic(true);
    root.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
    root.AddComponent<PlayerBackpack>();
    for (const char* body : {"Farmer", "Tractor"}) {
        SceneObject& o = root.CreateChild(body);
        o.CreateChild("Model");
        Character& character = o.AddComponent<Character>();
        registry.SetField(character, "_character", "Model");
        registry.SetField(character, "_characterControllerType",
                          std::string(body) == "Farmer" ? "Person" : "Machine");
    }
    // Bare attachment objects: the tests touch tiles themselves.
    Json attachments = Json::array();
    for (const char* type : {"Planting", "Irrigating", "Harvesting"}) {
        // The child carries the type's name, which the entry below uses as the path to its
        // attachment.
        root.CreateChild(type);
        attachments.push_back({{"AttachmentType", type}, {"ChangeDelay", 0}, {"Attachment", type}});
    }
    PlayerController& player = root.AddComponent<PlayerController>();
    registry.SetField(player, "_machineAttachmentDatas", attachments);
    registry.SetField(player, "_backpack", ".");
    registry.SetField(player, "_characters", Json::array({"Farmer", "Tractor"}));
    root.SetActive(true);
    globalData.SetPlayerController(WeakRef(&player));
    return player;
}

// Sets the current field and the controller state only; it does not itself place the player on the
// field.
void Farm::Drive(PlayerController& player, PlantingField* field, bool inMachine) {
    globalData.SetPlantingField(WeakRef(field));
    player.CharacterController().ChangeState(inMachine ? CharacterControllerType::Machine
                                                       : CharacterControllerType::Person);
}

size_t Farm::FruitOut() const {
    const PoolManager* pools = game->TryResolve<PoolManager>();
    // Fruit in use is the pool's total less its free items: 6 made and 4 free gives 2 out. Needs a
    // running session, since the pool manager is bound in Start.
    return pools->PoolSize(poolSettings.FruitItem) - pools->FreeCount(poolSettings.FruitItem);
}

void Farm::Touch(PlantingField& field, MachineAttachmentType type, int count) {
    // A copy: joining fields append to the list.
    const std::vector<SowingTile*> tiles = field.SowingTiles;
    int touched = 0;
    for (SowingTile* tile : tiles) {
        // A negative count touches every tile, zero touches none, and 2 of 3 touches the first two
        // in list order. A tile counts as touched whatever the interaction did.
        if (count >= 0 && touched == count)
            break;
        tile->Interact(type);
        ++touched;
    }
}

int Farm::CountIn(const std::vector<SowingTile*>& tiles, SowingStateType type) {
    int n = 0;
    for (const SowingTile* tile : tiles)
        if (tile->SowingStateType() == type)
            ++n;
    return n;
}

} // namespace fields_test
