// Base of the scene-resident managers that live for the whole process as single services (pools,
// sounds, particles, overlays, world widgets). The container creates each from its object template and
// injects it before it activates; activation runs Init, destruction runs DeInit.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"

#include <string>

namespace furrow {

template <class T>
class ServiceBehaviour : public engine::Component {
public:
    ~ServiceBehaviour() override = default;

    // Where the object template of T lives among the content templates.
    static std::string ManagerTemplatePath(const std::string& className) {
        return "ServiceManagers/" + className;
    }
    static std::string TemplatePath() { return ManagerTemplatePath(engine::ContentTypeName<T>()); }
    // The object template of T (content/templates/ServiceManagers/<T>.json): the template, not an
    // instance. A missing or broken template throws engine::ContentError.
    static const engine::ObjectTemplate& GetManager(engine::ContentLibrary& content) {
        return content.Template(TemplatePath());
    }

protected:
    ServiceBehaviour() = default;

    void Awake() override { Init(); }
    void OnDestroy() override { DeInit(); }

    // Overrides call the base first.
    virtual void Init() {}
    virtual void DeInit() {}
};

} // namespace furrow
