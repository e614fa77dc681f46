// The base of everything on the farm that reacts to something coming into its reach: it looks for a
// component of kind T on the object that touched it (that object only, not its parents or children)
// and hands it to the subclass. T is a component class or an interface a component implements.
// Contact handlers run right after the physics step; the rest of the time it costs nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsListener.h"

namespace furrow {

template <class T>
class InteractableItem : public engine::Component, public engine::IPhysicsListener {
protected:
    InteractableItem() = default;

    // Creation and first-frame hooks; nothing in the base. Overrides call the base.
    void Awake() override {}
    void Start() override {}

    virtual void OnInteracted(T& component) = 0;
    virtual void OnInteractionExit(T& component) = 0;

    // OnInteracted / OnInteractionExit with what TryDetect finds on `obj`; nothing when it finds nothing.
    bool TryInteract(engine::SceneObject& obj) {
        T* component = nullptr;
        if (!TryDetect(obj, component))
            return false;
        OnInteracted(*component);
        return true;
    }
    bool TryInteractionExit(engine::SceneObject& obj) {
        T* component = nullptr;
        if (!TryDetect(obj, component))
            return false;
        OnInteractionExit(*component);
        return true;
    }

    static bool TryDetect(engine::SceneObject& obj, T*& component) {
        component = nullptr;
        return DetectHolder(obj, component) != nullptr;
    }

    // The component of `obj` that is a T (found as `component`), or null. A holder kept past this call is
    // kept through Weak(), since the object that touched us may be destroyed first.
    static engine::Component* DetectHolder(engine::SceneObject& obj, T*& component) {
        for (size_t i = 0; i < obj.ComponentCount(); ++i) {
            engine::Component& candidate = obj.ComponentAt(i);
            if (candidate.IsDestroying())
                continue;
            if (T* found = dynamic_cast<T*>(&candidate)) {
                component = found;
                return &candidate;
            }
        }
        return nullptr;
    }
    static engine::Handle<T> Weak(T& component, engine::Component& holder) {
        return engine::Handle<T>(&component, WeakRef(&holder).LifeToken());
    }
};

} // namespace furrow
