// The render pipeline's quality switches the quality controller drives. The renderer's adapter
// implements it; tests use a fake.
#pragma once

namespace furrow {

enum class ShadowQuality { Disable = 0, HardOnly = 1 };

class IQualitySettings {
public:
    virtual ~IQualitySettings() = default;

    virtual float ShadowDepthBias() const = 0;
    virtual void SetShadowDepthBias(float value) = 0;
    virtual float ShadowDistance() const = 0;
    virtual void SetShadowDistance(float value) = 0;
    virtual void SetShadowQuality(ShadowQuality quality) = 0;
    // Texels per side of the shadow map (the map is freed while shadows are off).
    virtual int ShadowResolution() const = 0;
    virtual void SetShadowResolution(int texels) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

} // namespace furrow
