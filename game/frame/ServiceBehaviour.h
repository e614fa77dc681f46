// The base of a scene component that is one process-wide service (T is the derived class itself):
// pools, sound, particles, overlays and world widgets. The project container instantiates each from its
// template, injects it before it activates and keeps it for the whole process.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Component.h"

#include <string>

namespace furrow {

template <class T>
class ServiceBehaviour : public engine::Component {
public:
    // The object template of T (content/templates/ServiceManagers/<T>.json): the template, not an
    // instance. A missing or broken template throws engine::ContentError.
    static const engine::ObjectTemplate& GetManager(engine::ContentLibrary& content) {
        return content.Template(TemplatePath());
    }
    static std::string TemplatePath() { return "ServiceManagers/" + engine::ContentTypeName<T>(); }

protected:
    // Overrides call the base first.
    void OnEnable() override { Init(); }
    virtual void Init() {}
    virtual void DeInit() {}
    void OnDestroy() override { DeInit(); }
};

} // namespace furrow
