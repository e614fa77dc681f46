/*
 * Turns compiled object descriptions into live scene objects, in phases. Build creates the
 * objects, adds their components and reads the fields; ResolveReferences then binds the paths
 * those fields named, and Inject runs the construct hooks. A path met during a read is queued by
 * Defer with its holder and scope, because the object it names may not be built yet. With deferred
 * grids, Build only queues the grids, and BuildGridInstances makes their instances in portions
 * that add to the same lists of references and components. Both lists are emptied when processed,
 * so each later portion needs its own ResolveReferences and then Inject.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/content/detail/ContentNodes.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine::detail {

// ---------------------------------------------------------------- nodes

void ComponentNode::Set(const FieldSetting& setting) {
    for (FieldSetting& existing : fields)
        if (existing.field == setting.field) {
            // Value and origin change together, so a path in an overriding value is later resolved
            // from the file that wrote it, not from the template's.
            existing = setting;
            return;
        }
    fields.push_back(setting);
}

std::string GridNode::NameAt(int index) const {
    // Indices run along a row first: with 3 columns, index 5 is column 2, row 1, and the default
    // pattern on a prototype named Tile gives "Tile_2_1".
    const int column = index % columns, row = index / columns;
    std::string out;
    for (std::size_t i = 0; i < namePattern.size(); ++i) {
        if (namePattern[i] == '{') {
            std::size_t close = namePattern.find('}', i);
            // Without a closing brace `close` is npos and the count is huge, but substr clamps it
            // to the end of the pattern; the token then goes unused.
            std::string_view token = std::string_view(namePattern).substr(i + 1, close - i - 1);
            if (close != std::string::npos) {
                if (token == "column")
                    out += std::to_string(column);
                else if (token == "row")
                    out += std::to_string(row);
                else if (token == "index")
                    out += std::to_string(index);
                else if (token == "name")
                    out += prototype.name;
                else
                    out += namePattern.substr(i, close - i + 1);
                // The loop's own increment steps past the brace. An unknown token has been copied
                // with its braces.
                i = close;
                continue;
            }
        }
        out += namePattern[i];
    }
    return out;
}

Vec3 GridNode::PositionAt(int index) const {
    const int column = index % columns, row = index / columns;
    float x = static_cast<float>(column), z = static_cast<float>(row);
    // Shifts by half the distance between the first and last cell, before spacing is applied: 3
    // columns spaced 2 apart land at x = -2, 0 and 2, and 4 columns at -3, -1, 1 and 3.
    if (centered) {
        x -= 0.5f * static_cast<float>(columns - 1);
        z -= 0.5f * static_cast<float>(rows - 1);
    }
    return Vec3(x * spacing.x, 0.0f, z * spacing.y);
}

// ---------------------------------------------------------------- paths

SceneObject* ResolvePath(std::string_view path, SceneObject& from, const ContentScope& scope) {
    // The top of a scene is no object: its roots are found by name, and nothing is above it. A check
    // builds a scene below a holder object, which must read exactly like that top.
    auto findTop = [&](std::string_view rest) -> SceneObject* {
        if (scope.scene)
            return scope.scene->Find(rest);
        return scope.root ? scope.root->Find(rest) : nullptr;
    };
    if (path.empty())
        return nullptr;
    // An absolute path ignores `from`. In a template scope the root's own name is not part of it:
    // "/Door" is a child of the root, while in a scene "/Door" is a root object.
    if (path.front() == '/') {
        std::string_view rest = path.substr(1);
        if (rest.empty())
            return scope.rootIsTop ? scope.root : nullptr;
        return scope.rootIsTop ? scope.root->Find(rest) : findTop(rest);
    }
    SceneObject* current = &from;
    // True after ".." leaves a root object. `current` is then out of date until the next name is
    // looked up among the roots, as in "../Other" written on a root.
    bool atTop = false;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // A trailing slash leaves an empty rest and ends the loop, so "A/" names the same object
        // as "A".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part == ".")
            continue;
        if (atTop) {
            if (part == "..")
                return nullptr;
            current = findTop(part);
            atTop = false;
        } else if (part == "..") {
            // A template's paths stay inside it: its root has nothing above it.
            if (scope.rootIsTop && current == scope.root)
                return nullptr;
            SceneObject* parent = current->Parent();
            // Two ways to reach the top: the parent is the holder object, or a scene's object has
            // no parent. In other scopes a null parent becomes `current` and fails the check
            // below.
            if ((!scope.rootIsTop && scope.root && parent == scope.root) || (scope.scene && !parent))
                atTop = true;
            else
                current = parent;
        } else {
            current = current->Find(part);
        }
        if (!current)
            return nullptr;
    }
    // A path that ends at the top, such as ".." from a root, names no object.
    return atTop ? nullptr : current;
}

// ---------------------------------------------------------------- building

ContentBuilder::ContentBuilder(ContentLibrary& library, const ContentOrigin* sceneOrigin,
                               ContentScope sceneScope, bool deferGrids)
    : _library(&library), _sceneOrigin(sceneOrigin), _sceneScope(sceneScope), _deferGrids(deferGrids) {}

SceneObject& ContentBuilder::Build(const ObjectNode& node, Scene* scene, SceneObject* parent,
                                   const std::string& parentPath, bool holdInactive) {
    // Makes BuildObject record only the first object it creates, not the children it recurses
    // into.
    _rootPending = true;
    return BuildObject(node, scene, parent, parentPath + "/" + node.name, node.name, holdInactive);
}

// With a scene the object becomes one of its roots; otherwise `parent` must not be null. The name
// is passed apart from the node because grid instances share one prototype but have names of their
// own.
SceneObject& ContentBuilder::BuildObject(const ObjectNode& node, Scene* scene, SceneObject* parent,
                                         const std::string& path, const std::string& name,
                                         bool holdInactive) {
    SceneObject& object =
        scene ? scene->CreateObject(name, node.active && !holdInactive) : parent->CreateChild(name);
    if (_rootPending) {
        // Recorded before any field is read, so the caller can still find and remove a half-built
        // tree after an error.
        _lastRoot = object.Weak();
        _rootPending = false;
    }
    // Inactive before the first component arrives, so nothing wakes with half its fields.
    if (!scene)
        object.SetActive(node.active && !holdInactive);
    Transform& transform = object.GetTransform();
    if (node.position)
        transform.SetLocalPosition(*node.position);
    if (node.rotation)
        transform.SetLocalEulerAngles(*node.rotation);
    if (node.scale)
        transform.SetLocalScale(*node.scale);

    // Absolute paths written in these files start at this object. The entries stay on the stack
    // while its components, children and grid are built, and are taken off at the end so that
    // siblings don't see them.
    const std::size_t scopeDepth = _scopes.size();
    for (const ContentOrigin* origin : node.instanceOf)
        _scopes.push_back({origin, object.Weak()});

    for (const ComponentNode& componentNode : node.components) {
        const ComponentInfo& info = *componentNode.type;
        Component& component = info.add(object);
        _built.push_back(WeakRef(&component));
        void* self = info.self(component);
        // Gathered only for classes with rules across fields: pools build objects while the game plays.
        const bool checksAcross = info.fields->HasObjectChecks() && !componentNode.fields.empty();
        Json authored = Json::object();
        for (const FieldSetting& setting : componentNode.fields) {
            if (checksAcross)
                authored[setting.field->Name()] = *setting.value;
            // Defer receives only a field path and a reference, so the rest reaches it through
            // these members. The origin is set for each field because one component can mix
            // template values with overrides.
            _currentOrigin = setting.origin;
            _currentObject = &object;
            _currentPath = &path;
            ContentReadContext context(info.name + "." + setting.field->Name(), &object, this, _library);
            try {
                setting.field->Read(self, *setting.value, context);
                setting.field->RunChecks(*setting.value, context);
            } catch (const ContentValueError& error) {
                // Blames the file that wrote the value: the template for its own, the overriding
                // file for an override.
                throw ContentError(setting.origin->file, path, error.what());
            }
        }
        // A required field may come from the template or from the instance's overrides: judged merged,
        // in scenes only (a template alone, or one a pool copies, gets such fields from its user).
        for (const auto& field : info.fields->Fields())
            if (_sceneOrigin && field->IsRequired() &&
                std::none_of(componentNode.fields.begin(), componentNode.fields.end(),
                             [&](const FieldSetting& setting) { return setting.field == field.get(); }))
                throw ContentError(_sceneOrigin->file, path,
                                   info.name + "." + field->Name() + ": is required");
        if (checksAcross) {
            try {
                info.fields->RunObjectChecks(authored,
                                             ContentReadContext(info.name, &object, this, _library));
            } catch (const ContentValueError& error) {
                // A rule across fields has no single source, so the file of the last setting is
                // named. The list can't be empty here, as checksAcross requires a field.
                throw ContentError(componentNode.fields.back().origin->file, path, error.what());
            }
        }
    }
    // From here a Defer outside a component's reads throws instead of attaching its reference to
    // this object.
    _currentObject = nullptr;

    for (const ObjectNode& child : node.children)
        BuildObject(child, nullptr, &object, path + "/" + child.name, child.name, false);
    if (node.grid)
        BuildGrid(*node.grid, object, path);

    _scopes.resize(scopeDepth);
    return object;
}

void ContentBuilder::BuildGrid(const GridNode& grid, SceneObject& parent, const std::string& parentPath) {
    if (_deferGrids) {
        // The scope stack is copied because it will have been unwound by the time the instances
        // are built. The grid is kept by pointer, so the description must outlive the job.
        _gridJobs.push_back(GridJob{&grid, parent.Weak(), parentPath, _scopes, 0});
        return;
    }
    for (int i = 0; i < grid.Count(); ++i)
        BuildGridInstance(grid, i, parent, parentPath);
}

void ContentBuilder::BuildGridInstance(const GridNode& grid, int index, SceneObject& parent,
                                       const std::string& parentPath) {
    const std::string name = grid.NameAt(index);
    ObjectNode const& prototype = grid.prototype;
    SceneObject& instance = BuildObject(prototype, nullptr, &parent, parentPath + "/" + name, name, false);
    // Replaces a position set on the prototype; its rotation and scale stay.
    instance.GetTransform().SetLocalPosition(grid.PositionAt(index));
}

std::size_t ContentBuilder::PendingGridInstances() const {
    std::size_t count = 0;
    // Counts what is left of each job: a 10 by 10 grid with 30 built adds 70. Jobs whose parent
    // has been destroyed still count until BuildGridInstances drops them.
    for (std::size_t i = _gridJobIndex; i < _gridJobs.size(); ++i)
        count += static_cast<std::size_t>(_gridJobs[i].grid->Count() - _gridJobs[i].next);
    return count;
}

void ContentBuilder::BuildGridInstances(std::size_t count) {
    // Grids met while building these instances are built at once, not queued behind them.
    const bool defer = _deferGrids;
    _deferGrids = false;
    while (count > 0 && _gridJobIndex < _gridJobs.size()) {
        // The reference stays valid during the build because nested grids, with _deferGrids off,
        // add nothing to _gridJobs.
        GridJob& job = _gridJobs[_gridJobIndex];
        SceneObject* parent = job.parent.Get();
        // A finished job, or one whose parent is gone, is passed over without using up `count`.
        if (!parent || job.next >= job.grid->Count()) {
            ++_gridJobIndex;
            continue;
        }
        _scopes = job.scopes;
        BuildGridInstance(*job.grid, job.next++, *parent, job.parentPath);
        --count;
    }
    _scopes.clear();
    _deferGrids = defer;
}

// ---------------------------------------------------------------- references

ContentScope ContentBuilder::ScopeFor(const ContentOrigin* origin) const {
    // A scene's own value uses the scene's scope even when it overrides a field deep inside a
    // template. Other values start at the innermost enclosing instance of their file, or at the
    // scene's scope if there is none.
    if (origin != _sceneOrigin)
        for (auto it = _scopes.rbegin(); it != _scopes.rend(); ++it)
            if (it->origin == origin)
                return ContentScope{nullptr, it->root.Get(), true};
    return _sceneScope;
}

void ContentBuilder::Defer(const std::string& fieldPath, DeferredReference reference) {
    if (!_currentObject)
        throw ContentValueError(fieldPath + ": references are resolved only while building objects");
    // The scope is worked out now, while _scopes still describes the place being built.
    _pending.push_back(Pending{std::move(reference), fieldPath, _currentObject->Weak(),
                               ScopeFor(_currentOrigin), _currentOrigin, *_currentPath});
}

std::string ResolveDeferred(const DeferredReference& reference, SceneObject& holder,
                            const ContentScope& scope) {
    std::vector<SceneObject*> targets;
    std::vector<std::string> names;
    for (const std::string& path : reference.paths) {
        if (reference.list && (path == "*" || path.ends_with("/*"))) {
            std::string base = path.size() > 1 ? path.substr(0, path.size() - 2) : ".";
            SceneObject* parent = ResolvePath(base.empty() ? "/" : base, holder, scope);
            if (!parent)
                return "no object at \"" + (base.empty() ? "/" : base) + "\"";
            for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
                SceneObject& child = parent->Child(i);
                if (child.IsDestroying())
                    continue;
                targets.push_back(&child);
                names.push_back((path == "*" ? std::string() : base + "/") + child.Name());
            }
            continue;
        }
        SceneObject* target = ResolvePath(path, holder, scope);
        if (!target)
            return "no object at \"" + path + "\"";
        targets.push_back(target);
        names.push_back(path);
    }
    // Runs once with the final count, before the first bind. A path that names nothing has
    // returned earlier, so in that case neither prepare nor bind has been called.
    if (reference.prepare)
        reference.prepare(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!reference.bind(i, *targets[i]))
            return "\"" + names[i] + "\" has no " + reference.expected;
    return {};
}

void ContentBuilder::ResolveReferences() {
    for (Pending& pending : _pending) {
        SceneObject* holder = pending.holder.Get();
        // A holder destroyed since the read has nothing left to bind, so its reference is dropped
        // without an error.
        if (!holder)
            continue;
        std::string error = ResolveDeferred(pending.reference, *holder, pending.scope);
        if (!error.empty())
            throw ContentError(pending.origin->file, pending.objectPath, pending.fieldPath + ": " + error);
    }
    _pending.clear();
}

void ContentBuilder::Inject(IResolver& resolver) {
    for (const Handle<Component>& handle : _built) {
        // Components come in the order they were built, a parent's before its children's. Each
        // handle is checked at its turn, since a component may be gone by then.
        Component* component = handle.Get();
        if (!component || !component->Type().inject)
            continue;
        component->Object().GetScene().Manager().Guard(
            component->Object().Path(), (component->Type().name + ".Construct").c_str(),
            [&] { component->Type().inject(*component, resolver); });
    }
    _built.clear();
}

} // namespace engine::detail
