/*
 * Keeps two indexes over each kind of registered class, one by name and one by C++ type, and uses
 * the component index to read and write single fields of live objects. The name maps own the infos
 * and the type maps borrow them, so both must be filled together. GetField and SetField go from
 * the component's dynamic type to its info, then to the named field, and work on the pointer that
 * the info's self function returns.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/content/detail/ContentNodes.h"

namespace engine {

void ComponentRegistry::Add(std::unique_ptr<ComponentInfo> info) {
    // Both keys are tested before either map changes, so a refused registration leaves the
    // registry as it was.
    if (_components.count(info->name) || _byType.count(*info->type))
        throw std::logic_error("component " + info->name + " is registered twice");
    _byType[*info->type] = info.get();
    // The key is a copy, because moving info->name out would empty the name that lookups and error
    // messages read later.
    std::string name = info->name;
    _components.emplace(std::move(name), std::move(info));
}

// Settings have maps of their own, so a settings class may share its name with a component.
void ComponentRegistry::AddSettings(std::unique_ptr<SettingsInfo> info) {
    if (_settings.count(info->name) || _settingsByType.count(*info->type))
        throw std::logic_error("settings " + info->name + " are registered twice");
    _settingsByType[*info->type] = info.get();
    std::string name = info->name;
    _settings.emplace(std::move(name), std::move(info));
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _components.find(name);
    return it == _components.end() ? nullptr : it->second.get();
}

const ComponentInfo* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const SettingsInfo* ComponentRegistry::FindSettings(std::string_view name) const {
    auto it = _settings.find(name);
    return it == _settings.end() ? nullptr : it->second.get();
}

const SettingsInfo* ComponentRegistry::FindSettings(const std::type_info& type) const {
    auto it = _settingsByType.find(type);
    return it == _settingsByType.end() ? nullptr : it->second;
}

// The list comes out sorted by name, since it follows the map, whatever the order of registration.
// The pointers stay owned by the registry.
std::vector<const ComponentInfo*> ComponentRegistry::Components() const {
    std::vector<const ComponentInfo*> all;
    for (const auto& [name, info] : _components)
        all.push_back(info.get());
    return all;
}

std::vector<const SettingsInfo*> ComponentRegistry::Settings() const {
    std::vector<const SettingsInfo*> all;
    for (const auto& [name, info] : _settings)
        all.push_back(info.get());
    return all;
}

// Turns a failed lookup into a ContentValueError, so GetField and SetField can use the info
// without a null test.
const ComponentInfo& ComponentRegistry::Require(const Component& component) const {
    const ComponentInfo* info = Find(component);
    if (!info)
        throw ContentValueError(component.Type().name + ": not a registered component");
    return *info;
}

Json ComponentRegistry::GetField(const Component& component, std::string_view name) const {
    const ComponentInfo& info = Require(component);
    const FieldInfo* field = info.fields->Find(name);
    if (!field)
        throw ContentValueError(info.name + "." + std::string(name) + ": unknown field");
    // The cast only satisfies the signature of self, which takes a mutable component; Write
    // receives the pointer as const.
    return field->Write(info.self(const_cast<Component&>(component)));
}

namespace {
// A tool sets one field on a live object: its paths resolve now, from that object, within its scene.
class ImmediateReferences final : public ReferenceSink {
public:
    explicit ImmediateReferences(SceneObject& from) : _from(from) {}
    void Defer(const std::string& fieldPath, DeferredReference reference) override {
        // The resolver reports failure as text, and an empty string means the reference was set.
        std::string error = detail::ResolveDeferred(reference, _from,
                                                    detail::ContentScope{&_from.GetScene(), nullptr, false});
        if (!error.empty())
            throw ContentValueError(fieldPath + ": " + error);
    }

private:
    SceneObject& _from;
};
} // namespace

void ComponentRegistry::SetField(Component& component, std::string_view name, const Json& value) const {
    const ComponentInfo& info = Require(component);
    const FieldInfo* field = info.fields->Find(name);
    if (!field)
        throw ContentValueError(info.name + "." + std::string(name) + ": unknown field");
    ImmediateReferences references(component.Object());
    const ContentReadContext context(info.name + "." + field->Name(), &component.Object(), &references);
    // The field casts its void pointer back to the registered class, so it must come from self:
    // the address of the Component base may differ from that of the class.
    field->Read(info.self(component), value, context);
    field->RunChecks(value, context);
}

} // namespace engine
