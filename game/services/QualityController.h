// Measures the frame rate and switches real-time shadows off below 40 frames per second and back on
// above, blending shadow bias and distance over 2.5 s. A device that lost its shadows gets them back
// on a map of half the size (never below MinShadowResolution): less memory and fill for a slow GPU.
// Ticks every frame, in every scene.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/curve/Curve.h"
#include "engine/di/Lifecycle.h"
#include "engine/loop/FrameLoop.h"
#include "game/services/IQualitySettings.h"

#include <optional>

namespace furrow {

class QualityController final : public engine::IInitializable, public engine::ITickable {
public:
    static constexpr int TargetFps = 60;
    static constexpr int MinAvailableFpsToTarget = 40;
    static constexpr float AverageFPSTime = 5.0f;
    static constexpr float TimeCheckShadowOn = 15.0f;
    static constexpr float TimeCheckShadowOff = 30.0f;
    static constexpr float ShadowBlendTime = 2.5f;
    static constexpr int MinShadowResolution = 512;

    QualityController() = default;
    ~QualityController() override { _lifetime.Cancel(); }

    // The loop gives game time (scaled) and each frame's delta.
    void Construct(IQualitySettings& renderPipelineSettings, engine::FrameLoop& loop);

    void Initialize() override;
    void Tick() override;

    bool IsShadowEnabled() const { return _isShadowEnabled; }
    // frames ÷ seconds rounded to the nearest integer, ties to the even one; nullopt when not finite.
    static std::optional<long> RoundedFps(int frames, float seconds);

private:
    void SwitchShadows(bool enabled);
    double Now() const { return _loop->GetTime().time; }

    bool _isShadowEnabled = true;
    int _framesSinceLastUpdate = 0;
    float _fpsAccumulator = 0;
    double _fpsNextUpdate = 0;
    float _defaultShadowDepthBias = 0;
    float _defaultShadowDistance = 0;
    IQualitySettings* _renderPipelineSettings = nullptr;
    engine::FrameLoop* _loop = nullptr;
    engine::Curve _blendCurve = engine::Curve::Linear();
    // Blends are never cancelled while the controller lives; this only stops them outliving it.
    engine::CancellationSource _lifetime;
};

} // namespace furrow
