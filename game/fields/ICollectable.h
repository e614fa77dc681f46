// Anything that can be sent somewhere by one of the collectable motions and then released.
#pragma once

#include "engine/base/Math.h"
#include "game/frame/SequenceType.h"

#include <functional>

namespace engine {
class Transform;
}

namespace furrow {

class ICollectable {
public:
    using Callback = std::function<void(ICollectable&)>;

    virtual ~ICollectable() = default;

    // The transform that moves; owned by the collectable's object.
    virtual engine::Transform* Transform() const = 0;
    virtual void SetTransform(engine::Transform* transform) = 0;
    // Go to `position` by the motion `type` names, under `parent` where that motion needs one, then
    // call `callback` with itself. A motion the object does not support is ignored.
    virtual void Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                         Callback callback) = 0;
    // Back to its pool, or deactivated.
    virtual void Free() = 0;
};

} // namespace furrow
