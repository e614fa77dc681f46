// engine/demo: the engine's demonstration scene — a sunlit patch of farmland with a few hundred
// instanced tiles, a primitive tractor steered by a dragged thumb or the arrow keys, a follow camera,
// dust, clicks and a little screen UI (label, counter, button, stick). It doubles as the example of
// how scene, render world, renderer, input and audio fit together, and as the windowed test's scene.
// Main thread. Build once; the frame loop runs its components; DrawUi each rendered frame.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace engine::demo {

class TractorDriver;

struct DemoTile {
    MeshRenderer* renderer = nullptr;
    Vec3 center{0};
    int stage = 0; // 0 dry soil, 1 wet soil, 2 golden
};

class DemoScene {
public:
    static constexpr int kFieldColumns = 10;
    static constexpr int kFieldRows = 10;
    static constexpr int kFields = 3;
    // Where the demo's yellow interaction pad lies (on the grass between the fields).
    static constexpr Vec3 kAreaPosition{0, 0.035f, 12.15f};

    // `audio` and `font` may be null (headless runs, no sound).
    DemoScene(SceneManager& scenes, RenderWorld& world, Input& input, AudioDevice* audio, const Font* font);
    ~DemoScene();

    // With `autopilot` the tractor drives a slow loop over the fields until a thumb or key takes over.
    void Build(bool autopilot = true);
    // The screen layer: counter, label, button and the stick, sized for `screen` pixels.
    void DrawUi(Batch2D& ui, Vec2 screen) const;

    static Rgba StageColor(int stage);
    const std::vector<DemoTile>& Tiles() const { return _tiles; }
    Camera& GameCamera() const { return *_camera; }
    Vec3 TractorPosition() const;
    int Worked() const;

private:
    friend class TractorDriver;
    void Work(Vec3 at);

    SceneManager& _scenes;
    RenderWorld& _world;
    Input& _input;
    AudioDevice* _audio;
    const Font* _font;
    Scene* _scene = nullptr;
    Camera* _camera = nullptr;
    TractorDriver* _driver = nullptr;
    std::vector<DemoTile> _tiles;
    ClipPtr _click;
    engine::ParticleSystem* _dust = nullptr;
    int _worked = 0;
};

} // namespace engine::demo
