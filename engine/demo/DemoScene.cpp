// Sections: looks (models and materials) · components (driver, follow camera) · building · UI.
#include "engine/demo/DemoScene.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace engine::demo {

// ================================================================================ looks
namespace {

// Model parts take these colours when a mesh is built, while grass, road and bushes get theirs
// through SetColor and can so share materials with differently coloured objects.
constexpr Rgba kGrass{0.50f, 0.77f, 0.36f, 1};
constexpr Rgba kBush{0.36f, 0.66f, 0.30f, 1};
constexpr Rgba kRoad{0.66f, 0.65f, 0.64f, 1};
constexpr Rgba kRed{0.90f, 0.22f, 0.20f, 1};
constexpr Rgba kWhite{0.97f, 0.96f, 0.93f, 1};
constexpr Rgba kTyre{0.18f, 0.17f, 0.19f, 1};
constexpr Rgba kHub{1.0f, 0.80f, 0.18f, 1};
constexpr Rgba kGlass{0.42f, 0.68f, 0.86f, 1};
constexpr Rgba kSteel{0.55f, 0.57f, 0.62f, 1};
constexpr Rgba kTrunk{0.55f, 0.36f, 0.22f, 1};
constexpr Rgba kLeaves{0.28f, 0.66f, 0.30f, 1};
constexpr Rgba kLeavesLight{0.44f, 0.76f, 0.32f, 1};
constexpr Rgba kWheat{0.98f, 0.80f, 0.30f, 1};

// Positions are part centres: a 3.2 high pole at y = 1.6 stands from 0 to 3.2. Cylinders and cones
// run along y, so a wheel needs a turn of 90 about z.
ModelPart Part(PrimitiveShape shape, Vec3 size, Vec3 position, Rgba color, Vec3 rotation = Vec3(0),
               float roundness = 0.08f) {
    ModelPart p;
    p.shape = shape;
    p.size = size;
    p.position = position;
    p.rotation = rotation;
    p.color = color;
    p.roundness = roundness;
    return p;
}

// The nose points along +z, which is heading 0 in TractorDriver. The plough bar sits at z = -1.45,
// the same distance behind the origin at which the driver calls Work, so the two have to move
// together.
ModelDescription TractorModel() {
    using S = PrimitiveShape;
    ModelDescription m{"tractor", {}};
    auto& p = m.parts;
    p.push_back(Part(S::RoundedBox, {1.25f, 0.62f, 2.1f}, {0, 0.78f, 0.1f}, kRed, {}, 0.14f));
    p.push_back(Part(S::RoundedBox, {0.95f, 0.55f, 1.0f}, {0, 0.86f, 1.1f}, kRed, {}, 0.16f));
    p.push_back(Part(S::RoundedBox, {0.7f, 0.12f, 0.1f}, {0, 0.78f, 1.62f}, kSteel, {}, 0.04f)); // grille
    for (float x : {-0.32f, 0.32f})
        p.push_back(
            Part(S::RoundedBox, {0.2f, 0.14f, 0.06f}, {x, 0.98f, 1.6f}, {1, 0.97f, 0.75f, 1}, {}, 0.03f));
    p.push_back(Part(S::RoundedBox, {1.12f, 0.95f, 0.95f}, {0, 1.5f, -0.38f}, kRed, {}, 0.12f));
    p.push_back(Part(S::RoundedBox, {1.16f, 0.5f, 0.8f}, {0, 1.6f, -0.38f}, kGlass, {}, 0.08f));
    p.push_back(Part(S::RoundedBox, {1.3f, 0.14f, 1.12f}, {0, 2.02f, -0.38f}, kWhite, {}, 0.06f));
    p.push_back(Part(S::Cylinder, {0.09f, 0.7f, 0.09f}, {0.36f, 1.4f, 0.95f}, kSteel));
    for (float x : {-0.78f, 0.78f}) {
        // Each centre height is about the wheel's radius, 0.68 for 1.35 across and 0.4 for 0.78,
        // so the tyres just touch the ground. Hubs are slightly wider than their tyres so that
        // they show on both sides.
        p.push_back(Part(S::Cylinder, {1.35f, 0.42f, 1.35f}, {x, 0.68f, -0.5f}, kTyre, {0, 0, 90}));
        p.push_back(Part(S::Cylinder, {0.62f, 0.45f, 0.62f}, {x, 0.68f, -0.5f}, kHub, {0, 0, 90}));
        p.push_back(Part(S::Cylinder, {0.78f, 0.3f, 0.78f}, {x * 0.8f, 0.4f, 1.15f}, kTyre, {0, 0, 90}));
        p.push_back(Part(S::Cylinder, {0.36f, 0.32f, 0.36f}, {x * 0.8f, 0.4f, 1.15f}, kHub, {0, 0, 90}));
        p.push_back(Part(S::RoundedBox, {0.5f, 0.08f, 1.5f}, {x, 1.42f, -0.5f}, kRed, {}, 0.03f)); // mudguard
    }
    p.push_back(Part(S::RoundedBox, {1.9f, 0.28f, 0.34f}, {0, 0.42f, -1.45f}, kSteel, {}, 0.06f)); // plough
    for (float x : {-0.6f, 0.0f, 0.6f})
        p.push_back(Part(S::Cone, {0.22f, 0.35f, 0.22f}, {x, 0.2f, -1.5f}, kSteel, {180, 0, 0}));
    return m;
}

ModelDescription TreeModel() {
    using S = PrimitiveShape;
    // The crown spans 1.15 to 2.85 and the trunk reaches 1.4, so the overlap leaves no gap between
    // them.
    return {"tree",
            {Part(S::Cylinder, {0.35f, 1.4f, 0.35f}, {0, 0.7f, 0}, kTrunk),
             Part(S::Sphere, {1.9f, 1.7f, 1.9f}, {0, 2.0f, 0}, kLeaves),
             Part(S::Sphere, {1.3f, 1.2f, 1.3f}, {0.35f, 2.75f, 0.2f}, kLeavesLight)}};
}

ModelDescription BarnModel() {
    using S = PrimitiveShape;
    // The roof is a square block turned 45 degrees: its half diagonal of about 2.26 puts the ridge
    // near y = 5.06 and lets the eaves stand out about 0.16 past the 4.2 wide walls.
    return {
        "barn",
        {Part(S::RoundedBox, {4.2f, 2.8f, 3.6f}, {0, 1.4f, 0}, kRed, {}, 0.12f),
         Part(S::Box, {3.2f, 3.2f, 3.9f}, {0, 2.8f, 0}, {0.55f, 0.20f, 0.18f, 1}, {0, 0, 45}),
         Part(S::RoundedBox, {1.6f, 1.8f, 0.12f}, {0, 0.9f, -1.82f}, kWhite, {}, 0.05f),
         Part(S::RoundedBox, {1.3f, 1.5f, 0.14f}, {0, 0.85f, -1.84f}, {0.62f, 0.22f, 0.19f, 1}, {}, 0.04f),
         Part(S::RoundedBox, {0.7f, 0.7f, 0.14f}, {0, 3.0f, -1.86f}, kWhite, {}, 0.05f)}};
}

ModelDescription TowerModel() {
    using S = PrimitiveShape;
    ModelDescription m{"water tower", {}};
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.8f, 0.8f})
            m.parts.push_back(
                Part(S::Cylinder, {0.16f, 3.2f, 0.16f}, {x, 1.6f, z}, {0.62f, 0.45f, 0.32f, 1}));
    // Tank and roof each reach a little into the part below: the legs end at 3.2 and the tank
    // starts at 3.1, the tank ends at 4.7 and the roof starts at 4.65.
    m.parts.push_back(Part(S::Cylinder, {2.4f, 1.6f, 2.4f}, {0, 3.9f, 0}, {0.36f, 0.66f, 0.92f, 1}));
    m.parts.push_back(Part(S::Cone, {2.7f, 0.9f, 2.7f}, {0, 5.1f, 0}, {0.26f, 0.48f, 0.80f, 1}));
    return m;
}

