// engine/render/DirectionalLight: the sun as a component; it shines along its transform's forward.
// Registers with the RenderWorld while enabled (the first enabled one lights the frame).
// Main thread; any phase. The world is injected (Construct) or found through the scene manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class DirectionalLight : public Component {
public:
    DirectionalLight() = default;
    DirectionalLight(const DirectionalLight& other)
        : Component(other), _world(other._world), _color(other._color), _intensity(other._intensity),
          _castShadows(other._castShadows) {}

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool CastsShadows() const { return _castShadows; }
    void SetCastsShadows(bool cast) { _castShadows = cast; }

    DirectionalLightParams Params() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderWorldRef _world;
    Rgba _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 0.75f;
    bool _castShadows = true;
};

} // namespace engine
