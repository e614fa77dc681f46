// A frame loop with tasks, a scene, a container that injects what pooled objects ask for, and a pool
// manager on an object of its own; pooled test objects count what the pool calls on them.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/task/TaskScheduler.h"
#include "game/support/PoolManager.h"
#include "game/support/PooledBehaviour.h"

#include <gtest/gtest.h>

namespace pool_test {

// Something a pooled object is injected with.
struct Service {
    int id = 7;
};

class Pooled : public furrow::PooledBehaviour {
public:
    Pooled() = default;
    Pooled(const Pooled& other) : PooledBehaviour(other), marker(other.marker) {}
    void Construct(Service* s) { service = s; }
    void Init() override { ++inits; }
    void SpawnFromPool() override {
        PooledBehaviour::SpawnFromPool();
        ++spawns;
    }
    void SetTimeout(float seconds) { SetFreeTimeout(seconds); }

    Service* service = nullptr;
    int inits = 0;
    int spawns = 0;
    int marker = 0;
};

class Other : public furrow::PooledBehaviour {};

class PoolFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    PoolFixture() {
        loop.SetFixedFrameDelta(kDt);
        container.BindInstance(service);
        container.BindInstance(settings);
        container.BindInstance(device);
        scenes.SetResolver(&container);
    }

    // The manager on a persistent object, as the container makes it.
    furrow::PoolManager& MakeManager(furrow::LevelFlowController* levels = nullptr) {
        engine::SceneObject& o = scenes.PersistentScene().CreateObject("PoolManager");
        o.SetActive(false);
        auto& manager = o.AddComponent<furrow::PoolManager>();
        manager.Construct(container, settings, levels);
        o.SetActive(true);
        return manager;
    }

    // An inactive object built in code that pools copy.
    engine::SceneObject& MakePrototype(const char* name, float timeout = 0) {
        engine::SceneObject& o = scene.CreateObject(name);
        o.SetActive(false);
        o.AddComponent<Pooled>().SetTimeout(timeout);
        return o;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    engine::FrameLoop loop;
    engine::TaskScheduler scheduler{loop};
    Service service;
    furrow::PoolSettings settings;
    // Before the scenes, so sound sources still find it while their objects are torn down.
    engine::AudioDevice device;
    engine::Container container;
    engine::SceneManager scenes{loop};
    engine::Scene& scene = scenes.CreateScene("Level");
};

} // namespace pool_test
