/*
 * Keeps a light registered with its world while enabled and packs its settings for drawing.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void DirectionalLight::Awake() {
    // A world given by Construct or copied from another light is kept, so the scene lookup is a
    // fallback.
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void DirectionalLight::OnEnable() {
    if (_world)
        _world->RegisterLight(*this);
}

void DirectionalLight::OnDisable() {
    if (_world)
        _world->UnregisterLight(*this);
}

DirectionalLightParams DirectionalLight::Params() const {
    DirectionalLightParams p;
    p.direction = Object().GetTransform().Forward();
    p.color = _color;
    p.intensity = _intensity;
    return p;
}

} // namespace engine
