// Scene and template JSON compiled into object descriptions. Everything that can be checked without
// building objects is checked here: the shape of every object, component types, field names, templates.
#include "engine/content/ContentLibrary.h"
#include "engine/content/detail/ContentNodes.h"

#include <algorithm>

namespace engine {

namespace detail {
bool IsContentName(std::string_view name);
} // namespace detail

using detail::ComponentNode;
using detail::ContentOrigin;
using detail::FieldSetting;
using detail::GridNode;
using detail::ObjectNode;

namespace {

constexpr int kMaxGridInstances = 10000;

// The members an object may have, so a misspelt one is an error rather than ignored.
bool IsObjectMember(std::string_view key) {
    static constexpr std::string_view kMembers[] = {"name",      "active",     "position", "rotation",
                                                    "scale",     "components", "children", "template",
                                                    "overrides", "grid"};
    return std::find(std::begin(kMembers), std::end(kMembers), key) != std::end(kMembers);
}

// The refused names have a meaning in paths: "." and ".." are steps, "*" stands for all children
// in a list, and "/" separates parts. An object with such a name could not be reached by it.
bool IsObjectName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name != "*" &&
           name.find('/') == std::string_view::npos;
}

// Adds the file and object path to an error that knows only the member. `member` is the label
// shown to authors and may be dotted, as in "grid.columns".
template <class T>
void ReadMember(const Json& json, std::string_view member, T& value, const ContentOrigin& origin,
                const std::string& path) {
    try {
        // The context carries a name but no object or reference sink, since nothing has been built
        // at this stage.
        ReadContent(json, value, ContentReadContext(std::string(member)));
    } catch (const ContentValueError& error) {
        throw ContentError(origin.file, path, error.what());
    }
}

// Uniform scale may be written as one number.
Vec3 ReadScale(const Json& json, const ContentOrigin& origin, const std::string& path) {
    if (json.is_number()) {
        float uniform = 1;
        ReadMember(json, "scale", uniform, origin, path);
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused as well.
        if (!(uniform >= 0))
            throw ContentError(origin.file, path, "scale: must not be negative, got " + json.dump());
        return Vec3(uniform);
    }
    Vec3 scale{1.0f};
    ReadMember(json, "scale", scale, origin, path);
    // A negative scale turns the object inside out (its faces culled away). Zero is kept: a crop starts
    // at zero and grows by a tween.
    for (int axis = 0; axis < 3; ++axis)
        if (!(scale[axis] >= 0))
            throw ContentError(origin.file, path, "scale: must not be negative, got " + json.dump());
    return scale;
}

// Reads the transform and active flag members present in `json` into `node`.
void CompilePose(const Json& json, const ContentOrigin& origin, const std::string& path, ObjectNode& node) {
    // Only members that are present are written, so on a template instance the absent ones keep
    // the template's values.
    if (auto it = json.find("active"); it != json.end())
        ReadMember(*it, "active", node.active, origin, path);
    // Read into a fresh value and then stored whole: a position given here replaces the template's
    // and is not added to it. An object with no position anywhere keeps the optional empty, and
    // the builder leaves its transform alone.
    if (auto it = json.find("position"); it != json.end()) {
        Vec3 value{0.0f};
        ReadMember(*it, "position", value, origin, path);
        node.position = value;
    }
    if (auto it = json.find("rotation"); it != json.end()) {
        Vec3 value{0.0f};
        ReadMember(*it, "rotation", value, origin, path);
        node.rotation = value;
    }
    if (auto it = json.find("scale"); it != json.end())
        node.scale = ReadScale(*it, origin, path);
}

// Follows child names down from `from`, as in "Body/Wheel". There are no "." or ".." steps here,
// and grid instances can't be named because they exist only once built.
ObjectNode* FindNode(ObjectNode& from, std::string_view path) {
    ObjectNode* current = &from;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        ObjectNode* next = nullptr;
        for (ObjectNode& child : current->children)
            if (child.name == part) {
                // Among siblings with the same name the first one is taken.
                next = &child;
                break;
            }
        current = next;
    }
    // An empty path would name the starting node itself and counts as not found: an instance's
    // root is changed by the members of the instance, not through overrides.
    return current == &from ? nullptr : current;
}

} // namespace

// `member` is the label used in messages, "template" for an object and "grid.template" for a grid.
const ObjectTemplate& ContentLibrary::TemplateFor(const Json& name, const ContentOrigin& origin,
                                                  const std::string& path, std::string_view member) {
    const std::string label(member);
    if (!name.is_string())
        throw ContentError(origin.file, path,
                           label + ": expected a template name, got " + DescribeJson(name));
    const auto& text = name.get_ref<const std::string&>();
    if (!HasTemplate(text))
        throw ContentError(origin.file, path,
                           label + ": no template \"" + text + "\" (" + DisplayFile("templates", text) +
                               " not found)");
    // If A holds B and B holds A, the inner mention of A is caught here, before Template is asked
    // for it a second time.
    if (std::find(_compiling.begin(), _compiling.end(), text) != _compiling.end())
        throw ContentError(origin.file, path, label + ": template \"" + text + "\" contains itself");
    return Template(text);
}

