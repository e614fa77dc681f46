// engine/core/Scene: one loaded (or loading) scene: a name and its root objects.
// Scenes are created and unloaded by the SceneManager; objects of a scene that is still loading are
// inactive in the hierarchy until the scene activates.
#pragma once

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    SceneManager& Manager() const { return *_manager; }

    // Creates a root object (active unless told otherwise).
    SceneObject& CreateObject(std::string name, bool active = true);
    size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(size_t index) const { return *_roots.at(index); }
    // A root by name or a path "Root/Child"; null when absent.
    SceneObject* Find(std::string_view path) const;

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> all;
        for (const auto& root : _roots)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                all.push_back(t);
        return all;
    }

private:
    friend class SceneManager;
    friend class SceneObject;
    Scene(std::string name, SceneManager& manager) : _name(std::move(name)), _manager(&manager) {}

    std::string _name;
    SceneManager* _manager;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _loaded = false;
};

} // namespace engine
