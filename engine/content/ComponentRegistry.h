// engine/content/ComponentRegistry: the component and settings classes content may name.
// Each subsystem registers its classes once, from an explicit function the game calls at start
// (RegisterFrameComponents(registry) and the like): name, factory, and the field table the class
// describes beside itself (the same table copies the class when a tree is instantiated, see
// DescribedFieldCopy in ContentFields.h). Also reads and writes one field of a live component as JSON (debug
// overlay). Does not own content files. Registration before loading; lookups from any phase; main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/SceneObject.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct ComponentInfo {
    std::string name;
    const std::type_info* type = nullptr;
    Component& (*add)(SceneObject& object) = nullptr;
    void* (*self)(Component& component) = nullptr; // the described class inside the component
    const FieldTable* fields = nullptr;
};

struct SettingsInfo {
    std::string name; // and file name: content/settings/<name>.json
    const std::type_info* type = nullptr;
    // Reads a whole file's JSON into a fresh instance and drops it (content checks).
    void (*check)(const Json& json, const ContentReadContext& context) = nullptr;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // A component class under its C++ name without namespaces (or `name`). Registering a name or a
    // class twice is a programming error (std::logic_error).
    template <class T>
    void Register(std::string name = ContentTypeName<T>());
    // A settings class, loaded from content/settings/<name>.json.
    template <class T>
    void RegisterSettings(std::string name = ContentTypeName<T>());

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Find(const std::type_info& type) const;
    // By the dynamic type of `component`.
    const ComponentInfo* Find(const Component& component) const { return Find(typeid(component)); }
    const SettingsInfo* FindSettings(std::string_view name) const;
    const SettingsInfo* FindSettings(const std::type_info& type) const;
    std::vector<const ComponentInfo*> Components() const;
    std::vector<const SettingsInfo*> Settings() const;

    // ---- one field of a live component, for tools (throws ContentValueError on an unknown field or a
    // rejected value). A path in a reference field resolves at once from the component's object.
    Json GetField(const Component& component, std::string_view field) const;
    void SetField(Component& component, std::string_view field, const Json& value) const;

private:
    void Add(std::unique_ptr<ComponentInfo> info);
    void AddSettings(std::unique_ptr<SettingsInfo> info);
    const ComponentInfo& Require(const Component& component) const;

    std::map<std::string, std::unique_ptr<ComponentInfo>, std::less<>> _components;
    std::map<std::type_index, const ComponentInfo*> _byType;
    std::map<std::string, std::unique_ptr<SettingsInfo>, std::less<>> _settings;
    std::map<std::type_index, const SettingsInfo*> _settingsByType;
};

// ---- template definitions

template <class T>
void ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register takes components; use RegisterSettings");
    static_assert(std::is_default_constructible_v<T>, "content creates components with T()");
    auto info = std::make_unique<ComponentInfo>();
    info->name = std::move(name);
    info->type = &typeid(T);
    info->add = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
    info->self = [](Component& component) -> void* { return &static_cast<T&>(component); };
    info->fields = &FieldTableOf<T>();
    Add(std::move(info));
}

template <class T>
void ComponentRegistry::RegisterSettings(std::string name) {
    static_assert(DescribesContent<T>, "a settings class describes its fields: static void Describe(...)");
    auto info = std::make_unique<SettingsInfo>();
    info->name = std::move(name);
    info->type = &typeid(T);
    info->check = [](const Json& json, const ContentReadContext& context) {
        auto settings = std::make_unique<T>();
        ReadContent(json, *settings, context);
    };
    AddSettings(std::move(info));
}

} // namespace engine
