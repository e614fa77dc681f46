// engine/core/SceneObject: a named node of a scene with a transform, children and components.
// Owns its children and components. Activation cascades to children; destruction is deferred to the
// end of the frame. Holds no behaviour of its own: behaviour lives in components.
// Main thread only; any phase (changes made during a phase take effect as the lifecycle says).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // "/Root/Child/Leaf": the path logs and content errors use.
    std::string Path() const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    SceneManager& Scenes() const;

    // ---- activation
    bool ActiveSelf() const { return _activeSelf; }
    // Active itself, every ancestor active, and its scene loaded.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroying() const { return _destroying; }

    // ---- hierarchy
    SceneObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t index) const { return *_children.at(index); }
    // A direct child by name, or a descendant by a relative path "A/B/C"; null when absent.
    SceneObject* Find(std::string_view path) const;
    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (null: a root of its scene). With `worldPositionStays` the world
    // pose is kept, otherwise the local pose is.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const SceneObject& ancestor) const;

    // ---- components
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `found` (cleared first), for callers that keep a list to reuse.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components.at(index); }

    Handle<SceneObject> Weak() { return Handle<SceneObject>(this, _life); }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    SceneObject(std::string name, Scene& scene);

    void AttachComponent(std::unique_ptr<Component> component);
    template <class Fn>
    void ForEachInTree(bool includeInactive, Fn&& fn) const;

    std::string _name;
    Scene* _scene;
    SceneObject* _parent = nullptr;
    Transform _transform{*this};
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<detail::Life> _life = std::make_shared<detail::Life>();
    bool _activeSelf = true;
    bool _destroying = false;
};

// ---- templates

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    // Owned as a Component from the start: no unique_ptr is instantiated for each component class.
    T* component = new T(std::forward<Args>(args)...);
    std::unique_ptr<Component> owned(component);
    ComponentTypeOf<T>::Attach(*component);
    AttachComponent(std::move(owned));
    return *component;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
    return found;
}

template <class Fn>
void SceneObject::ForEachInTree(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !ActiveInHierarchy())
        return;
    fn(*this);
    for (const auto& child : _children)
        child->ForEachInTree(includeInactive, fn);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInTree(includeInactive, [&](const SceneObject& o) {
        if (!found)
            found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    GetComponentsInChildren(found, includeInactive);
    return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
    found.clear();
    ForEachInTree(includeInactive, [&](const SceneObject& o) {
        for (const auto& c : o._components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.push_back(t);
    });
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

} // namespace engine
