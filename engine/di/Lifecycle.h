// engine/di/Lifecycle: the interfaces the service container calls on the services it holds.
// A bound object that implements them joins the container's lists in registration order: Initialize
// once at Start, Tick once per frame, Dispose (engine/reactive/Disposable) once at shutdown.
// Called only by the container, on the main thread.
#pragma once

#include "engine/reactive/Disposable.h"

namespace engine {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

} // namespace engine
