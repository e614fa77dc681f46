/*
 * Blends three points by weights summing to 1: t = 0.5 gives 0.25, 0.5, 0.25.
 */
#include "game/fields/BezierHelper.h"

namespace furrow {

engine::Vec3 BezierHelper::CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

} // namespace furrow
