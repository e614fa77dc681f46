// Internal: content files compiled into object descriptions, and the builder that turns a description
// into scene objects. A description keeps pointers into the parsed documents the library caches.
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ContentLibrary;
class IResolver;

namespace detail {

// One content file, named as authors see it ("content/templates/Tile.json").
struct ContentOrigin {
    std::string file;
};

// One authored field value and the file it came from (a template, or the scene overriding it).
struct FieldSetting {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
    const ContentOrigin* origin = nullptr;
};

struct ComponentNode {
    const ComponentInfo* type = nullptr;
    std::vector<FieldSetting> fields;
    // Replaces the value of the same field (an override keeps the field's place) or appends it.
    void Set(const FieldSetting& setting);
};

struct GridNode;

struct ObjectNode {
    std::string name;
    bool active = true;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation; // Euler degrees
    std::optional<Vec3> scale;
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
    std::shared_ptr<const GridNode> grid; // its instances come after the children
    // Set on the root of a template instance: paths in values from these files start here.
    std::vector<const ContentOrigin*> instanceOf;
};

// N×M instances of one template laid out on the ground plane (x by column, z by row).
struct GridNode {
    ObjectNode prototype; // the template root with the grid's own overrides
    int columns = 1;
    int rows = 1;
    Vec2 spacing{1.0f, 1.0f};
    bool centered = false;
    std::string namePattern = "{name}_{column}_{row}";

    int Count() const { return columns * rows; }
    std::string NameAt(int index) const;
    Vec3 PositionAt(int index) const;
};

struct SceneEntry {
    std::string name;
    ContentOrigin origin;
    std::unique_ptr<Json> document;
    std::vector<ObjectNode> roots;
};

// How absolute paths start: at the roots of a scene, or below an object ("/" alone names the object
// itself when it is a template's root).
struct ContentScope {
    Scene* scene = nullptr;
    SceneObject* root = nullptr;
    bool rootIsTop = false;
};

// The object `path` names from `from`, or null. Relative paths walk "..", "." and child names.
SceneObject* ResolvePath(std::string_view path, SceneObject& from, const ContentScope& scope);

// Resolves every path of `reference` from `holder` and binds the targets; an empty text, or what is wrong.
std::string ResolveDeferred(const DeferredReference& reference, SceneObject& holder,
                            const ContentScope& scope);

// Stops the scene manager injecting components as they are added; content injects once fields and
// references are in place.
class ResolverPause {
public:
    explicit ResolverPause(SceneManager& scenes) : _scenes(&scenes), _saved(scenes.Resolver()) {
        scenes.SetResolver(nullptr);
    }
    ~ResolverPause() { Restore(); }
    ResolverPause(const ResolverPause&) = delete;
    ResolverPause& operator=(const ResolverPause&) = delete;
    void Restore() {
        if (_scenes)
            _scenes->SetResolver(_saved);
        _scenes = nullptr;
    }
    IResolver* Saved() const { return _saved; }

private:
    SceneManager* _scenes;
    IResolver* _saved;
};

// Builds descriptions into objects, collects the references their values name and the components it
// made, then resolves the references and injects the components. One builder per scene or instance.
class ContentBuilder final : public ReferenceSink {
public:
    // `sceneOrigin` is the scene file (null for a template on its own); `sceneScope` is where its absolute
    // paths start. With `deferGrids`, grid instances wait for BuildGridInstances.
    ContentBuilder(ContentLibrary& library, const ContentOrigin* sceneOrigin, ContentScope sceneScope,
                   bool deferGrids);

    // A root of `scene`, or a child of `parent`. With `holdInactive` the new object stays inactive
    // (the caller activates it when everything is ready).
    SceneObject& Build(const ObjectNode& node, Scene* scene, SceneObject* parent,
                       const std::string& parentPath, bool holdInactive = false);
    // The last object Build created (to clean up after a failed build).
    Handle<SceneObject> LastRoot() const { return _lastRoot; }
    std::size_t PendingGridInstances() const;
    // Builds up to `count` waiting grid instances.
    void BuildGridInstances(std::size_t count);

    // Throws ContentError for the first path that names nothing or an object without the needed component.
    void ResolveReferences();
    void Inject(IResolver& resolver);

    void Defer(const std::string& fieldPath, DeferredReference reference) override;

private:
    struct ScopeEntry {
        const ContentOrigin* origin;
        Handle<SceneObject> root;
    };
    struct Pending {
        DeferredReference reference;
        std::string fieldPath;
        Handle<SceneObject> holder;
        ContentScope scope;
        const ContentOrigin* origin;
        std::string objectPath;
    };
    struct GridJob {
        const GridNode* grid;
        Handle<SceneObject> parent;
        std::string parentPath;
        std::vector<ScopeEntry> scopes;
        int next = 0;
    };

    SceneObject& BuildObject(const ObjectNode& node, Scene* scene, SceneObject* parent,
                             const std::string& path, const std::string& name, bool holdInactive);
    void BuildGrid(const GridNode& grid, SceneObject& parent, const std::string& parentPath);
    void BuildGridInstance(const GridNode& grid, int index, SceneObject& parent,
                           const std::string& parentPath);
    ContentScope ScopeFor(const ContentOrigin* origin) const;

    ContentLibrary* _library;
    const ContentOrigin* _sceneOrigin;
    ContentScope _sceneScope;
    bool _deferGrids;
    std::vector<ScopeEntry> _scopes;
    std::vector<GridJob> _gridJobs;
    std::size_t _gridJobIndex = 0;
    std::vector<Pending> _pending;
    std::vector<Handle<Component>> _built;
    Handle<SceneObject> _lastRoot;
    bool _rootPending = false;
    // what Defer attaches to a reference: the value being read
    const ContentOrigin* _currentOrigin = nullptr;
    SceneObject* _currentObject = nullptr;
    const std::string* _currentPath = nullptr;
};

} // namespace detail
} // namespace engine