// A template's description is copied in first, then the object's own members are laid over it:
// name, pose, components, overrides, children, grid. Errors are thrown at the first problem, which
// leaves `node` partly filled, so a caller must not use it after a throw.
void ContentLibrary::CompileObject(const Json& json, const ContentOrigin& origin,
                                   const std::string& parentPath, ObjectNode& node, bool templateRoot,
                                   std::string_view defaultName) {
    if (!json.is_object())
        throw ContentError(origin.file, parentPath, "expected an object, got " + DescribeJson(json));
    // The name comes first so every later message can say which object it is about.
    auto nameMember = json.find("name");
    // The type test comes first because get_ref throws the JSON library's own error, without file
    // or path, when the value is not a string.
    if (nameMember != json.end() &&
        (!nameMember->is_string() || !IsObjectName(nameMember->get_ref<const std::string&>())))
        throw ContentError(origin.file, parentPath,
                           "name: expected a name without \"/\", got " + DescribeJson(*nameMember));
    // Until the template is copied an unnamed object has no name to show, so messages fall back to
    // the parent's path.
    const std::string where =
        nameMember != json.end() ? parentPath + "/" + nameMember->get<std::string>() : parentPath;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsObjectMember(it.key()))
            throw ContentError(origin.file, where, it.key() + ": unknown member");

    auto templateMember = json.find("template");
    const bool instance = templateMember != json.end();
    if (instance) {
        const ObjectTemplate& source = TemplateFor(*templateMember, origin, where, "template");
        // A copy, so the changes below touch this instance and not the template. Its field
        // settings still point at the template's values and origin, which is how the builder tells
        // them from overrides.
        node = *source._root;
    }
    // An instance without a name keeps the one from its template, and a template's root falls back
    // to defaultName. Any other object must bring its own.
    if (nameMember != json.end()) {
        node.name = nameMember->get<std::string>();
    } else if (!instance) {
        if (!templateRoot)
            throw ContentError(origin.file, where, "name: every object needs one");
        node.name = std::string(defaultName);
    }
    const std::string path = parentPath + "/" + node.name;

    CompilePose(json, origin, path, node);
    // For an instance, a component type the template already has is merged field by field; for a
    // plain object every entry is a new component.
    if (auto it = json.find("components"); it != json.end())
        CompileComponents(*it, origin, path, node, instance);
    // Applied before the object's own children are added, so override paths reach only nodes that
    // came from the template.
    if (auto it = json.find("overrides"); it != json.end()) {
        if (!instance)
            throw ContentError(origin.file, path, "overrides: only a template instance has overrides");
        CompileOverrides(*it, origin, path, node);
    }
    if (auto it = json.find("children"); it != json.end()) {
        if (!it->is_array())
            throw ContentError(origin.file, path,
                               "children: expected an array of objects, got " + DescribeJson(*it));
        for (const Json& child : *it) {
            ObjectNode compiled;
            CompileObject(child, origin, path, compiled, false, "");
            // Appended after the template's children, whose order stays as it was.
            node.children.push_back(std::move(compiled));
        }
    }
    if (auto it = json.find("grid"); it != json.end()) {
        // A node holds one grid, so an instance can't add a second or replace the one it
        // inherited.
        if (node.grid)
            throw ContentError(origin.file, path, "grid: the template already lays out a grid here");
        CompileGrid(*it, origin, path, node);
    }
}

// Settles which component each entry belongs to and which fields are set, without reading the
// values. With `mayOverride`, entries may land on components already in the node.
void ContentLibrary::CompileComponents(const Json& json, const ContentOrigin& origin, const std::string& path,
                                       ObjectNode& node, bool mayOverride) {
    if (!json.is_object())
        throw ContentError(origin.file, path,
                           "components: expected an object of component types, got " + DescribeJson(json));
    for (auto it = json.begin(); it != json.end(); ++it) {
        const ComponentInfo* info = _registry->Find(it.key());
        if (!info)
            throw ContentError(origin.file, path, "unknown component type \"" + it.key() + "\"");
        if (!it->is_object())
            throw ContentError(origin.file, path,
                               info->name + ": expected an object of fields, got " + DescribeJson(*it));
        ComponentNode* target = nullptr;
        if (mayOverride)
            for (ComponentNode& existing : node.components)
                if (existing.type == info)
                    target = &existing;
        // A type not found on the node is appended, even when its field object is empty, so an
        // instance can add components its template lacks.
        if (!target) {
            node.components.push_back(ComponentNode{info, {}});
            // This pointer into the vector holds because nothing is added to node.components until
            // the field loop ends.
            target = &node.components.back();
        }
        for (auto field = it->begin(); field != it->end(); ++field) {
            const FieldInfo* described = info->fields->Find(field.key());
            if (!described)
                throw ContentError(origin.file, path, info->name + "." + field.key() + ": unknown field");
            // Stores addresses, so the JSON document and the origin must stay in place as long as
            // the node is used. The value is converted and checked by the builder, so a wrong type
            // shows up when the object is built, not here.
            target->Set(FieldSetting{described, &field.value(), &origin});
        }
    }
}

