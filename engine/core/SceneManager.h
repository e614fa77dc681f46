// engine/core/SceneManager: the scene runtime. Owns the loaded scenes (and the persistent scene whose
// objects survive loads), runs component lifecycles, dispatches per-frame hooks to the components that
// override them, destroys objects at the end of the frame, instantiates templates and loads scenes over
// several frames. Attaches itself to a FrameLoop; everything runs on the main thread.
#pragma once

#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class IResolver;

enum class LoadSceneMode { Single, Additive };

// Builds a scene in steps, one or more per frame, so a large scene never stalls a frame.
struct SceneRecipe {
    std::vector<std::function<void(Scene&)>> steps;
};

// The progress of one asynchronous scene load. Owned by the manager until the next load completes.
class SceneLoadOperation {
public:
    float Progress() const {
        return _total == 0 ? 1.0f : static_cast<float>(_done) / static_cast<float>(_total);
    }
    bool IsDone() const { return _isDone; }
    Scene* LoadedScene() const { return _scene; }
    // An error a step threw; the scene is then unloaded and nothing replaced.
    const std::string& Error() const { return _error; }
    // Runs when the scene is active (or when loading failed), once.
    void OnCompleted(std::function<void(SceneLoadOperation&)> callback);

private:
    friend class SceneManager;
    std::string _name;
    SceneRecipe _recipe;
    LoadSceneMode _mode = LoadSceneMode::Single;
    Scene* _scene = nullptr;
    size_t _done = 0, _total = 0;
    bool _isDone = false;
    std::string _error;
    std::vector<std::function<void(SceneLoadOperation&)>> _callbacks;
};

class SceneManager {
public:
    explicit SceneManager(FrameLoop& loop);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    FrameLoop& Loop() const { return *_loop; }
    const Time& GetTime() const { return _loop->GetTime(); }

    // The injector every new component's Construct(...) is resolved with (null: no injection).
    void SetResolver(IResolver* resolver) { _resolver = resolver; }
    IResolver* Resolver() const { return _resolver; }

    // ---- scenes
    // A new, already loaded, empty scene (tests, tools, the start-up scene).
    Scene& CreateScene(std::string name);
    // The scene whose objects survive every load.
    Scene& PersistentScene() { return *_persistent; }
    Scene* ActiveScene() const { return _active; }
    Scene* FindScene(std::string_view name) const;
    size_t SceneCount() const { return _scenes.size(); }
    Scene& SceneAt(size_t index) const { return *_scenes.at(index); }
    // Starts building a scene over the next frames. Single mode unloads every other scene (except the
    // persistent one) when the new one is ready, then activates it.
    SceneLoadOperation& LoadSceneAsync(std::string name, SceneRecipe recipe,
                                       LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys every object of the scene now (OnDisable, OnDestroy) and forgets it.
    void UnloadScene(Scene& scene);
    // How many recipe steps a loading scene may run per frame.
    void SetLoadStepsPerFrame(int steps) { _stepsPerFrame = steps < 1 ? 1 : steps; }
    // With a budget, a loading scene goes on past that count while its steps this frame have taken
    // less than `seconds` (behind a loading screen a longer frame is worth fewer of them); 0: count only.
    void SetLoadBudget(float seconds) { _loadBudget = seconds > 0 ? seconds : 0; }

    // Moves a root object (or the root of a child's tree) into the persistent scene.
    void DontDestroyOnLoad(SceneObject& object);

    // ---- objects
    // Marks the object (and its tree) or component for destruction at the end of this frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Deep copy of `original`'s tree with its components, placed under `parent` (null: a root of the
    // active scene). A described component gets its described fields (references into the tree point at
    // the copies; runtime state starts fresh), any other its copy constructor's; then OnCloned runs.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The same, with the copies injected through `resolver` instead of the manager's (null: none).
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, IResolver* resolver);

    // ---- frame (called by the FrameLoop phases; public for tests that drive phases by hand)
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();

    // Runs `fn` and logs an exception it throws against `where` (an object path); the frame goes on,
    // except after an engine::FatalError, which halts the loop (FrameLoop::Halt).
    void Guard(const std::string& where, const char* what, const std::function<void()>& fn);

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    enum List { UpdateList = 0, LateList = 1, FixedList = 2 };
    struct DispatchList {
        std::vector<Component*> items;
        int iterating = 0;
        bool hasHoles = false;
    };

    // lifecycle
    void OnComponentAttached(Component& c);
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeComponent(Component& c);
    void RunPendingStarts();
    void Register(Component& c);
    void Unregister(Component& c);
    void Dispatch(List list, void (Component::*hook)(), const char* name);
    void Compact(DispatchList& list, int which);
    void DestroyNow(SceneObject& object);
    void DestroyComponentsNow(SceneObject& object);
    void EndComponent(Component& c); // OnDisable (if running), OnDestroy (if awake), then dead
    void FinishLoad(SceneLoadOperation& op);
    void StepLoads();
    bool InHook(Component& c, void (Component::*hook)(), const char* name);
    void Fatal(const std::string& message);

    FrameLoop* _loop;
    IResolver* _resolver = nullptr;
    std::vector<int> _handlerIds;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _persistent = nullptr;
    Scene* _active = nullptr;
    DispatchList _lists[3];
    std::vector<Handle<Component>> _pendingStart;
    std::vector<Handle<SceneObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<std::unique_ptr<SceneLoadOperation>> _loads;
    int _stepsPerFrame = 4;
    float _loadBudget = 0;
};

} // namespace engine
