// The base of the crop objects that live in a pool and are also collectables: their ICollectable::Free
// is the pool's release. (PooledBehaviour::Free is final, so the two cannot meet in one override; the
// collectable side forwards instead.) Main thread.
#pragma once

#include "game/fields/ICollectable.h"
#include "game/support/PooledBehaviour.h"

namespace furrow {

namespace detail {
class CollectableReleasedToPool : public ICollectable {
public:
    void Free() final { ReleaseToPool(); }

protected:
    virtual void ReleaseToPool() = 0;
};
} // namespace detail

class PooledCollectable : public PooledBehaviour, public detail::CollectableReleasedToPool {
public:
    using PooledBehaviour::Free;

    engine::Transform* Transform() const override { return _transform; }
    void SetTransform(engine::Transform* transform) override { _transform = transform; }

protected:
    PooledCollectable() = default;

    // The collectable's transform is its own, set at creation.
    void Awake() override { _transform = &GetTransform(); }
    void ReleaseToPool() override { PooledBehaviour::Free(); }

private:
    engine::Transform* _transform = nullptr;
};

} // namespace furrow