ModelDescription WheatModel() {
    using S = PrimitiveShape;
    ModelDescription m{"wheat", {}};
    const Vec3 spots[] = {
        {-0.25f, 0, -0.2f}, {0.22f, 0, -0.25f}, {0.0f, 0, 0.05f}, {-0.2f, 0, 0.28f}, {0.26f, 0, 0.24f}};
    for (Vec3 s : spots) {
        ModelPart stalk =
            Part(S::Cylinder, {0.05f, 0.45f, 0.05f}, s + Vec3(0, 0.22f, 0), {0.78f, 0.64f, 0.25f, 1});
        // Few sides are enough for something this thin, and they matter because the ten-part clump
        // is placed on every tile of the third field.
        stalk.segments = 4;
        ModelPart ear = Part(S::Cone, {0.17f, 0.36f, 0.17f}, s + Vec3(0, 0.58f, 0), kWheat);
        ear.segments = 5;
        m.parts.push_back(stalk);
        m.parts.push_back(ear);
    }
    return m;
}

Material Look(const char* name, Rgba color = {1, 1, 1, 1}) {
    Material m;
    m.name = name;
    m.baseColor = color;
    return m;
}

} // namespace

Rgba DemoScene::StageColor(int stage) {
    // Stages wrap, so 3 looks like 0. A negative remainder, as from -1, lands in the default case.
    switch (stage % 3) {
    case 0:
        return {0.86f, 0.70f, 0.48f, 1}; // dry light soil, waiting for the plough
    case 1:
        return {0.46f, 0.30f, 0.20f, 1}; // dark wet soil
    default:
        return {0.93f, 0.78f, 0.34f, 1}; // golden, ready to harvest
    }
}

