// Base of the scene-resident managers that live for the whole process as single services (pools,
// sounds, particles, overlays, world widgets). The container creates each from its object template and
// injects it before it activates; activation runs Init, destruction runs DeInit.
#pragma once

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

protected:
    ServiceBehaviour() = default;
    ServiceBehaviour(const ServiceBehaviour&) = default;

    void Awake() override { Init(); }
    void OnDestroy() override { DeInit(); }

    // Overrides call the base first.
    virtual void Init() {}
    virtual void DeInit() {}
};

} // namespace furrow
