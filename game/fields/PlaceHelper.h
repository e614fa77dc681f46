// Where the n-th item of a stack sits: rows along x, then lines along z, then layers up y.
#pragma once

#include "engine/base/Math.h"

namespace furrow {

struct PlaceHelper {
    // The local position of item `count` (0 first) in layers of `rowCount` × `lineCount`, spaced by
    // `offset` per axis. Zero when either size is below 1.
    static engine::Vec3 GetPosition(int count, int rowCount, int lineCount, engine::Vec3 offset);
};

} // namespace furrow