// ================================================================================ components

// Steers the tractor with a dragged thumb (the drag from the press point, like a stick) or the arrows.
class TractorDriver : public Component {
public:
    TractorDriver(DemoScene& scene, Input& input, bool autopilot)
        : _scene(&scene), _input(&input), _autopilot(autopilot) {}

    Vec2 Stick() const { return _stick; }
    bool Holding() const { return _holding; }
    Vec2 PressPoint() const { return _press; }

protected:
    void Update() override {
        const float dt = GetTime().deltaTime;
        // Falls back to a 540 by 960 screen while the input reports no width, so the stick radius
        // is never zero. At 540 wide, full speed takes a drag of 108 pixels.
        const Vec2 screen = _input->ScreenSize().x > 0 ? _input->ScreenSize() : Vec2(540, 960);
        const float fullSpeedRadius = screen.x * 0.2f; // full speed at about a fifth of the screen width
        _holding = false;
        Vec2 wish(0);
        if (const Pointer* p = _input->PrimaryPointer();
            p && p->phase != PointerPhase::Ended && p->phase != PointerPhase::Cancelled) {
            _holding = true;
            _press = p->pressPosition;
            Vec2 drag = p->position - p->pressPosition;
            drag.y = -drag.y; // up the screen is north
            float length = glm::length(drag);
            // The dead zone also keeps a zero-length drag from being divided by its length. Past
            // it the wish grows with distance: 54 of 108 pixels gives 0.5, and longer drags stop
            // at 1.
            if (length > fullSpeedRadius * 0.08f) // a small dead zone
                wish = drag / length * std::min(1.0f, length / fullSpeedRadius);
        }
        Vec2 keys = _input->KeyboardDirection();
        // Keys replace the drag rather than adding to it.
        if (glm::length(keys) > 0)
            wish = keys;
        // The first touch or key ends the autopilot for good, even a touch that has not moved yet.
        if (_holding || glm::length(keys) > 0)
            _autopilot = false;
        if (_autopilot)
            wish = AutopilotWish();
        // Kept for DrawUi, whose knob follows the keys and the autopilot as well as the thumb.
        _stick = wish;

        Transform& t = GetTransform();
        float speed = glm::length(wish) * 4.5f;
        if (speed > 0.01f) {
            // The arguments are x then y because heading 0 is north, +z, and grows towards +x,
            // matching the sine and cosine in forward below.
            float target = std::atan2(wish.x, wish.y);
            // Picks the shorter way round: from heading 3.0 to -3.0 the plain difference is -6,
            // but the remainder is about 0.28. Without it the tractor would spin almost a full
            // circle when crossing south.
            float turn = std::remainder(target - _heading, 2.0f * glm::pi<float>());
            // Turns at most 4 radians per second, so the tractor drives along its heading and
            // swings towards the wish instead of jumping to it.
            _heading += std::clamp(turn, -4.0f * dt, 4.0f * dt);
            Vec3 forward(std::sin(_heading), 0, std::cos(_heading));
            // Slow down in tight turns, as a heavy machine would.
            float alignment = std::max(0.2f, std::cos(turn));
            t.SetPosition(t.Position() + forward * speed * alignment * dt);
            t.SetRotation(glm::angleAxis(_heading, Vec3(0, 1, 0)));
            // Uses the position just set, and runs only while moving, so a parked tractor ploughs
            // nothing.
            _scene->Work(t.Position() - forward * 1.45f);
        }
    }

private:
    Vec2 AutopilotWish() {
        // Up one column of the front field, across, and down the next: a ploughing pattern.
        static const Vec2 route[] = {{-0.5f, -3},   {-0.5f, 12.5f}, {1.6f, 12.5f},
                                     {1.6f, -1.5f}, {3.7f, -1.5f},  {3.7f, 12.5f}};
        Vec3 p = GetTransform().Position();
        Vec2 to = route[_waypoint] - Vec2(p.x, p.z);
        // A waypoint counts as reached within 0.8, since a machine with a limited turning rate
        // could circle an exact point. After the last one the route wraps to the first.
        if (glm::length(to) < 0.8f) {
            _waypoint = (_waypoint + 1) % static_cast<int>(std::size(route));
            to = route[_waypoint] - Vec2(p.x, p.z);
        }
        // Normalizing a zero vector would give NaN, so a target right underfoot means standing
        // still. Otherwise the autopilot drives at 85 percent of full speed.
        return glm::length(to) > 1e-3f ? glm::normalize(to) * 0.85f : Vec2(0);
    }

