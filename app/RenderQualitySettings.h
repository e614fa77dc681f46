// The quality controller's switches on the render world's shadow settings, so a slow device really
// loses (and regains) its shadows and a smaller map. Main thread.
#pragma once

#include "engine/render/RenderWorld.h"
#include "game/services/IQualitySettings.h"

namespace furrow::app {

class RenderQualitySettings final : public IQualitySettings {
public:
    // Until attached, it keeps what it is told and hands it to the world it is attached to.
    void Attach(engine::RenderWorld& world) {
        engine::ShadowSettings& shadows = world.Settings().shadows;
        shadows.depthBias = _kept.depthBias;
        shadows.distance = _kept.distance;
        shadows.quality = _kept.quality;
        shadows.resolution = _kept.resolution;
        _shadows = &shadows;
    }

    float ShadowDepthBias() const override { return Shadows().depthBias; }
    void SetShadowDepthBias(float value) override { Shadows().depthBias = value; }
    float ShadowDistance() const override { return Shadows().distance; }
    void SetShadowDistance(float value) override { Shadows().distance = value; }
    void SetShadowQuality(ShadowQuality quality) override {
        Shadows().quality = quality == ShadowQuality::Disable ? engine::ShadowQuality::Disable
                                                              : engine::ShadowQuality::HardOnly;
    }
    int ShadowResolution() const override { return Shadows().resolution; }
    void SetShadowResolution(int texels) override { Shadows().resolution = texels; }
    void SetTargetFrameRate(int framesPerSecond) override { _targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return _targetFrameRate; }

private:
    engine::ShadowSettings& Shadows() { return _shadows ? *_shadows : _kept; }
    const engine::ShadowSettings& Shadows() const { return _shadows ? *_shadows : _kept; }

    engine::ShadowSettings _kept;
    engine::ShadowSettings* _shadows = nullptr;
    int _targetFrameRate = 0;
};

} // namespace furrow::app
