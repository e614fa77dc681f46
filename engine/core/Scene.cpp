/*
 * Creates root objects, which the scene owns, and finds objects by a path resolved one segment at
 * a time.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, bool active) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), *this));
    object->_activeSelf = active;
    SceneObject& ref = *object;
    _roots.push_back(std::move(object));
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != head || root->IsDestroying())
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // For "A/B/C" the root "A" searches "B/C"; if that fails, the next root named "A" is
        // tried.
        if (SceneObject* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

} // namespace engine