    DemoScene* _scene;
    Input* _input;
    bool _autopilot;
    // Starts at 1 because Build places the tractor on waypoint 0.
    int _waypoint = 1;
    float _heading = 0;
    Vec2 _stick{0};
    Vec2 _press{0};
    bool _holding = false;
};

// Keeps the camera high behind its target, easing after it so turns feel smooth.
class FollowCamera : public Component {
public:
    explicit FollowCamera(Transform& target) : _target(&target) {}

protected:
    // A factor of 1 jumps straight to the target, so the first view does not glide in from the
    // origin.
    void Start() override { Snap(1.0f); }
    // The exponential makes the easing independent of frame rate: a step of 1/60 s covers about 8
    // percent of the gap, and two of them cover the same 15 percent as one step of 1/30 s.
    void LateUpdate() override { Snap(1.0f - std::exp(-5.0f * GetTime().deltaTime)); }

private:
    void Snap(float t) {
        // The look-ahead and the camera offset are fixed in world space, so the view does not turn
        // with the tractor and up on the screen stays north for the stick.
        Vec3 focus = _target->Position() + Vec3(0, 0, 2.0f);
        _focus = _focus + (focus - _focus) * t;
        Transform& self = GetTransform();
        self.SetPosition(_focus + Vec3(0, 14.0f, -11.5f));
        self.LookAt(_focus);
    }
    Transform* _target;
    Vec3 _focus{0};
};

// ================================================================================ building
DemoScene::DemoScene(SceneManager& scenes, RenderWorld& world, Input& input, AudioDevice* audio,
                     const Font* font)
    : _scenes(scenes), _world(world), _input(input), _audio(audio), _font(font),
      _click(MakeClick(1500.0f, 0.04f)) {}

// The driver in the scene holds a pointer back to this object, so the scene has to go first.
// Without a Build there is nothing to unload.
DemoScene::~DemoScene() {
    if (_scene)
        _scenes.UnloadScene(*_scene);
}

