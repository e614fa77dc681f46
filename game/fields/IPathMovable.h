// Something that rides along a list of points (crops on their way to a client).
#pragma once

#include "engine/base/Math.h"
#include "game/fields/PathMovementSettings.h"

#include <functional>
#include <vector>

namespace furrow {

class IPathMovable {
public:
    virtual ~IPathMovable() = default;

    // Travels through `path` and calls `callback` at its end; a new Move stops the previous one.
    virtual void Move(const std::vector<engine::Vec3>& path, const PathMovementSettings& pathMovementSettings,
                      std::function<void()> callback) = 0;
};

} // namespace furrow
