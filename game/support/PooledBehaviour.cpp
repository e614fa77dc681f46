/*
 * Moves an instance between taken and free: SpawnFromPool activates it and, with a positive
 * timeout, starts a wait that ends in Free, which reparents, deactivates and marks it free.
 * Prepare supplies the parent it returns to.
 */
#include "game/support/PooledBehaviour.h"

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"

namespace furrow {

void PooledBehaviour::Describe(engine::ContentFields<PooledBehaviour>& fields) {
    fields.Field("_freeTimeout", &PooledBehaviour::_freeTimeout);
}

void PooledBehaviour::Prepare(engine::Transform& defaultParent, PooledObjectType pooledType) {
    _defaultParent = &defaultParent;
    _pooledObjectPooledObjectType = pooledType;
}

void PooledBehaviour::SpawnFromPool() {
    Object().SetActive(true);
    _isFree = false;
    if (_freeTimeout > 0)
        StartTimedReturn();
}

void PooledBehaviour::BeforeReturnToPool() {
    // Back under the pool's parent, the instance no longer dies with the level object it was
    // placed under.
    if (_defaultParent)
        Object().SetParent(&_defaultParent->Object(), true);
}

void PooledBehaviour::ReturnToPool() {
    Object().SetActive(false);
}

void PooledBehaviour::Free() {
    BeforeReturnToPool();
    ReturnToPool();
    _isFree = true;
}

void PooledBehaviour::SetFreeTimeout(float seconds) {
    _freeTimeout = seconds;
    if (_freeTimeout > 0)
        StartTimedReturn();
}

void PooledBehaviour::StartTimedReturn() {
    // Owned by this object: returning it (deactivation) before the timeout ends the wait.
    const float timeout = _freeTimeout;
    // The wait uses its own copy of the timeout, so changing _freeTimeout later does not alter a
    // wait already started.
    engine::StartRoutine(*this, [this, timeout](engine::CancellationToken token) -> engine::Task<> {
        co_await engine::Delay(timeout, token);
        Free();
    });
}

} // namespace furrow