void ContentLibrary::CompileOverrides(const Json& json, const ContentOrigin& origin, const std::string& path,
                                      ObjectNode& node) {
    if (!json.is_object())
        throw ContentError(origin.file, path,
                           "overrides: expected an object of paths inside the template, got " +
                               DescribeJson(json));
    for (auto it = json.begin(); it != json.end(); ++it) {
        // A key is a path below the instance, so "Body/Wheel" changes the child Wheel of its child
        // Body. The target belongs to the instance's copy of the template.
        ObjectNode* target = FindNode(node, it.key());
        if (!target)
            throw ContentError(origin.file, path,
                               "overrides: no object \"" + it.key() + "\" in the template");
        const std::string targetPath = path + "/" + it.key();
        if (!it->is_object())
            throw ContentError(origin.file, targetPath, "expected an object, got " + DescribeJson(*it));
        // All members are checked before any is applied. Those that would rename the object or
        // change the tree are refused, which keeps the template's structure and its paths intact.
        for (auto member = it->begin(); member != it->end(); ++member) {
            const std::string& key = member.key();
            if (key != "active" && key != "position" && key != "rotation" && key != "scale" &&
                key != "components")
                throw ContentError(origin.file, targetPath,
                                   key + ": unknown member (overrides change active, "
                                         "position, rotation, scale and components)");
        }
        CompilePose(*it, origin, targetPath, *target);
        // Passes true so that fields land on the component the template already has; the fields
        // not mentioned keep their values.
        if (auto components = it->find("components"); components != it->end())
            CompileComponents(*components, origin, targetPath, *target, true);
    }
}

void ContentLibrary::CompileGrid(const Json& json, const ContentOrigin& origin, const std::string& path,
                                 ObjectNode& node) {
    // Path used in messages about the shared prototype, since at this point no instance has a
    // name.
    const std::string where = path + "/grid";
    if (!json.is_object())
        throw ContentError(origin.file, path, "grid: expected an object, got " + DescribeJson(json));
    static constexpr std::string_view kMembers[] = {"template", "columns", "rows",       "spacing",
                                                    "centered", "name",    "components", "overrides"};
    for (auto it = json.begin(); it != json.end(); ++it)
        if (std::find(std::begin(kMembers), std::end(kMembers), it.key()) == std::end(kMembers))
            throw ContentError(origin.file, path, "grid." + it.key() + ": unknown member");
    auto templateMember = json.find("template");
    if (templateMember == json.end())
        throw ContentError(origin.file, path, "grid.template: a grid lays out instances of a template");
    auto grid = std::make_shared<GridNode>();
    // The grid's own copy of the template root, so the components and overrides below apply to
    // every instance of this grid and to nothing else.
    grid->prototype = *TemplateFor(*templateMember, origin, path, "grid.template")._root;
    for (const char* member : {"columns", "rows"}) {
        auto it = json.find(member);
        if (it == json.end())
            throw ContentError(origin.file, path, std::string("grid.") + member + ": missing");
        int count = 0;
        ReadMember(*it, std::string("grid.") + member, count, origin, path);
        // NameAt and PositionAt divide by `columns`, so zero must not get through.
        if (count < 1)
            throw ContentError(origin.file, path,
                               std::string("grid.") + member + ": at least 1, got " + it->dump());
        (std::string_view(member) == "columns" ? grid->columns : grid->rows) = count;
    }
    // Multiplied as long long, because two large counts could overflow int: 100000 by 100000 is 10
    // billion. Past this check the int product in Count fits. 100 by 100 is just allowed, 101 by
    // 100 is not.
    if (static_cast<long long>(grid->columns) * grid->rows > kMaxGridInstances)
        throw ContentError(origin.file, path,
                           "grid: at most " + std::to_string(kMaxGridInstances) + " instances in one grid");
    // The members from here on are optional; without them the defaults in GridNode stand: spacing
    // 1, not centered, and names made of name, column and row.
    if (auto it = json.find("spacing"); it != json.end())
        ReadMember(*it, "grid.spacing", grid->spacing, origin, path);
    if (auto it = json.find("centered"); it != json.end())
        ReadMember(*it, "grid.centered", grid->centered, origin, path);
    if (auto it = json.find("name"); it != json.end()) {
        ReadMember(*it, "grid.name", grid->namePattern, origin, path);
        // A slash would split the generated name into two path steps. The text put in for {name}
        // needs no test here, as object names with a slash are refused when they are compiled.
        if (grid->namePattern.empty() || grid->namePattern.find('/') != std::string::npos)
            throw ContentError(origin.file, path,
                               "grid.name: expected a name pattern without \"/\", got " + DescribeJson(*it));
    }
    if (auto it = json.find("components"); it != json.end())
        CompileComponents(*it, origin, where, grid->prototype, true);
    if (auto it = json.find("overrides"); it != json.end())
        CompileOverrides(*it, origin, where, grid->prototype);
    // Held as const from here on. Copies of this node share the one grid, so copying a template
    // does not copy its prototype.
    node.grid = std::move(grid);
}

} // namespace engine
