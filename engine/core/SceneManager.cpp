/*
 * Drives scenes and component lifecycles from the frame loop: handlers added by the constructor
 * step loads, run pending Starts, dispatch per-frame hooks and carry out queued destruction.
 * Enabling a component queues its Start and, once started, lists it under the per-frame hooks its
 * class overrides; disabling takes it out, leaving a null hole while a list is being walked.
 * Destroy only queues, and RunEndOfFrame ends the targets before freeing them. Exceptions from
 * hooks are caught and logged here, and a FatalError also halts the loop.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/FatalError.h"
#include "engine/base/Log.h"
#include "engine/core/Inject.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- set-up

SceneManager::SceneManager(FrameLoop& loop) : _loop(&loop) {
    auto& persistent = CreateScene("DontDestroyOnLoad");
    _persistent = &persistent;
    _active = nullptr;
    // The handlers capture this, so their ids are kept for the destructor to remove them.
    _handlerIds.push_back(loop.AddHandler(Phase::FixedStep, 0, [this] { RunFixedUpdate(); }));
    // Loads step before routines resume (-100): one waiting on a load goes on in the frame it ends.
    _handlerIds.push_back(loop.AddHandler(Phase::Update, -1000, [this] { StepLoads(); }));
    _handlerIds.push_back(loop.AddHandler(Phase::Update, 0, [this] { RunUpdate(); }));
    _handlerIds.push_back(loop.AddHandler(Phase::LateUpdate, 0, [this] { RunLateUpdate(); }));
    _handlerIds.push_back(loop.AddHandler(Phase::EndOfFrame, 1000, [this] { RunEndOfFrame(); }));
}

SceneManager::~SceneManager() {
    // Unload the newest scenes first; the persistent scene goes last.
    while (!_scenes.empty())
        UnloadScene(*_scenes.back());
    for (int id : _handlerIds)
        _loop->RemoveHandler(id);
}

// Runs fn and turns what it throws into a log line built from where and what. A cancellation is
// dropped silently, as a normal way for work to end. Keep the specific types ahead of
// std::exception, or one derived from it would only be logged.
void SceneManager::Guard(const std::string& where, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const OperationCanceledException&) {
    } catch (const FatalError& e) {
        Fatal(where + ": " + what + ": " + e.what());
    } catch (const std::exception& e) {
        LogError(where + ": " + what + ": " + e.what());
    } catch (...) {
        LogError(where + ": " + what + ": unknown exception");
    }
}

void SceneManager::Fatal(const std::string& message) {
    LogError(message);
    _loop->Halt(message);
}

// Calls one hook through a member pointer, which still reaches the override, and returns false if
// it threw or was refused. A throw does not undo the flags that callers such as AwakeComponent set
// beforehand.
bool SceneManager::InHook(Component& c, void (Component::*hook)(), const char* name) {
    // Once halted nothing plays on: a component left half-injected must not run. Endings still run.
    if (_loop->Halted() && hook != &Component::OnDisable && hook != &Component::OnDestroy)
        return false;
    try {
        (c.*hook)();
        return true;
    } catch (const FatalError& e) {
        Fatal(c.Object().Path() + ": " + c.Type().name + "." + name + ": " + e.what());
    } catch (const std::exception& e) {
        LogError(c.Object().Path() + ": " + c.Type().name + "." + name + ": " + e.what());
    } catch (...) {
        LogError(c.Object().Path() + ": " + c.Type().name + "." + name + ": unknown exception");
    }
    return false;
}

// ---------------------------------------------------------------- scenes

Scene& SceneManager::CreateScene(std::string name) {
    auto scene = std::unique_ptr<Scene>(new Scene(std::move(name), *this));
    // Loaded at once, so objects created in it can run straight away, unlike those of a scene from
    // LoadSceneAsync.
    scene->_loaded = true;
    Scene& ref = *scene;
    _scenes.push_back(std::move(scene));
    // The first ordinary scene becomes active. During the constructor's own call _persistent is
    // not set yet, so the persistent scene does not claim the place.
    if (!_active && _persistent && &ref != _persistent)
        _active = &ref;
    return ref;
}

Scene* SceneManager::FindScene(std::string_view name) const {
    for (const auto& s : _scenes)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

// Queues a load. The scene can be found by name at once but stays unloaded until StepLoads has run
// the recipe. Operations are held by pointer, so the returned reference survives growth of _loads.
SceneLoadOperation& SceneManager::LoadSceneAsync(std::string name, SceneRecipe recipe, LoadSceneMode mode) {
    auto op = std::make_unique<SceneLoadOperation>();
    op->_name = std::move(name);
    // Counted before the move below empties the recipe.
    op->_total = recipe.steps.size();
    op->_recipe = std::move(recipe);
    op->_mode = mode;
    auto scene = std::unique_ptr<Scene>(new Scene(op->_name, *this));
    op->_scene = scene.get();
    _scenes.push_back(std::move(scene));
    // Completed operations are kept until the next load so callers can read their result.
    std::erase_if(_loads, [](const auto& o) { return o->_isDone; });
    _loads.push_back(std::move(op));
    return *_loads.back();
}

// FinishLoad runs the stored callbacks once, so a late subscriber is called on the spot, outside
// Guard: its exceptions reach the caller.
void SceneLoadOperation::OnCompleted(std::function<void(SceneLoadOperation&)> callback) {
    if (_isDone)
        callback(*this);
    else
        _callbacks.push_back(std::move(callback));
}

// Runs _stepsPerFrame steps regardless of time, then more while the budget lasts. With
// _stepsPerFrame 2 and five steps left, two run whatever the clock says, and the third only if
// less than _loadBudget seconds have passed. A recipe without steps finishes on its first turn.
void SceneManager::StepLoads() {
    for (auto& holder : _loads) {
        SceneLoadOperation& op = *holder;
        if (op._isDone)
            continue;
        const auto began = std::chrono::steady_clock::now();
        const auto withinBudget = [&] {
            return std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count() <
                   _loadBudget;
        };
        for (int i = 0; (i < _stepsPerFrame || withinBudget()) && op._done < op._total; ++i) {
            try {
                op._recipe.steps[op._done](*op._scene);
            } catch (const std::exception& e) {
                op._error = e.what();
            }
            if (!op._error.empty())
                break;
            ++op._done;
        }
        if (!op._error.empty() || op._done == op._total)
            FinishLoad(op);
        return; // one load at a time, in order
    }
}

// Ends a load either way. After a failure the half-built scene is gone and the operation's scene
// is null, which callbacks must expect. After a success, Single mode clears the other loaded
// scenes before the new one wakes.
void SceneManager::FinishLoad(SceneLoadOperation& op) {
    Scene& scene = *op._scene;
    if (!op._error.empty()) {
        LogError("scene " + op._name + " failed to load: " + op._error);
        UnloadScene(scene);
        op._scene = nullptr;
    } else {
        if (op._mode == LoadSceneMode::Single) {
            // Collected first because UnloadScene erases from _scenes, which would upset a loop
            // over it. Scenes still loading are kept, as their operations point at them.
            std::vector<Scene*> others;
            for (const auto& s : _scenes)
                if (s.get() != &scene && s.get() != _persistent && s->_loaded)
                    others.push_back(s.get());
            for (Scene* s : others)
                UnloadScene(*s);
        }
        // Objects count as inactive until this is set, so it must precede the ActiveInHierarchy
        // checks below.
        scene._loaded = true;
        if (op._mode == LoadSceneMode::Single || !_active)
            _active = &scene;
        // By index with the size read anew, because a hook may add roots and reallocate the
        // vector.
        for (size_t i = 0; i < scene._roots.size(); ++i) {
            SceneObject& root = *scene._roots[i];
            if (root.ActiveInHierarchy())
                ActivateTree(root);
        }
    }
    // Set before the callbacks, so an OnCompleted made inside one is called directly and not left
    // in a list nobody runs again.
    op._isDone = true;
    op._recipe.steps.clear();
    auto callbacks = std::move(op._callbacks);
    for (auto& callback : callbacks)
        Guard("scene " + op._name, "load completed", [&] { callback(op); });
}

void SceneManager::UnloadScene(Scene& scene) {
    // DestroyNow takes the root out of _roots, which is what ends this loop. Roots added by an
    // OnDestroy are destroyed too.
    while (!scene._roots.empty()) {
        SceneObject& root = *scene._roots.back();
        DestroyNow(root);
    }
    if (_active == &scene)
        _active = nullptr;
    // This frees the scene; from here on only its address may be compared.
    std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
    // There is no break, so the last loaded scene in the list wins: with A, B and C loaded and the
    // active C unloaded, B takes over.
    if (!_active)
        for (const auto& s : _scenes)
            if (s.get() != _persistent && s->_loaded)
                _active = s.get();
    if (&scene == _persistent)
        _persistent = nullptr;
}

// A scene owns roots only, so passing a child moves its whole tree, siblings included.
void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->_parent)
        root = root->_parent;
    Scene* from = root->_scene;
    if (from == _persistent)
        return;
    // Read before the move. A tree from a scene still loading was asleep and may become active by
    // changing scene, so its hooks must run then; a tree already active moves without any hook
    // calls.
    bool wasActive = root->ActiveInHierarchy();
    auto it = std::find_if(from->_roots.begin(), from->_roots.end(),
                           [&](const auto& p) { return p.get() == root; });
    auto owned = std::move(*it);
    from->_roots.erase(it);
    _persistent->_roots.push_back(std::move(owned));
    root->ForEachInTree(true,
                        [this](const SceneObject& o) { const_cast<SceneObject&>(o)._scene = _persistent; });
    if (!wasActive && root->ActiveInHierarchy())
        ActivateTree(*root);
}

// ---------------------------------------------------------------- lifecycle

void SceneManager::OnComponentAttached(Component& c) {
    // Construct precedes Awake so that hooks can use injected collaborators. A missing binding
    // throws InjectionError, a FatalError: Guard halts the loop and InHook then refuses Awake.
    if (_resolver && c._type->inject)
        Guard(c.Object().Path(), (c.Type().name + ".Construct").c_str(),
              [&] { c._type->inject(c, *_resolver); });
    SceneObject& object = c.Object();
    if (!object.ActiveInHierarchy())
        return; // Awake waits for the object's first activation
    AwakeComponent(c);
    // Tested afresh because Awake may have changed all of this. An Awake that calls
    // SetEnabled(false) and then SetEnabled(true) has already had its OnEnable, and _enabledCalled
    // prevents a second.
    if (c._enabled && !c._destroyed && object.ActiveInHierarchy() && !c._enabledCalled)
        EnableComponent(c);
}

void SceneManager::AwakeComponent(Component& c) {
    // Set before the hook, so Awake is not repeated even if it throws or causes its tree to be
    // activated again.
    c._awake = true;
    InHook(c, &Component::Awake, "Awake");
}

// Wakes a tree from the top down: an object finishes its own Awake and OnEnable calls before its
// children begin. The loops recheck size and activity on each step, since a hook may add
// components or children, or deactivate the object, which ends the walk. The flags make components
// that already ran pass through untouched.
void SceneManager::ActivateTree(SceneObject& object) {
    // Awake every component first, so OnEnable may rely on its siblings being set up.
    for (size_t i = 0; i < object._components.size() && object.ActiveInHierarchy(); ++i) {
        Component& c = *object._components[i];
        if (!c._awake && !c._destroyed)
            AwakeComponent(c);
    }
    for (size_t i = 0; i < object._components.size() && object.ActiveInHierarchy(); ++i) {
        Component& c = *object._components[i];
        if (c._awake && c._enabled && !c._enabledCalled && !c._destroyed)
            EnableComponent(c);
    }
    for (size_t i = 0; i < object._children.size() && object.ActiveInHierarchy(); ++i) {
        SceneObject& child = *object._children[i];
        if (child._activeSelf)
            ActivateTree(child);
    }
}

// Tests _enabledCalled and not _enabled, so OnDisable pairs with an OnEnable that ran, while
// _enabled keeps its value for the next activation. Children switched off themselves are skipped
// with their subtrees.
void SceneManager::DeactivateTree(SceneObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._enabledCalled)
            DisableComponent(c);
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        SceneObject& child = *object._children[i];
        if (child._activeSelf)
            DeactivateTree(child);
    }
}

// A component that has started goes straight back into the dispatch lists; a new one waits in the
// Start queue and is listed after Start, so no per-frame hook comes before it.
void SceneManager::EnableComponent(Component& c) {
    // Set before the hook so that, inside OnEnable, LifetimeToken gives a live token and
    // SetEnabled(false) reaches DisableComponent.
    c._enabledCalled = true;
    InHook(c, &Component::OnEnable, "OnEnable");
    if (!c._enabledCalled)
        return; // OnEnable turned it off again
    if (c._started)
        Register(c);
    else if (!c._startQueued) {
        // Disabled and enabled again before its Start, a component reuses the entry already
        // queued.
        c._startQueued = true;
        _pendingStart.push_back(WeakRef(&c));
    }
}

void SceneManager::DisableComponent(Component& c) {
    c._enabledCalled = false;
    Unregister(c);
    if (c._lifetime) {
        // Moved out before cancelling, so a callback that enables the component again gets a new
        // source and not the cancelled one.
        auto source = std::move(c._lifetime);
        source->Cancel();
    }
    InHook(c, &Component::OnDisable, "OnDisable");
}

// Runs ahead of both the fixed and the Update dispatch. A component disabled while waiting is
// passed over but not lost: its _startQueued is cleared, so the next enable queues it again.
void SceneManager::RunPendingStarts() {
    // Components enabled by a Start run in this same pass (the list grows while we walk it).
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        // A plain pointer, as a Start that enables others may reallocate the queue.
        Component* c = _pendingStart[i].Get();
        if (!c)
            continue;
        c->_startQueued = false;
        if (!c->_enabledCalled || c->_started || c->_destroyed)
            continue;
        // Set before the call, so Start runs once even if it throws, and switching off and on
        // inside it leads to Register, not to the queue.
        c->_started = true;
        InHook(*c, &Component::Start, "Start");
        if (c->_enabledCalled && !c->_destroyed)
            Register(*c);
    }
    _pendingStart.clear();
}

// Adds the component to the list of each hook its class overrides; a slot of -1 means not listed,
// so repeated calls add nothing. With hooks 5, the masks 1, 2 and 4 give entries in lists 0 and 2
// but not in 1. kHooks must keep the order of _lists and _slots.
void SceneManager::Register(Component& c) {
    static constexpr Hook kHooks[3] = {Hook::Update, Hook::LateUpdate, Hook::FixedUpdate};
    for (int which = 0; which < 3; ++which) {
        if (!(c._type->hooks & uint8_t(kHooks[which])) || c._slots[which] >= 0)
            continue;
        c._slots[which] = static_cast<int>(_lists[which].items.size());
        _lists[which].items.push_back(&c);
    }
}

// Erasing would shift entries under a running Dispatch, so the entry is nulled and the hole closed
// when the walk ends, or at once if the list is idle.
void SceneManager::Unregister(Component& c) {
    for (int which = 0; which < 3; ++which) {
        int slot = c._slots[which];
        if (slot < 0)
            continue;
        _lists[which].items[slot] = nullptr;
        _lists[which].hasHoles = true;
        c._slots[which] = -1;
        if (!_lists[which].iterating)
            Compact(_lists[which], which);
    }
}

// Slides live entries down in order and rewrites their slots: [A, null, C] becomes [A, C], and C's
// slot goes from 2 to 1. The write position never passes the read position, so no unread entry is
// lost.
void SceneManager::Compact(DispatchList& list, int which) {
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c)
            continue;
        c->_slots[which] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.hasHoles = false;
}

void SceneManager::Dispatch(List which, void (Component::*hook)(), const char* name) {
    if (_loop->Halted())
        return;
    DispatchList& list = _lists[which];
    // A counter and not a flag: a nested dispatch of the same list must leave compaction to the
    // outer walk, whose indices would shift.
    ++list.iterating;
    // Components registered during the walk get their first call next frame.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c)
            continue;
        try {
            (c->*hook)();
        } catch (const FatalError& e) {
            Fatal(c->Object().Path() + ": " + c->Type().name + "." + name + ": " + e.what());
        } catch (const std::exception& e) {
            LogError(c->Object().Path() + ": " + c->Type().name + "." + name + ": " + e.what());
        } catch (...) {
            LogError(c->Object().Path() + ": " + c->Type().name + "." + name + ": unknown exception");
        }
    }
    --list.iterating;
    if (list.hasHoles && !list.iterating)
        Compact(list, which);
}

void SceneManager::RunFixedUpdate() {
    RunPendingStarts();
    Dispatch(FixedList, &Component::FixedUpdate, "FixedUpdate");
}

void SceneManager::RunUpdate() {
    RunPendingStarts();
    Dispatch(UpdateList, &Component::Update, "Update");
}

void SceneManager::RunLateUpdate() {
    // Pending Starts are not run here: a component first enabled during Update gets its Start at
    // the next fixed step or Update, and LateUpdate only after that.
    Dispatch(LateList, &Component::LateUpdate, "LateUpdate");
}

// ---------------------------------------------------------------- destruction

void SceneManager::Destroy(SceneObject& object) {
    // A repeated Destroy queues nothing. Until the end of the frame the object goes on running,
    // though Scene::Find already passes over a root so marked.
    if (object._destroying)
        return;
    object._destroying = true;
    // Queued as a weak handle, since the target may be freed sooner, with its parent or its scene.
    _destroyObjects.push_back(object.Weak());
}

void SceneManager::Destroy(Component& component) {
    if (component._destroying)
        return;
    component._destroying = true;
    _destroyComponents.push_back(WeakRef(&component));
}

void SceneManager::RunEndOfFrame() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The batch is moved out because an OnDestroy may append to the member vector during the
        // walk; those entries wait for the next round.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& handle : components) {
            Component* c = handle.Get();
            if (!c)
                continue;
            EndComponent(*c);
            auto& list = c->_object->_components;
            // Looked up by address after the hooks, which may have changed the list. The erase
            // frees the component.
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& handle : objects)
            if (SceneObject* o = handle.Get())
                DestroyNow(*o);
    }
}

// Pairs the endings with what ran: OnDisable after an OnEnable, OnDestroy after an Awake, and
// neither for a component that never woke. Memory stays with the caller.
void SceneManager::EndComponent(Component& c) {
    if (c._enabledCalled)
        DisableComponent(c);
    if (c._awake)
        InHook(c, &Component::OnDestroy, "OnDestroy");
    // Marked after the hooks, so handles to the component still resolve inside its own OnDestroy.
    c._destroyed = true;
    c._life->alive = false;
}

// Ends components from the top down but frees no object, so an OnDestroy can still reach the rest
// of the tree.
void SceneManager::DestroyComponentsNow(SceneObject& object) {
    // By index: an OnDestroy may add a component to its object.
    for (size_t i = 0; i < object._components.size(); ++i)
        if (!object._components[i]->_destroyed)
            EndComponent(*object._components[i]);
    for (size_t i = 0; i < object._children.size(); ++i)
        DestroyComponentsNow(*object._children[i]);
    object._life->alive = false;
}

void SceneManager::DestroyNow(SceneObject& object) {
    // UnloadScene comes here without Destroy, so the mark is set again; it keeps a hook's Destroy
    // from queueing this object.
    object._destroying = true;
    // The whole tree gets its OnDisable calls before the first OnDestroy.
    if (object.ActiveInHierarchy())
        DeactivateTree(object);
    DestroyComponentsNow(object);
    auto& owner = object._parent ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != owner.end()) {
        // Held in a local so that the destructors run after the owner's vector has closed the gap.
        auto doomed = std::move(*it);
        owner.erase(it);
    }
}

// ---------------------------------------------------------------- templates

SceneObject& SceneManager::Instantiate(const SceneObject& original, SceneObject* parent,
                                       IResolver* resolver) {
    // Components the copies add while they wake are injected the same way.
    IResolver* saved = std::exchange(_resolver, resolver);
    // The previous resolver must return on both paths, or components attached later would be
    // injected from this call's resolver. Nested calls unwind the same way.
    try {
        SceneObject& copy = Instantiate(original, parent);
        _resolver = saved;
        return copy;
    } catch (...) {
        _resolver = saved;
        throw;
    }
}

// Copies a tree in fixed stages: build all copies, attach them to the target scene, fill described
// fields, call OnCloned, inject, and only then activate. Each stage covers the whole tree before
// the next, so a hook meets no half-made sibling.
SceneObject& SceneManager::Instantiate(const SceneObject& original, SceneObject* parent) {
    Scene* scene = parent ? parent->_scene : (_active ? _active : _persistent);
    if (!scene)
        throw std::logic_error("Instantiate: no scene to place " + original.Path() + " in");

    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> cloned; // original, copy
    // Build the copy detached (in a scene that is not loaded) so no lifecycle runs half-way.
    Scene staging("(instantiating)", *this);
    // A std::function because the lambda calls itself for the children.
    std::function<std::unique_ptr<SceneObject>(const SceneObject&)> copyTree = [&](const SceneObject& src) {
        auto copy = std::unique_ptr<SceneObject>(new SceneObject(src.Name(), staging));
        map.Add(&src, copy.get());
        map.Add(&src._transform, &copy->_transform);
        copy->_activeSelf = src._activeSelf;
        Transform& t = copy->GetTransform();
        t.SetLocalPosition(src.GetTransform().LocalPosition());
        t.SetLocalRotation(src.GetTransform().LocalRotation());
        t.SetLocalScale(src.GetTransform().LocalScale());
        for (const auto& c : src._components) {
            if (c->_destroyed)
                continue;
            const ComponentType& type = *c->_type;
            if (!type.clone)
                throw std::logic_error("Instantiate: " + type.name + " on " + src.Path() +
                                       " cannot be copied");
            auto clone = type.clone(*c);
            // A clone starts detached; its type and object must be set before the later stages ask
            // for its path and name.
            clone->_type = c->_type;
            clone->_object = copy.get();
            clone->_enabled = c->_enabled;
            map.Add(c.get(), clone.get());
            cloned.emplace_back(c.get(), clone.get());
            copy->_components.push_back(std::move(clone));
        }
        for (const auto& child : src._children) {
            // A child already marked for destruction is left out of the copy.
            if (child->_destroying)
                continue;
            auto childCopy = copyTree(*child);
            childCopy->_parent = copy.get();
            copy->_children.push_back(std::move(childCopy));
        }
        return copy;
    };
    std::unique_ptr<SceneObject> root = copyTree(original);

    // The copies still point at staging, a local that dies with this call, so they must be given
    // the real scene before anything asks whether they are active.
    root->ForEachInTree(true, [scene](const SceneObject& o) { const_cast<SceneObject&>(o)._scene = scene; });
    root->_parent = parent;
    SceneObject& ref = *root;
    (parent ? parent->_children : scene->_roots).push_back(std::move(root));

    // Fields once every copy exists, so a reference to any part of the tree finds its copy.
    // Plain pairs, not structured bindings: the browser's compiler cannot capture those in a lambda.
    for (const auto& pair : cloned) {
        auto* from = pair.first;
        auto* to = pair.second;
        if (to->_type->copyFields)
            Guard(to->Object().Path(), (to->Type().name + ".copy").c_str(),
                  [&] { to->_type->copyFields(*from, *to, map); });
    }
    // A pass of its own, so OnCloned can read the copied fields of any other copy.
    for (const auto& pair : cloned) {
        auto* to = pair.second;
        Guard(to->Object().Path(), (to->Type().name + ".OnCloned").c_str(), [&] { to->OnCloned(map); });
    }
    if (_resolver)
        for (const auto& pair : cloned) {
            auto* to = pair.second;
            Guard(to->Object().Path(), (to->Type().name + ".Construct").c_str(),
                  [&] { to->_type->inject(*to, *_resolver); });
        }
    // Under an inactive parent the copy stays asleep until that parent is activated.
    if (ref.ActiveInHierarchy())
        ActivateTree(ref);
    return ref;
}

} // namespace engine
