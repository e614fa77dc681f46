// What a pool makes its instances from: an authored template (content/templates, named by a settings
// field) or an object built in code that is copied (tools, tests). Pools know a template by identity.
// Main thread.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace furrow {

class PoolTemplate {
public:
    PoolTemplate(const engine::ObjectTemplate& authored) : _authored(&authored) {}
    // An empty reference (a template the settings leave out) gives an invalid PoolTemplate.
    PoolTemplate(const engine::TemplateRef& reference) : _authored(reference ? &reference.Get() : nullptr) {}
    PoolTemplate(engine::SceneObject& prototype) : _prototype(prototype.Weak()), _key(&prototype) {}

    bool IsValid() const { return _authored || _prototype; }
    const void* Key() const { return _authored ? static_cast<const void*>(_authored) : _key; }
    std::string Name() const;

    // A new tree under `parent`, its components injected through `resolver` (null: not injected).
    engine::SceneObject& Instantiate(engine::SceneManager& scenes, engine::SceneObject& parent,
                                     engine::IResolver* resolver) const;

private:
    const engine::ObjectTemplate* _authored = nullptr;
    engine::Handle<engine::SceneObject> _prototype;
    const void* _key = nullptr;
};

} // namespace furrow
