/*
 * Keeps the scene tree consistent while objects are created, moved, toggled and searched. An
 * object is owned by one list, its parent's children or its scene's roots, and its parent and
 * scene pointers are plain back references that must change along with that list. Whether it is
 * active is worked out by walking up the parents, so SetActive and SetParent compare the answer
 * before and after and tell the manager only of a real flip.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

SceneObject::~SceneObject() {
    // Cleared first, so destructors running below already see the Life shared with Weak() handles
    // as dead.
    _life->alive = false;
    // Children first, then components, so no component outlives the objects below it.
    _children.clear();
    _components.clear();
}

SceneManager& SceneObject::Scenes() const {
    return _scene->Manager();
}

std::string SceneObject::Path() const {
    std::string path = "/" + _name;
    for (const SceneObject* p = _parent; p; p = p->_parent)
        path = "/" + p->_name + path;
    return path;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf)
            return false;
    return _scene->_loaded;
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf)
        return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    bool now = ActiveInHierarchy();
    if (was == now)
        return;
    if (now)
        Scenes().ActivateTree(*this);
    else
        Scenes().DeactivateTree(*this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        // For "A/B" the part is "A" and the rest "B". The first match is final: a later sibling
        // also named "A" is not tried if the first has no "B".
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children)
            if (child->_name == part && !child->_destroying) {
                next = child.get();
                break;
            }
        current = next;
    }
    // An empty path never leaves this object and gives null, not the object itself.
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), *_scene));
    child->_parent = this;
    SceneObject& ref = *child;
    _children.push_back(std::move(child));
    return ref;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor)
            return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        return;               // a cycle would detach the tree from every scene
    _transform.TellWatcher(); // while the old chain is still there to be unwatched
    Vec3 position = _transform.Position();
    Quat rotation = _transform.Rotation();
    Vec3 scale = _transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> self;
    auto& from = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Moved out before the erase, which then drops an empty pointer; erasing the owning one would
    // delete this object mid-call.
    self = std::move(*it);
    from.erase(it);

    Scene* scene = parent ? parent->_scene : _scene;
    _parent = parent;
    (parent ? parent->_children : scene->_roots).push_back(std::move(self));
    // Inactive descendants are included, because each one reads its own scene pointer to reach its
    // manager and loaded state.
    if (scene != _scene)
        ForEachInTree(true, [scene](const SceneObject& o) { const_cast<SceneObject&>(o)._scene = scene; });

    // Must follow the change of parent, since the world setters convert through the new one.
    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        Vec3 parentScale = parent ? parent->_transform.LossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent axis is divided
        // by 1e-6 instead.
        _transform.SetLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
    }
    // With the local pose kept no setter has run, yet the world pose may differ, so the stamp is
    // renewed here.
    _transform.Touch();

    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive)
            Scenes().ActivateTree(*this);
        else
            Scenes().DeactivateTree(*this);
    }
}

int SceneObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts after removal: moving A to 2 in A, B, C leaves B, C, then inserts at the
    // end, giving B, C, A.
    list.insert(list.begin() + to, std::move(self));
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _components.push_back(std::move(component));
    Scenes().OnComponentAttached(c);
}

} // namespace engine
