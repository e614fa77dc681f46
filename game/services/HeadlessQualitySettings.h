// Quality settings with nothing to draw: keeps what it is told, so the quality controller runs the same
// without a renderer (the headless game, tools).
#pragma once

#include "game/services/IQualitySettings.h"

namespace furrow {

class HeadlessQualitySettings final : public IQualitySettings {
public:
    float ShadowDepthBias() const override { return _shadowDepthBias; }
    void SetShadowDepthBias(float value) override { _shadowDepthBias = value; }
    float ShadowDistance() const override { return _shadowDistance; }
    void SetShadowDistance(float value) override { _shadowDistance = value; }
    void SetShadowQuality(ShadowQuality quality) override { _shadowQuality = quality; }
    void SetTargetFrameRate(int framesPerSecond) override { _targetFrameRate = framesPerSecond; }
    int ShadowResolution() const override { return _shadowResolution; }
    void SetShadowResolution(int texels) override { _shadowResolution = texels; }

    ShadowQuality GetShadowQuality() const { return _shadowQuality; }
    int TargetFrameRate() const { return _targetFrameRate; }

private:
    float _shadowDepthBias = 1.0f;
    float _shadowDistance = 50.0f;
    ShadowQuality _shadowQuality = ShadowQuality::HardOnly;
    int _targetFrameRate = 0;
    int _shadowResolution = 1024;
};

} // namespace furrow
