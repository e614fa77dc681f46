/*
 * Averages the frame rate over a window and turns shadows on or off by the result. Initialize must
 * run after Construct and before the first Tick, since it stores the shadow values that later
 * blends return to and starts the first window. Tick gathers frames and time, then hands its
 * verdict to SwitchShadows, which delays the next check whenever the state changes.
 */
#include "game/services/QualityController.h"

#include "game/support/AsyncExtensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace furrow {

void QualityController::Construct(IQualitySettings& renderPipelineSettings, engine::FrameLoop& loop) {
    _renderPipelineSettings = &renderPipelineSettings;
    _loop = &loop;
}

std::optional<long> QualityController::RoundedFps(int frames, float seconds) {
    const float fps = static_cast<float>(frames) / seconds;
    if (!std::isfinite(fps))
        return std::nullopt;
    // lrint rounds in the current mode, which is to-nearest-even unless someone changed it.
    return std::lrint(fps);
}

void QualityController::Initialize() {
    if (!_renderPipelineSettings || !_loop)
        throw std::logic_error("QualityController was initialized before the container injected it");
    _defaultShadowDepthBias = _renderPipelineSettings->ShadowDepthBias();
    _defaultShadowDistance = _renderPipelineSettings->ShadowDistance();
    _renderPipelineSettings->SetTargetFrameRate(TargetFps);
    _fpsNextUpdate = Now() + AverageFPSTime;
}

void QualityController::Tick() {
    ++_framesSinceLastUpdate;
    _fpsAccumulator += _loop->GetTime().deltaTime;
    if (Now() <= _fpsNextUpdate)
        return;
    const std::optional<long> fps = RoundedFps(_framesSinceLastUpdate, _fpsAccumulator);
    _framesSinceLastUpdate = 0;
    _fpsAccumulator = 0;
    _fpsNextUpdate = Now() + AverageFPSTime;
    // A rate that is not finite counts as too slow. Over 5 s, 198 frames give 39.6, which rounds
    // to 40 and keeps shadows on; 197 give 39.4, which rounds to 39 and turns them off.
    SwitchShadows(fps.has_value() && *fps >= MinAvailableFpsToTarget);
}

void QualityController::SwitchShadows(bool enabled) {
    if (enabled == _isShadowEnabled)
        return;
    _isShadowEnabled = enabled;
    _renderPipelineSettings->SetShadowQuality(enabled ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    // Each loss of shadows halves the map again: 2048 becomes 1024, then 512, where it stays.
    if (!enabled)
        _renderPipelineSettings->SetShadowResolution(
            std::max(MinShadowResolution, _renderPipelineSettings->ShadowResolution() / 2));

    const float startBias = _renderPipelineSettings->ShadowDepthBias();
    const float startDistance = _renderPipelineSettings->ShadowDistance();
    const float targetBias = enabled ? _defaultShadowDepthBias : 0.0f;
    const float targetDistance = enabled ? _defaultShadowDistance : 0.0f;
    IQualitySettings* settings = _renderPipelineSettings;
    AsyncExtensions::Lerp(
        [=](float progress) {
            const float p = std::clamp(progress, 0.0f, 1.0f);
            settings->SetShadowDepthBias(startBias + p * (targetBias - startBias));
            settings->SetShadowDistance(startDistance + p * (targetDistance - startDistance));
        },
        ShadowBlendTime, &_blendCurve, _lifetime.Token(), engine::Timing::FixedUpdate)
        .Forget();

    // Replaces the deadline Tick has just set, so the next average spans 15 s after switching on
    // or 30 s after switching off.
    _fpsNextUpdate = Now() + (enabled ? TimeCheckShadowOn : TimeCheckShadowOff);
}

} // namespace furrow
