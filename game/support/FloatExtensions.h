// Float comparison as the game has always done it.
#pragma once

#include <cmath>
#include <limits>

namespace furrow {

struct FloatExtensions {
    // |a - b| below the smallest positive float: in effect exact equality (NaN and equal infinities are
    // not "almost equal").
    static bool AlmostEquals(float a, float b) {
        return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
    }
};

} // namespace furrow
