/*
 * Turns JSON files under a root folder into objects and settings. Templates and scenes are
 * compiled into node trees that stay in maps keyed by name, while settings are read afresh on each
 * call. A ContentBuilder makes objects from a tree, then resolves their references, and injection
 * comes after that. The checks take the same path under an inactive holder in a separate scene
 * manager, and a scene load splits it into recipe steps that share one builder.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/base/Log.h"
#include "engine/content/detail/ContentNodes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace detail {
// Names of templates and scenes may hold folders ("ServiceManagers/PoolManager"), never a way out.
bool IsContentName(std::string_view name) {
    // Checks the name one part at a time between slashes. A leading, doubled or trailing slash
    // leaves an empty part and is refused: for "a/" the second pass starts at 2, the end of the
    // string, where substr still works and gives "".
    if (name.empty() || name.size() > 200)
        return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there, and
        // UTF-8 names would be refused as control characters.
        for (char c : part)
            if (c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
                return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}
} // namespace detail

// ---------------------------------------------------------------- files

ContentLibrary::ContentLibrary(fs::path root, const ComponentRegistry& registry, std::string displayRoot)
    : _root(std::move(root)), _registry(&registry), _displayRoot(std::move(displayRoot)) {}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayFile(std::string_view folder, std::string_view name) const {
    return _displayRoot + "/" + std::string(folder) + "/" + std::string(name) + ".json";
}

// The returned reference points into `store`, so it lasts only as long as the caller keeps that
// pointer. The name is checked before it becomes part of a path.
const Json& ContentLibrary::ReadDocument(std::string_view folder, std::string_view name,
                                         std::unique_ptr<Json>& store, const std::string& display) const {
    if (!detail::IsContentName(name))
        throw ContentError(display, "", "not a content name");
    fs::path path = _root / std::string(folder) / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError(display, "", "file not found");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        store = std::make_unique<Json>(ParseJson(text.str()));
    } catch (const JsonError& error) {
        throw ContentError(display, "", std::string("not valid JSON: ") + error.what());
    }
    return *store;
}

namespace {
// Names are relative to `folder`, without extension: ServiceManagers/PoolManager.json is listed as
// "ServiceManagers/PoolManager". A missing folder gives an empty list. Sorting keeps the first
// error CheckAll meets the same from run to run.
std::vector<std::string> ListJson(const fs::path& folder, bool recursive) {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return names;
    auto add = [&](const fs::directory_entry& entry) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            return;
        fs::path relative = fs::relative(entry.path(), folder);
        relative.replace_extension();
        names.push_back(relative.generic_string());
    };
    if (recursive)
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            add(entry);
    else
        for (const auto& entry : fs::directory_iterator(folder))
            add(entry);
    std::sort(names.begin(), names.end());
    return names;
}

bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}
} // namespace

std::vector<std::string> ContentLibrary::SceneNames() const {
    return ListJson(_root / "scenes", false);
}
std::vector<std::string> ContentLibrary::TemplateNames() const {
    return ListJson(_root / "templates", true);
}
std::vector<std::string> ContentLibrary::SettingsNames() const {
    return ListJson(_root / "settings", false);
}

bool ContentLibrary::HasTemplate(std::string_view name) const {
    return detail::IsContentName(name) && FileExists(_root / "templates" / (std::string(name) + ".json"));
}

bool ContentLibrary::HasSettings(std::string_view name) const {
    return detail::IsContentName(name) && FileExists(_root / "settings" / (std::string(name) + ".json"));
}

bool ContentLibrary::HasScene(std::string_view name) const {
    return detail::IsContentName(name) && FileExists(_root / "scenes" / (std::string(name) + ".json"));
}

// ---------------------------------------------------------------- settings

void ContentLibrary::ReadSettingsInto(
    std::string_view name, const std::function<void(const Json&, const ContentReadContext&)>& read) {
    const std::string file = DisplayFile("settings", name);
    // The document dies with this call, so `read` must not keep references into it. A value error
    // is rethrown as a ContentError so that the message names the file.
    std::unique_ptr<Json> document;
    ReadDocument("settings", name, document, file);
    ContentReadContext context{std::string(name), nullptr, nullptr, this};
    try {
        read(*document, context);
    } catch (const ContentValueError& error) {
        throw ContentError(file, "", error.what());
    }
}

// ---------------------------------------------------------------- templates

ObjectTemplate::~ObjectTemplate() = default;

const std::string& ObjectTemplate::File() const {
    return _origin->file;
}

SceneObject& ObjectTemplate::Instantiate(SceneManager& scenes, SceneObject* parent) const {
    return Instantiate(scenes, parent, scenes.Resolver());
}

SceneObject& ObjectTemplate::Instantiate(SceneManager& scenes, SceneObject* parent,
                                         IResolver* resolver) const {
    Scene* scene = nullptr;
    if (!parent)
        scene = scenes.ActiveScene() ? scenes.ActiveScene() : &scenes.PersistentScene();
    detail::ResolverPause pause(scenes);
    detail::ContentBuilder builder(*_library, nullptr, detail::ContentScope{}, false);
    SceneObject* root = nullptr;
    // References wait until the whole tree is built, as one may point to an object built later. If
    // either step throws, the partial tree is destroyed before the error goes on; the null test
    // covers a failure before any root existed.
    try {
        root = &builder.Build(*_root, scene, parent, "", true);
        builder.ResolveReferences();
    } catch (...) {
        if (SceneObject* partial = builder.LastRoot().Get())
            scenes.Destroy(*partial);
        throw;
    }
    // The pause has to end before the manager's resolver is saved and swapped below.
    pause.Restore();
    if (resolver)
        builder.Inject(*resolver);
    // Components the new objects add while they wake are injected the same way.
    IResolver* saved = scenes.Resolver();
    scenes.SetResolver(resolver);
    root->SetActive(_root->active);
    scenes.SetResolver(saved);
    return *root;
}

const ObjectTemplate& TemplateRef::Get() const {
    if (!Library)
        throw std::logic_error("template reference \"" + Name + "\" was never read from content");
    return Library->Template(Name);
}

void ContentValue<TemplateRef>::Read(const Json& json, TemplateRef& value,
                                     const ContentReadContext& context) {
    // Cleared first so that null in the file empties a field that already had a value. The steps
    // below count on Expected and Fail not returning, or a null library would be used.
    value = TemplateRef{};
    if (json.is_null())
        return;
    if (!json.is_string())
        context.Expected("a template name", json);
    const auto& name = json.get_ref<const std::string&>();
    ContentLibrary* library = context.Library();
    if (!library)
        context.Fail("template names are read only from content files");
    // Only existence is checked. Calling Template here would break a template that names itself,
    // because CheckTemplate builds it while the name is still in `_compiling`.
    if (!library->HasTemplate(name))
        context.Fail("no template \"" + name + "\" (" + library->DisplayFile("templates", name) +
                     " not found)");
    value = TemplateRef{name, library};
}

void ContentValue<SettingsRef>::Read(const Json& json, SettingsRef& value,
                                     const ContentReadContext& context) {
    if (!json.is_string())
        context.Expected("a settings class name", json);
    const auto& name = json.get_ref<const std::string&>();
    if (!context.Library())
        context.Fail("settings names are read only from content files");
    if (!context.Library()->Registry().FindSettings(name))
        context.Fail("no settings class is called \"" + name + "\"");
    if (!context.Library()->HasSettings(name))
        context.Fail("no settings file " + context.Library()->DisplayFile("settings", name));
    value = SettingsRef{name};
}

Json ContentValue<TemplateRef>::Write(const TemplateRef& value) {
    return value.Name.empty() ? Json(nullptr) : Json(value.Name);
}

// `_compiling` is the stack of names in progress: if A contains B and B contains A, it holds A and
// B when A is asked for again, and the search throws instead of recursing without end. A template
// is cached only after CheckTemplate passes, so a failed one is compiled anew next time.
const ObjectTemplate& ContentLibrary::Template(std::string_view name) {
    if (auto it = _templates.find(name); it != _templates.end())
        return *it->second;
    const std::string file = DisplayFile("templates", name);
    if (std::find(_compiling.begin(), _compiling.end(), name) != _compiling.end())
        throw ContentError(file, "", "the template contains itself");
    _compiling.emplace_back(name);
    // Takes the name off on every way out, errors included; a name left behind would make the next
    // attempt look like a cycle.
    struct Pop {
        std::vector<std::string>& list;
        ~Pop() { list.pop_back(); }
    } pop{_compiling};

    auto made = std::unique_ptr<ObjectTemplate>(new ObjectTemplate());
    made->_library = this;
    made->_name = std::string(name);
    made->_origin = std::make_unique<detail::ContentOrigin>(detail::ContentOrigin{file});
    const Json& document = ReadDocument("templates", name, made->_document, file);
    made->_root = std::make_unique<detail::ObjectNode>();
    // Keeps what follows the last slash as the default object name: for
    // "ServiceManagers/PoolManager" rfind gives 15 and substr(16) gives "PoolManager".
    std::string_view baseName =
        name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    CompileObject(document, *made->_origin, "", *made->_root, true, baseName);
    made->_root->instanceOf.push_back(made->_origin.get());
    CheckTemplate(*made);
    // Taken before the move empties `made`. The object itself stays where it is, so this reference
    // and the origin pointer in `instanceOf` remain valid.
    const ObjectTemplate& ref = *made;
    _templates.emplace(std::string(name), std::move(made));
    return ref;
}

SceneManager& ContentLibrary::Scratch() {
    if (!_scratchScenes) {
        _scratchLoop = std::make_unique<FrameLoop>();
        _scratchScenes = std::make_unique<SceneManager>(*_scratchLoop);
    }
    return *_scratchScenes;
}

namespace {
// An inactive holder in a scene manager nobody ticks: what is built below it never wakes.
struct ScratchHolder {
    SceneManager& scenes;
    SceneObject& object;
    ScratchHolder(SceneManager& s, const std::string& name)
        : scenes(s), object(s.PersistentScene().CreateObject(name, false)) {}
    // Runs when a check throws too. Since no loop ticks this manager, the end-of-frame pass is
    // called by hand to carry out the destroy.
    ~ScratchHolder() {
        scenes.Destroy(object);
        scenes.RunEndOfFrame();
    }
};
} // namespace

// Builds the template once for real, which brings out bad values and references that compiling
// alone does not catch. The holder is declared before the builder, so the builder is gone before
// the objects are destroyed.
void ContentLibrary::CheckTemplate(const ObjectTemplate& objectTemplate) {
    ScratchHolder holder(Scratch(), "(template check)");
    detail::ContentBuilder builder(*this, nullptr, detail::ContentScope{}, false);
    builder.Build(*objectTemplate._root, nullptr, &holder.object, "");
    builder.ResolveReferences();
}

// ---------------------------------------------------------------- scenes

const detail::SceneEntry& ContentLibrary::CompiledScene(std::string_view name) {
    if (auto it = _scenes.find(name); it != _scenes.end())
        return *it->second;
    auto entry = std::make_unique<detail::SceneEntry>();
    entry->name = std::string(name);
    entry->origin.file = DisplayFile("scenes", name);
    const Json& document = ReadDocument("scenes", name, entry->document, entry->origin.file);
    if (!document.is_object())
        throw ContentError(entry->origin.file, "",
                           "expected an object with \"objects\", got " + DescribeJson(document));
    // Unknown members are looked for before "objects" itself, so a misspelt "object" is named in
    // the error rather than reported as missing.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects")
            throw ContentError(entry->origin.file, "", it.key() + ": unknown member");
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array())
        throw ContentError(entry->origin.file, "",
                           "objects: expected an array of objects, got " +
                               (objects == document.end() ? std::string("nothing") : DescribeJson(*objects)));
    entry->roots.resize(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i)
        CompileObject((*objects)[i], entry->origin, "", entry->roots[i], false, "");
    const detail::SceneEntry& ref = *entry;
    _scenes.emplace(std::string(name), std::move(entry));
    return ref;
}

namespace {

std::size_t DeferredGridInstances(const detail::ObjectNode& node) {
    std::size_t count = node.grid ? static_cast<std::size_t>(node.grid->Count()) : 0;
    for (const auto& child : node.children)
        count += DeferredGridInstances(child);
    return count;
}

// Shared by the steps of one scene load.
struct SceneLoadState {
    ContentLibrary* library;
    const detail::SceneEntry* entry;
    std::unique_ptr<detail::ContentBuilder> builder;

    // The scene is known only when a step runs, so the first step makes the builder and later ones
    // get the same one whatever scene they pass. All steps of a load must therefore run on one
    // scene.
    detail::ContentBuilder& BuilderFor(Scene& scene) {
        if (!builder)
            builder = std::make_unique<detail::ContentBuilder>(
                *library, &entry->origin, detail::ContentScope{&scene, nullptr, false}, true);
        return *builder;
    }
};

} // namespace

SceneRecipe ContentLibrary::SceneRecipeFor(std::string_view name) {
    const detail::SceneEntry& entry = CompiledScene(name);
    auto state = std::make_shared<SceneLoadState>(SceneLoadState{this, &entry, nullptr});
    SceneRecipe recipe;
    for (std::size_t i = 0; i < entry.roots.size(); ++i) {
        recipe.steps.push_back([state, i](Scene& scene) {
            // The pause covers one step only, so it does not last through the frames between
            // steps.
            detail::ResolverPause pause(scene.Manager());
            state->BuilderFor(scene).Build(state->entry->roots[i], &scene, nullptr, "");
        });
        // Rounds up to whole chunks: 60 instances give (60 + 24) / 25 = 3 steps, 50 give 2, and
        // none give 0.
        std::size_t chunks = (DeferredGridInstances(entry.roots[i]) + GridChunk - 1) / GridChunk;
        for (std::size_t c = 0; c < chunks; ++c)
            recipe.steps.push_back([state](Scene& scene) {
                detail::ResolverPause pause(scene.Manager());
                state->BuilderFor(scene).BuildGridInstances(GridChunk);
            });
    }
    recipe.steps.push_back([state](Scene& scene) {
        detail::ResolverPause pause(scene.Manager());
        detail::ContentBuilder& builder = state->BuilderFor(scene);
        // Finishes whatever the chunk steps left pending, so that all objects exist when
        // references are resolved.
        builder.BuildGridInstances(builder.PendingGridInstances());
        builder.ResolveReferences();
        pause.Restore();
        // Read after Restore and only when this step runs, so a resolver set after the recipe was
        // made is the one used.
        if (IResolver* resolver = scene.Manager().Resolver())
            builder.Inject(*resolver);
        state->builder.reset();
    });
    return recipe;
}

SceneLoadOperation& ContentLibrary::LoadSceneAsync(SceneManager& scenes, std::string name,
                                                   LoadSceneMode mode) {
    SceneRecipe recipe;
    // Two ways to fail share one record: a compile error is noted here and rethrown, a failing
    // step is noted in the callback below. Both write only while the record is empty.
    try {
        recipe = SceneRecipeFor(name);
    } catch (const ContentError& error) {
        if (_failedLoad->empty())
            *_failedLoad = error.what();
        throw;
    }
    SceneLoadOperation& operation = scenes.LoadSceneAsync(name, std::move(recipe), mode);
    // The library may be gone when a load it started completes; the record of failure is shared.
    operation.OnCompleted([name, failed = _failedLoad](SceneLoadOperation& done) {
        if (done.Error().empty())
            LogInfo("scene loaded: " + name);
        else if (failed->empty())
            *failed = done.Error();
    });
    return operation;
}

void ContentLibrary::BuildScene(std::string_view name, SceneObject& parent) {
    const detail::SceneEntry& entry = CompiledScene(name);
    detail::ResolverPause pause(parent.Scenes());
    detail::ContentBuilder builder(*this, &entry.origin, detail::ContentScope{nullptr, &parent, false},
                                   false);
    // All roots are built before any reference is resolved, since one root may refer to a later
    // one.
    for (const detail::ObjectNode& root : entry.roots)
        builder.Build(root, nullptr, &parent, "");
    builder.ResolveReferences();
}

void ContentLibrary::CheckScene(std::string_view name) {
    ScratchHolder holder(Scratch(), "(scene check)");
    BuildScene(name, holder.object);
}

// Stops at the first error. Template needs no separate check, as compiling already builds it once.
// Scenes are built again on each call, though their compiled entries are reused.
void ContentLibrary::CheckAll() {
    for (const std::string& name : SettingsNames()) {
        const SettingsInfo* info = _registry->FindSettings(name);
        if (!info)
            throw ContentError(DisplayFile("settings", name), "",
                               "no settings class is called \"" + name + "\"");
        ReadSettingsInto(name, info->check);
    }
    for (const std::string& name : TemplateNames())
        Template(name);
    for (const std::string& name : SceneNames())
        CheckScene(name);
}

} // namespace engine
