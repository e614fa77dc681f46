/*
 * Keeps one list of instances per template and hands them out in two steps: Take finds or makes
 * the pool and picks an instance, then Place moves and activates it, which is what marks it taken.
 * Init warms up the pools named in the settings; another template gets its pool, with one
 * instance, on first request. Construct has to run before Init, which reads the settings and
 * subscribes to level loads.
 */
#include "game/support/PoolManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace furrow {

void PoolManager::Construct(engine::Container& container, PoolSettings& poolSettings,
                            LevelFlowController* levelFlowController) {
    _diContainer = &container;
    _poolSettings = &poolSettings;
    _levelFlowController = levelFlowController;
}

void PoolManager::Init() {
    ServiceBehaviour::Init();
    if (_initialized)
        return;
    _initialized = true;
    if (_poolSettings) {
        // Templates the game does not have yet are left out of the settings.
        if (PoolTemplate client(_poolSettings->Client); client.IsValid())
            CreatePool(client, ClientWarmUp);
        if (PoolTemplate fruit(_poolSettings->FruitItem); fruit.IsValid())
            CreatePool(fruit, FruitItemWarmUp);
    }
    if (_levelFlowController)
        _loaded = _levelFlowController->Loaded().Subscribe([this] { FreeAll(); });
}

void PoolManager::DeInit() {
    ServiceBehaviour::DeInit();
    // The callback captures this manager, so the subscription must end with its service life.
    _loaded.Dispose();
}

const PoolManager::Pool* PoolManager::FindPool(const PoolTemplate& source) const {
    for (const auto& pool : _pooledObjects)
        if (pool->key == source.Key())
            return pool.get();
    return nullptr;
}

PoolManager::Pool& PoolManager::PoolFor(const PoolTemplate& source) {
    if (!FindPool(source))
        CreatePool(source, 1);
    // Looked up again because CreatePool returns nothing. The cast only removes the const that
    // FindPool adds; the pools themselves are not const.
    return const_cast<Pool&>(*FindPool(source));
}

void PoolManager::CreatePool(const PoolTemplate& source, int count) {
    if (FindPool(source))
        return;
    if (!source.IsValid())
        throw std::logic_error("a pool needs a template");
    // Registered before its instances are made, so a request for the same template while they wake
    // finds this pool instead of making a second one.
    _pooledObjects.push_back(std::make_unique<Pool>(Pool{source.Key(), source, {}}));
    Pool& pool = *_pooledObjects.back();
    for (int i = 0; i < count; ++i)
        CreateInstance(pool, PooledObjectType::FreeOnBattleEnd);
}

PooledBehaviour& PoolManager::CreateInstance(Pool& pool, PooledObjectType type) {
    engine::SceneObject& object = pool.source.Instantiate(Scenes(), Object(), _diContainer);
    auto* instance = object.GetComponent<PooledBehaviour>();
    if (!instance) {
        Scenes().Destroy(object);
        throw std::logic_error("template " + pool.source.Name() + " has no pooled component");
    }
    // Prepare comes before Free, which moves the instance under the parent given here. Free then
    // leaves it inactive and marked free, the state in which Take expects to find it.
    instance->Prepare(GetTransform(), type);
    instance->Init();
    instance->Free();
    // Listed last, so a nested request for this template during Init cannot be handed an instance
    // that is still being prepared.
    pool.instances.push_back(WeakRef(instance));
    return *instance;
}

PooledBehaviour& PoolManager::Take(const PoolTemplate& source, PooledBehaviour* wanted) {
    Pool& pool = PoolFor(source);
    // An instance parented under a level object dies with it; its place in the queue goes too.
    std::erase_if(pool.instances, [](const engine::Handle<PooledBehaviour>& h) { return !h; });
    for (const auto& handle : pool.instances) {
        PooledBehaviour* instance = handle.Get();
        // With A taken and B and C free, a null `wanted` gives B. A `wanted` instance is matched
        // by identity even when taken; if it is not in this pool, the loop finds nothing and a new
        // instance is returned in its place.
        if (wanted ? instance == wanted : instance->IsFree())
            return *instance;
    }
    return CreateInstance(pool, PooledObjectType::FreeOnBattleEnd);
}

void PoolManager::Place(PooledBehaviour& instance, engine::Vec3 position, engine::Quat rotation,
                        engine::SceneObject* parent) {
    if (parent)
        instance.Object().SetParent(parent, true);
    // Positioned before SpawnFromPool activates it, so it does not become active at its previous
    // place. A null parent leaves it under its current one, which is the manager's object if it
    // was waiting in the pool.
    instance.GetTransform().SetPositionAndRotation(position, rotation);
    instance.SpawnFromPool();
}

void PoolManager::FreeAll() {
    for (const auto& pool : _pooledObjects)
        for (const auto& handle : pool->instances)
            if (PooledBehaviour* instance = handle.Get())
                instance->Free();
}

size_t PoolManager::PoolSize(const PoolTemplate& source) const {
    const Pool* pool = FindPool(source);
    if (!pool)
        return 0;
    // Dead handles stay listed until the next Take from this pool, so only live ones count: six
    // handles with one dead give 5.
    return static_cast<size_t>(std::count_if(pool->instances.begin(), pool->instances.end(),
                                             [](const auto& h) { return static_cast<bool>(h); }));
}

size_t PoolManager::FreeCount(const PoolTemplate& source) const {
    const Pool* pool = FindPool(source);
    if (!pool)
        return 0;
    return static_cast<size_t>(std::count_if(pool->instances.begin(), pool->instances.end(),
                                             [](const auto& h) { return h && h->IsFree(); }));
}

} // namespace furrow
