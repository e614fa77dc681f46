// The quadratic Bezier curve the arc jumps of collectables fly along.
#pragma once

#include "engine/base/Math.h"

namespace furrow {

struct BezierHelper {
    // B(t) = (1 − t)² p0 + 2 (1 − t) t p1 + t² p2. Not clamped: a curve value past 1 overshoots the end.
    static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
};

} // namespace furrow