// Creates the shared meshes and materials first, then the objects using them. The tractor comes
// before the camera, which follows its transform. Each call appends to _tiles and replaces _scene,
// so one DemoScene goes with one Build.
void DemoScene::Build(bool autopilot) {
    RenderResources& res = _world.Resources();
    _scene = &_scenes.CreateScene("Demo");
    Scene& scene = *_scene;

    MaterialId ground = res.AddMaterial(Look("demo.ground"));
    MaterialId props = res.AddMaterial(Look("demo.props"));
    MaterialId soil = res.AddMaterial(Look("demo.soil", StageColor(0)));
    MeshId plane = res.AddMesh(MakePlane({160, 160}), "demo.grass");
    MeshId box = res.AddMesh(MakeBox(Vec3(1)), "demo.box");
    MeshId tile = res.AddMesh(MakeRoundedBox({0.96f, 0.22f, 0.96f}, 0.07f, 1), "demo.tile");
    MeshId wheat = res.AddMesh(BuildModel(WheatModel()), "demo.wheat");
    MeshId tree = res.AddMesh(BuildModel(TreeModel()), "demo.tree");
    MeshId barn = res.AddMesh(BuildModel(BarnModel()), "demo.barn");
    MeshId tower = res.AddMesh(BuildModel(TowerModel()), "demo.tower");
    MeshId tractorMesh = res.AddMesh(BuildModel(TractorModel()), "demo.tractor");

    // Returns the renderer so that callers can chain SetColor or, for tiles, keep its address for
    // later recolouring.
    auto place = [&](const char* name, MeshId mesh, MaterialId material, Vec3 position, Vec3 scale = Vec3(1),
                     float yaw = 0) -> MeshRenderer& {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        o.GetTransform().SetEulerAngles({0, yaw, 0});
        return o.AddComponent<MeshRenderer>(mesh, material);
    };

    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({48, 38, 0});
    sun.AddComponent<DirectionalLight>().SetIntensity(0.78f);

    place("Grass", plane, ground, {0, 0, 0}).SetColor(kGrass);
    // Flat layers are stacked by small heights so they don't flicker against each other: grass at
    // 0, road top at 0.04, marking top at 0.055.
    place("Road", box, ground, {0, 0.02f, -2.6f}, {90, 0.04f, 3.2f}).SetColor(kRoad);
    for (int i = -20; i <= 20; ++i)
        place("Marking", box, ground, {i * 2.2f, 0.045f, -2.6f}, {1.0f, 0.02f, 0.14f}).SetColor(kWhite);

    // Three fields, one per stage: ploughing, watering, harvest.
    const Vec2 origins[kFields] = {{-4.95f, 0.8f}, {-11.0f, 13.4f}, {1.1f, 13.4f}};
    for (int f = 0; f < kFields; ++f) {
        Vec2 o = origins[f];
        // The 4.95 is half of nine 1.1 steps, which centres the bed under ten tiles a side and
        // leaves a border around them.
        place("FieldBed", box, ground, {o.x + 4.95f, 0.03f, o.y + 4.95f}, {10.6f, 0.06f, 10.6f})
            .SetColor({0.60f, 0.46f, 0.30f, 1});
        for (int r = 0; r < kFieldRows; ++r) {
            for (int c = 0; c < kFieldColumns; ++c) {
                Vec3 center(o.x + c * 1.1f, 0.13f, o.y + r * 1.1f);
                MeshRenderer& t = place("Tile", tile, soil, center);
                // The field index doubles as the starting stage, so only tiles of field 0 answer
                // to Work.
                DemoTile dt{&t, center, f};
                t.SetColor(StageColor(f));
                if (f == 2) {
                    MeshRenderer& w = place("Wheat", wheat, props, center + Vec3(0, 0.1f, 0), Vec3(1),
                                            static_cast<float>((r * 37 + c * 91) % 360));
                    w.SetCastShadows(true);
                    (void)w;
                }
                _tiles.push_back(dt);
            }
        }
    }

    place("Barn", barn, props, {-10, 0, -7.5f}, Vec3(1), 10);
    place("WaterTower", tower, props, {9, 0, -7}, Vec3(1), 0);
    const Vec3 trees[] = {{-16, 0, 3},  {-15, 0, 8}, {-17, 0, -5}, {15, 0, 2},   {16, 0, 8},  {14.5f, 0, -3},
                          {-14, 0, 27}, {-6, 0, 28}, {4, 0, 29},   {13, 0, 27},  {17, 0, 20}, {-18, 0, 18},
                          {-4, 0, -9},  {4, 0, -10}, {20, 0, -9},  {-21, 0, 11}, {21, 0, 13}, {0, 0, 31}};
    for (size_t i = 0; i < std::size(trees); ++i)
        place("Tree", tree, props, trees[i], Vec3(0.85f + 0.1f * (i % 4)), static_cast<float>(i * 47 % 360));
    MeshId bush = res.AddMesh(MakeSphere(0.5f, 1), "demo.bush");
    for (int i = 0; i < 40; ++i) { // bushes scattered over the grass, away from fields and road
        // Two unrelated steps wrapped into a 44 by 40 area scatter the bushes repeatably. Bush 1
        // lands at (-8.3, -2.7) on the road strip and is skipped; bush 3 at (19.1, 11.9) stays.
        float x = std::fmod(i * 13.7f, 44.0f) - 22.0f, z = std::fmod(i * 7.3f, 40.0f) - 10.0f;
        bool onField = (x > -12.5f && x < 12.5f && z > 0.0f && z < 25.0f) || (z > -5.0f && z < -0.2f);
        if (onField)
            continue;
        float size = 0.6f + 0.25f * static_cast<float>(i % 3);
        // The flattened sphere is 0.375 of its size in half height but sits at 0.3, so its
        // underside sinks into the grass.
        place("Bush", bush, props, {x, size * 0.3f, z}, {size, size * 0.75f, size}).SetColor(kBush);
    }
    for (int i = 0; i < 14; ++i) { // a fence along the front field's sides
        place("Post", box, props, {-5.9f, 0.45f, 0.6f + i * 0.8f}, {0.16f, 0.9f, 0.16f}).SetColor(kWhite);
        place("Post", box, props, {5.9f, 0.45f, 0.6f + i * 0.8f}, {0.16f, 0.9f, 0.16f}).SetColor(kWhite);
    }
    // Posts run from z = 0.6 to 11.0. The rail, centred at 5.8 and 10.6 long, passes both end
    // posts by 0.1.
    place("Rail", box, props, {-5.9f, 0.65f, 5.8f}, {0.08f, 0.1f, 10.6f}).SetColor(kWhite);
    place("Rail", box, props, {5.9f, 0.65f, 5.8f}, {0.08f, 0.1f, 10.6f}).SetColor(kWhite);

    // An interaction area on the grass between the fields: a flat rounded pad with a white rim.
    for (auto [size, color, lift] : {std::tuple{Vec2(2.6f, 1.5f), kWhite, 0.03f},
                                     std::tuple{Vec2(2.3f, 1.2f), Rgba{1.0f, 0.78f, 0.22f, 1}, 0.035f}}) {
        SceneObject& pad = scene.CreateObject("AreaPad");
        // The yellow pad lies 0.005 above the white one and is 0.3 smaller each way, which leaves
        // a rim of 0.15 all round.
        pad.GetTransform().SetPosition({kAreaPosition.x, lift, kAreaPosition.z});
        SpriteRenderer& sprite = pad.AddComponent<SpriteRenderer>();
        sprite.SetFacing(SpriteFacing::Ground);
        sprite.SetSize(size);
        sprite.SetColor(color);
        sprite.SetCornerRadius(0.3f);
    }

    SceneObject& tractor = scene.CreateObject("Tractor");
    tractor.GetTransform().SetPosition({-0.5f, 0, -3.0f});
    tractor.AddComponent<MeshRenderer>(tractorMesh, props);
    // Kept for DrawUi and TractorPosition. The driver stores the address of this object, so a
    // DemoScene has to stay where it is once built.
    _driver = &tractor.AddComponent<TractorDriver>(*this, _input, autopilot);

    SceneObject& dust = scene.CreateObject("Dust");
    ParticleEmitterSettings puff;
    puff.startColor = {0.80f, 0.66f, 0.48f, 0.9f};
    // The end colour has zero alpha, so the dust fades out instead of vanishing at the end of its
    // life.
    puff.endColor = {0.90f, 0.80f, 0.66f, 0.0f};
    puff.startSize = {0.16f, 0.3f};
    puff.startSpeed = {1.2f, 2.6f};
    puff.startLifetime = {0.45f, 0.8f};
    puff.gravity = 0.35f;
    puff.spreadDegrees = 55;
    _dust = &dust.AddComponent<ParticleSystem>(puff, 11);

    SceneObject& camera = scene.CreateObject("Camera");
    _camera = &camera.AddComponent<Camera>();
    _camera->SetFieldOfView(48);
    _camera->SetClipPlanes(0.5f, 220.0f);
    camera.AddComponent<FollowCamera>(tractor.GetTransform());
    // Audio is optional: without a device there is no listener, and Work skips its sound.
    if (_audio)
        camera.AddComponent<AudioListener>().SetDevice(_audio);

    RenderSettings& settings = _world.Settings();
    settings.shadows.distance = 42;
    settings.shadows.strength = 0.6f;
    settings.environment.fogStart = 45;
    // Fog ends at 140, well inside the far plane of 220, so distant objects fade before they would
    // be clipped.
    settings.environment.fogEnd = 140;
}

