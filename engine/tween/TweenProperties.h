// engine/tween/TweenProperties: what a component offers authored tween animations besides its
// transform — opacity, colour, fill amount, anchored position — so TweenAnimation can drive UI images,
// groups and rectangles without this module knowing the UI toolkit.
// A component implements ITweenProperties for the properties it has. Main thread; any phase.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace engine {

enum class TweenProperty : uint8_t {
    Alpha = 0,            // x: opacity 0..1
    Color = 1,            // x, y, z, w: red, green, blue, alpha
    FillAmount = 2,       // x: 0..1
    AnchoredPosition = 3, // x, y
};

class ITweenProperties {
public:
    virtual ~ITweenProperties() = default;
    virtual bool HasTweenProperty(TweenProperty property) const = 0;
    // Values travel as four floats; the unused ones are ignored.
    virtual Vec4 GetTweenProperty(TweenProperty property) const = 0;
    virtual void SetTweenProperty(TweenProperty property, Vec4 value) = 0;
};

} // namespace engine
