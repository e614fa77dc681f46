// engine/core/Component: behaviour attached to a scene object, with the engine's lifecycle:
// Construct (injection) → Awake → OnEnable → Start → Update / LateUpdate / FixedUpdate → OnDisable →
// OnDestroy. Only components that override a per-frame hook are visited each frame (found at compile time
// when the component is added). Exceptions thrown from a hook are caught and logged with the object's path.
// Main thread only. A component lives as long as its object, or until destroyed at the end of a frame.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace engine {

class SceneObject;
class SceneManager;
class Transform;
class Component;
struct Time;

// Maps objects, their transforms and components of a template to their copies while instantiating it.
class CloneMap {
public:
    void Add(const void* original, void* copy) { _map[original] = copy; }
    // The copy of `original` if it was part of the copied tree, else `original` itself.
    template <class T>
    T* Remap(T* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? original : static_cast<T*>(it->second);
    }
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const;

private:
    std::unordered_map<const void*, void*> _map;
};

// How a class with a static Describe is copied from its field list. The field list is engine/content's
// (ContentFields.h fills this in); core only knows that a described class must have one.
template <class T>
struct DescribedFieldCopy {
    static constexpr bool available = false;
};

enum class Hook : uint8_t { Update = 1, LateUpdate = 2, FixedUpdate = 4 };

// Per-type facts about a component class, made once per class by AddComponent<T>.
struct ComponentType {
    std::string name;
    uint8_t hooks = 0; // Hook bits the class overrides
    // The first step of a copy. A class with a static Describe gets a blank T() here and its authored
    // fields from `copyFields` once the whole tree is copied; any other class is copied whole by its
    // copy constructor, or made blank when it has none. Null: not copyable.
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    // Copies the described fields of `from` into its blank copy, pointing references into the copied
    // tree at the copies (DescribedFieldCopy). Null for classes without a Describe.
    void (*copyFields)(const Component& from, Component& to, const CloneMap& map) = nullptr;
    void (*inject)(Component&, class IResolver&) = nullptr;
};

class Component {
public:
    virtual ~Component();

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    const std::string& Name() const; // the object's name
    const ComponentType& Type() const { return *_type; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy of a loaded scene.
    bool IsActiveAndEnabled() const;
    // Destroy was called on it or its object; it goes away at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    SceneManager& Scenes() const;
    const Time& GetTime() const;

    template <class T>
    T* GetComponent() const;

    // Cancelled when this component is disabled or destroyed: routines it owns wait with it.
    CancellationToken LifetimeToken();

    template <class T>
    friend Handle<T> WeakRef(T* component) requires std::is_base_of_v<Component, T> {
        return component ? Handle<T>(component, component->_life) : Handle<T>();
    }

protected:
    Component() = default;
    // For classes without a Describe (code-only components): copies authored state only; a copy starts
    // detached, not awake, enabled as the original. Described classes are copied from their fields.
    Component(const Component& other) : _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After a template was instantiated and every copy has its described fields (references already
    // point at the copies): for what a field list cannot say. Most classes need nothing here.
    virtual void OnCloned(const CloneMap&) {}

private:
    friend class SceneObject;
    friend class SceneManager;
    template <class T>
    friend struct ComponentTypeOf;

    SceneObject* _object = nullptr;
    const ComponentType* _type = nullptr;
    std::shared_ptr<detail::Life> _life = std::make_shared<detail::Life>();
    std::unique_ptr<CancellationSource> _lifetime;
    bool _enabled = true;
    bool _awake = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _destroyed = false;
    int _slots[3] = {-1, -1, -1}; // index in the manager's Update/LateUpdate/FixedUpdate lists
};

template <class T>
Handle<T> CloneMap::Remap(const Handle<T>& original) const {
    T* raw = original.Get();
    if (!raw)
        return original;
    T* copy = Remap(raw);
    if (copy == raw)
        return original;
    if constexpr (std::is_base_of_v<Component, T>)
        return WeakRef(copy);
    else
        return copy->Weak();
}

} // namespace engine