Vec3 DemoScene::TractorPosition() const {
    // Needs Build to have run, since the position is read through the driver.
    return _driver->GetTransform().Position();
}

int DemoScene::Worked() const {
    return _worked;
}

void DemoScene::Work(Vec3 at) {
    // Checks every tile on each call. The stage test lets a tile be ploughed and counted once,
    // however often the tractor passes.
    for (DemoTile& t : _tiles) {
        if (t.stage != 0)
            continue; // only the dry field is ploughed in the demo; the others show the other looks
        Vec3 d = t.center - at;
        // Compares squared distances on the ground plane and ignores height. Tiles are 1.1 apart,
        // so a plough midway between two, 0.55 from each, turns both.
        if (d.x * d.x + d.z * d.z > 0.6f * 0.6f)
            continue;
        t.stage = 1;
        t.renderer->SetColor(StageColor(1));
        ++_worked;
        if (_dust)
            _dust->EmitAt(t.center + Vec3(0, 0.2f, 0), 7);
        // The count has already gone up, so the last argument climbs by 0.02 per tile from 0.92 to
        // 1.08, drops to 0.9 on every tenth tile and starts over.
        if (_audio)
            _audio->PlayAt(*_click, t.center, 0.5f, 0.9f + 0.02f * static_cast<float>(_worked % 10));
    }
}

