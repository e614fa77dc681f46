// engine/reactive/Disposable: the one "release what you hold" interface of the engine.
// Subscriptions implement it, and so may any service that must let go of resources at shutdown
// (the service container keeps a list of them). It owns no resource itself.
// Main thread; Dispose may be called from any loop phase and more than once.
#pragma once

namespace engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    // Releases what the object holds. A second call does nothing.
    virtual void Dispose() = 0;
};

} // namespace engine
