// The object pools: per template, every instance ever made, free ones waiting inactive under this
// manager's object and reused oldest first, so nothing that appears again and again is created during
// play. Instances are made through the container, so they are injected. When a level scene has loaded,
// every instance returns to its pool. One process-wide service. Main thread.
#pragma once

#include "engine/core/Handle.h"
#include "engine/di/Container.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/support/PoolSettings.h"
#include "game/support/PoolTemplate.h"
#include "game/support/PooledBehaviour.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace furrow {

class PoolManager : public ServiceBehaviour<PoolManager> {
public:
    // Warmed up at start-up.
    static constexpr int ClientWarmUp = 5;
    static constexpr int FruitItemWarmUp = 50;

    PoolManager() = default;

    // `levelFlowController` may be null (tools, tests): then nothing returns the objects on level loads.
    void Construct(engine::Container& container, PoolSettings& poolSettings,
                   LevelFlowController* levelFlowController);

    // A free instance of `source` (a new one when none is free), placed and activated. T is the class of
    // the template's pooled component; asking for another is the caller's error (std::logic_error).
    template <class T>
    T& Get(const PoolTemplate& source, engine::Vec3 position, engine::Quat rotation,
           engine::SceneObject* parent = nullptr);
    // The same, taking `objectInPool` itself (free or not) when it belongs to the template's pool.
    template <class T>
    T& GetSpecific(const PoolTemplate& source, PooledBehaviour& objectInPool, engine::Vec3 position,
                   engine::Quat rotation, engine::SceneObject* parent = nullptr);
    // Same as obj.Free().
    void FreeObject(PooledBehaviour& obj) { obj.Free(); }
    // Returns every instance of every pool, taken or not.
    void FreeAll();

    // Instances in the template's pool (0 when it has none).
    size_t PoolSize(const PoolTemplate& source) const;
    size_t FreeCount(const PoolTemplate& source) const;

    PoolSettings* GetPoolSettings() const { return _poolSettings; }

protected:
    void Init() override;
    void DeInit() override;

private:
    struct Pool {
        const void* key;
        PoolTemplate source;
        std::vector<engine::Handle<PooledBehaviour>> instances; // creation order
    };

    Pool& PoolFor(const PoolTemplate& source);
    const Pool* FindPool(const PoolTemplate& source) const;
    void CreatePool(const PoolTemplate& source, int count);
    PooledBehaviour& CreateInstance(Pool& pool, PooledObjectType type);
    PooledBehaviour& Take(const PoolTemplate& source, PooledBehaviour* wanted);
    void Place(PooledBehaviour& instance, engine::Vec3 position, engine::Quat rotation,
               engine::SceneObject* parent);
    template <class T>
    static T& As(PooledBehaviour& instance, const PoolTemplate& source);

    // Registration order; each pool stays where it is while its instances wake (they may use pools).
    std::vector<std::unique_ptr<Pool>> _pooledObjects;
    engine::Container* _diContainer = nullptr;
    PoolSettings* _poolSettings = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    engine::Subscription _loaded;
    bool _initialized = false;
};

template <class T>
T& PoolManager::As(PooledBehaviour& instance, const PoolTemplate& source) {
    if (T* typed = dynamic_cast<T*>(&instance))
        return *typed;
    throw std::logic_error("pool of " + source.Name() + " holds " + instance.Type().name + ", not " +
                           engine::DemangledName(typeid(T)));
}

template <class T>
T& PoolManager::Get(const PoolTemplate& source, engine::Vec3 position, engine::Quat rotation,
                    engine::SceneObject* parent) {
    PooledBehaviour& instance = Take(source, nullptr);
    Place(instance, position, rotation, parent);
    return As<T>(instance, source);
}

template <class T>
T& PoolManager::GetSpecific(const PoolTemplate& source, PooledBehaviour& objectInPool, engine::Vec3 position,
                            engine::Quat rotation, engine::SceneObject* parent) {
    PooledBehaviour& instance = Take(source, &objectInPool);
    Place(instance, position, rotation, parent);
    return As<T>(instance, source);
}

} // namespace furrow