// ================================================================================ UI
void DemoScene::DrawUi(Batch2D& ui, Vec2 screen) const {
    // Every size below is multiplied by this, so a 1080 wide screen doubles them all. Only the
    // width counts; the height just places the resting stick.
    const float s = screen.x / 540.0f; // laid out for a 540-wide portrait screen
    const Rgba shade{0.05f, 0.12f, 0.10f, 0.28f};
    TextStyle title;
    title.color = kWhite;
    title.outlineWidth = 3.5f * s;
    title.outlineColor = {0.16f, 0.30f, 0.12f, 0.95f};
    title.shadowOffset = {0, 3 * s};

    // Coin counter, top left.
    Rect2D counter{16 * s, 18 * s, 190 * s, 58 * s};
    // Back to front: shade, body, coin rim, coin face. A corner radius of half the height makes
    // the bar a pill and the coins circles.
    ui.AddRect({counter.x, counter.y + 4 * s, counter.width, counter.height}, shade, 29 * s);
    ui.AddRect(counter, {0.16f, 0.20f, 0.28f, 0.72f}, 29 * s);
    ui.AddRect({counter.x + 7 * s, counter.y + 7 * s, 44 * s, 44 * s}, {0.95f, 0.64f, 0.10f, 1}, 22 * s);
    ui.AddRect({counter.x + 12 * s, counter.y + 11 * s, 34 * s, 34 * s}, {1.0f, 0.84f, 0.25f, 1}, 17 * s);
    // Without a font the shapes are still drawn and only the texts drop out, here and further
    // down.
    if (_font) {
        TextStyle coin = title;
        coin.outlineWidth = 2.5f * s;
        coin.outlineColor = {0.55f, 0.33f, 0.02f, 1};
        coin.shadowOffset = {0, 0};
        ui.AddTextInRect(*_font, "$", {counter.x + 7 * s, counter.y + 7 * s, 44 * s, 44 * s}, 28 * s, coin,
                         TextAlign::Center, TextAlign::Center);
        // Each ploughed tile adds 5, so 12 tiles show 5060.
        std::string money = std::to_string(5000 + _worked * 5);
        TextStyle number = title;
        number.outlineColor = {0.08f, 0.10f, 0.16f, 0.9f};
        ui.AddTextInRect(*_font, money, {counter.x + 60 * s, counter.y, 120 * s, counter.height}, 34 * s,
                         number, TextAlign::Start, TextAlign::Center);
    }

    // Upgrade button, top right: a chunky rounded panel with a lip.
    Rect2D button{screen.x - 186 * s, 16 * s, 170 * s, 66 * s};
    ui.AddRect({button.x, button.y + 6 * s, button.width, button.height}, {0.78f, 0.38f, 0.05f, 1}, 22 * s);
    ui.AddGradientRect(button, {1.0f, 0.72f, 0.22f, 1}, {0.98f, 0.55f, 0.12f, 1}, 22 * s);
    ui.AddRect({button.x + 10 * s, button.y + 7 * s, button.width - 20 * s, 14 * s}, {1, 1, 1, 0.22f}, 7 * s);
    if (_font) {
        TextStyle label = title;
        label.outlineColor = {0.62f, 0.28f, 0.02f, 1};
        label.shadowOffset = {0, 2 * s};
        ui.AddTextInRect(*_font, "UPGRADE", button, 30 * s, label, TextAlign::Center, TextAlign::Center);
    }

    // A label over the play area.
    if (_font) {
        TextStyle big = title;
        big.outlineWidth = 4 * s;
        ui.AddTextInRect(*_font, "Plough the field!", {0, 100 * s, screen.x, 60 * s}, 38 * s, big,
                         TextAlign::Center, TextAlign::Center);
    }

    // The stick: where the thumb went down while held, resting faintly at the bottom otherwise.
    const bool holding = _driver && _driver->Holding();
    Vec2 base = holding ? _driver->PressPoint() : Vec2(screen.x * 0.5f, screen.y - 170 * s);
    // Stick y points north while screen y grows downwards, so it is flipped back here. A full push
    // moves the knob 62 units, and before Build it rests in the centre.
    Vec2 knob = base + (_driver ? Vec2(_driver->Stick().x, -_driver->Stick().y) : Vec2(0)) * 62.0f * s;
    const float alpha = holding ? 1.0f : 0.55f;
    const float r = 76 * s, k = 34 * s;
    ui.AddRect({base.x - r, base.y - r, 2 * r, 2 * r}, {0.10f, 0.14f, 0.20f, 0.30f * alpha}, r);
    ui.AddRect({base.x - r + 5 * s, base.y - r + 5 * s, 2 * r - 10 * s, 2 * r - 10 * s},
               {1, 1, 1, 0.22f * alpha}, r - 5 * s);
    ui.AddRect({knob.x - k, knob.y - k + 4 * s, 2 * k, 2 * k}, {0, 0, 0, 0.25f * alpha}, k);
    ui.AddRect({knob.x - k, knob.y - k, 2 * k, 2 * k}, {1, 1, 1, 0.92f * alpha}, k);
    if (_font && !holding) {
        TextStyle hint = title;
        hint.outlineWidth = 3 * s;
        // Starts 12 units under the ring, which at the resting place is 82 above the bottom edge,
        // enough for the 40 high line.
        ui.AddTextInRect(*_font, "Drag to drive", {0, base.y + r + 12 * s, screen.x, 40 * s}, 26 * s, hint,
                         TextAlign::Center, TextAlign::Start);
    }
}

} // namespace engine::demo
