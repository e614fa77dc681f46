// Shared bits of the tween tests: a manager stepped by hand and plain values to animate.
#pragma once

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace tween_test {

struct Value {
    float v = 0;
    int writes = 0;
    engine::Getter<float> Get() {
        return [this] { return v; };
    }
    engine::Setter<float> Set() {
        return [this](const float& x) {
            v = x;
            ++writes;
        };
    }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { tweens.SetDefaultEase(engine::Ease::Linear); }

    // `frames` frame updates of `dt` seconds each (scaled and unscaled alike unless told).
    void Step(float dt, int frames = 1, float unscaled = -1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(engine::UpdateType::Normal, dt, unscaled < 0 ? dt : unscaled);
    }

    std::shared_ptr<engine::ValueTween<float>> FloatTo(Value& value, float end, float duration) {
        return tweens.To<float>(value.Get(), value.Set(), end, duration);
    }

    engine::TweenManager tweens;
};

} // namespace tween_test
