// engine/content/ContentLibrary: the authored files under content/ — settings assets
// (settings/<ClassName>.json), object templates (templates/<Name>.json) and scenes (scenes/<Name>.json).
// Owns parsing, strict checking (one ContentError naming file, object path and field), caching of
// compiled files, building objects from them and scene recipes that build over several frames. Does not
// own the objects it builds (their scenes do) nor the classes it may name (ComponentRegistry).
// Main thread; builds outside the frame's lifecycle hooks or inside them, never during a destroy pass.
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IResolver;
class ContentLibrary;

namespace detail {
struct ContentOrigin;
struct ObjectNode;
struct SceneEntry;
} // namespace detail

// A checked object template. Owned by its library; lives as long as the library.
class ObjectTemplate {
public:
    ~ObjectTemplate();
    const std::string& Name() const { return _name; }
    // The template's file, as authors see it ("content/templates/Tile.json").
    const std::string& File() const;

    // A new object tree under `parent` (null: a root of the active scene, else of the persistent scene).
    // Its components are injected through `resolver` once fields and references are set, then the tree
    // activates. The overload without a resolver uses the scene manager's.
    SceneObject& Instantiate(SceneManager& scenes, SceneObject* parent, IResolver* resolver) const;
    SceneObject& Instantiate(SceneManager& scenes, SceneObject* parent = nullptr) const;

private:
    friend class ContentLibrary;
    ObjectTemplate() = default;

    ContentLibrary* _library = nullptr;
    std::string _name;
    std::unique_ptr<detail::ContentOrigin> _origin;
    std::unique_ptr<Json> _document;
    std::unique_ptr<detail::ObjectNode> _root;
};

// A field naming a template ("Tile"); reading it checks that the file exists. The template itself is
// compiled on first use (a template may name itself: a spawner of its own kind). Pools instantiate
// through it.
struct TemplateRef {
    std::string Name;
    ContentLibrary* Library = nullptr;

    explicit operator bool() const { return Library && !Name.empty(); }
    const ObjectTemplate& Get() const;
    SceneObject& Instantiate(SceneManager& scenes, SceneObject* parent = nullptr) const {
        return Get().Instantiate(scenes, parent);
    }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.Name == b.Name; }
};

// A field naming a registered settings class ("LevelSettings"); reading it checks the registry and that
// the class's file exists.
struct SettingsRef {
    std::string Name;
    friend bool operator==(const SettingsRef&, const SettingsRef&) = default;
};

template <>
struct ContentValue<SettingsRef> {
    static void Read(const Json& json, SettingsRef& value, const ContentReadContext& context);
    static Json Write(const SettingsRef& value) { return value.Name; }
};

template <>
struct ContentValue<TemplateRef> {
    static void Read(const Json& json, TemplateRef& value, const ContentReadContext& context);
    static Json Write(const TemplateRef& value);
};

class ContentLibrary {
public:
    // `displayRoot` starts every file name in messages ("content/scenes/Farm.json").
    ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry,
                   std::string displayRoot = "content");
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    const ComponentRegistry& Registry() const { return *_registry; }

    // ---- settings: a fresh instance per call, every field read strictly (throws ContentError)
    template <class T>
    std::unique_ptr<T> LoadSettings();

    // ---- templates: compiled and checked on first use (throws ContentError), then cached
    bool HasTemplate(std::string_view name) const;
    const ObjectTemplate& Template(std::string_view name);
    SceneObject& Instantiate(SceneManager& scenes, std::string_view name, SceneObject* parent = nullptr) {
        return Template(name).Instantiate(scenes, parent);
    }

    // ---- scenes
    bool HasScene(std::string_view name) const;
    bool HasSettings(std::string_view name) const;
    // One step per top-level object and per chunk of grid instances, and a last step that resolves
    // references and injects every component before the scene activates. Errors found while compiling
    // throw here; errors in values make a step fail (the load reports them in Error()).
    SceneRecipe SceneRecipeFor(std::string_view name);
    SceneLoadOperation& LoadSceneAsync(SceneManager& scenes, std::string name,
                                       LoadSceneMode mode = LoadSceneMode::Single);
    // The error of the first scene load through this library that failed (or threw), or "". The game
    // treats it as fatal: it prints it and exits.
    const std::string& FailedLoad() const { return *_failedLoad; }
    // Grid instances one recipe step builds.
    static constexpr std::size_t GridChunk = 25;

    // The objects of scene `name` built under `parent`, references resolved (absolute paths start at
    // `parent`), nothing injected; nothing wakes while `parent` is inactive. For checks, tools and tests
    // that look at a scene's objects without loading it. Throws the first ContentError.
    void BuildScene(std::string_view name, SceneObject& parent);

    // ---- checks
    // Builds `name` away from any live scene (nothing wakes, nothing is injected) and resolves every
    // reference; throws the first ContentError.
    void CheckScene(std::string_view name);
    // Every settings file (each must belong to a registered class), every template and every scene.
    void CheckAll();
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SettingsNames() const;

    // "content/scenes/Farm.json"
    std::string DisplayFile(std::string_view folder, std::string_view name) const;

private:
    friend class ObjectTemplate;

    const Json& ReadDocument(std::string_view folder, std::string_view name, std::unique_ptr<Json>& store,
                             const std::string& display) const;
    void ReadSettingsInto(std::string_view name,
                          const std::function<void(const Json&, const ContentReadContext&)>& read);
    const detail::SceneEntry& CompiledScene(std::string_view name);
    SceneManager& Scratch();
    void CheckTemplate(const ObjectTemplate& objectTemplate);

    // compiling (ContentCompiler.cpp)
    void CompileObject(const Json& json, const detail::ContentOrigin& origin, const std::string& parentPath,
                       detail::ObjectNode& node, bool templateRoot, std::string_view defaultName);
    void CompileComponents(const Json& json, const detail::ContentOrigin& origin, const std::string& path,
                           detail::ObjectNode& node, bool mayOverride);
    void CompileOverrides(const Json& json, const detail::ContentOrigin& origin, const std::string& path,
                          detail::ObjectNode& node);
    void CompileGrid(const Json& json, const detail::ContentOrigin& origin, const std::string& path,
                     detail::ObjectNode& node);
    const ObjectTemplate& TemplateFor(const Json& name, const detail::ContentOrigin& origin,
                                      const std::string& path, std::string_view member);

    std::filesystem::path _root;
    const ComponentRegistry* _registry;
    std::string _displayRoot;
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> _templates;
    std::vector<std::string> _compiling; // templates being compiled, to catch cycles
    std::map<std::string, std::unique_ptr<detail::SceneEntry>, std::less<>> _scenes;
    std::shared_ptr<std::string> _failedLoad = std::make_shared<std::string>();
    std::unique_ptr<FrameLoop> _scratchLoop;
    std::unique_ptr<SceneManager> _scratchScenes;
};

// ---- template definitions

template <class T>
std::unique_ptr<T> ContentLibrary::LoadSettings() {
    const SettingsInfo* info = _registry->FindSettings(typeid(T));
    const std::string name = info ? info->name : ContentTypeName<T>();
    auto settings = std::make_unique<T>();
    ReadSettingsInto(name, [&](const Json& json, const ContentReadContext& context) {
        ReadContent(json, *settings, context);
    });
    return settings;
}

} // namespace engine
