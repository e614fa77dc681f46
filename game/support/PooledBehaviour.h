// The base of every pooled object (fruit, clients, rewards, pooled sounds). It knows how to leave and
// rejoin its pool — free objects wait inactive under the pool's holder — and can return itself a set
// time after it was taken. Main thread; the timed return waits on the frame update in scaled time and
// ends without effect if the object is deactivated first.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/frame/PooledObjectType.h"

namespace furrow {

class PooledBehaviour : public engine::Component {
public:
    PooledObjectType GetPooledObjectType() const { return _pooledObjectPooledObjectType; }
    float FreeTimeout() const { return _freeTimeout; }
    bool IsFree() const { return _isFree; }

    // Remembers the pool's holder and the lifetime class the pool gives it.
    virtual void Prepare(engine::Transform& defaultParent, PooledObjectType pooledType);
    // Taken: activates, and starts the timed return when FreeTimeout is positive.
    virtual void SpawnFromPool();
    // Back under the holder, keeping its world position.
    virtual void BeforeReturnToPool();
    // Deactivates.
    virtual void ReturnToPool();
    // Once, right after the pool created it; for derived classes.
    virtual void Init() {}
    // Returns it to its pool; harmless on a free object.
    virtual void Free() final;

    static void Describe(engine::ContentFields<PooledBehaviour>& fields);

protected:
    PooledBehaviour() = default;

    // A positive value starts the timed return at once (if the object is active).
    void SetFreeTimeout(float seconds);
    void SetIsFree(bool isFree) { _isFree = isFree; }

private:
    void StartTimedReturn();

    PooledObjectType _pooledObjectPooledObjectType = PooledObjectType::FreeOnBattleEnd;
    float _freeTimeout = 0;
    engine::Transform* _defaultParent = nullptr; // the pool manager's own transform: it outlives us
    bool _isFree = false;
};

} // namespace furrow
