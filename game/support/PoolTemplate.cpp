/*
 * Names and instantiates whichever source the template wraps: the authored one if set, otherwise
 * the prototype for as long as its weak handle resolves.
 */
#include "game/support/PoolTemplate.h"

#include <stdexcept>

namespace furrow {

std::string PoolTemplate::Name() const {
    if (_authored)
        return _authored->Name();
    if (const engine::SceneObject* prototype = _prototype.Get())
        return prototype->Name();
    return "(no template)";
}

engine::SceneObject& PoolTemplate::Instantiate(engine::SceneManager& scenes, engine::SceneObject& parent,
                                               engine::IResolver* resolver) const {
    if (_authored)
        return _authored->Instantiate(scenes, &parent, resolver);
    if (const engine::SceneObject* prototype = _prototype.Get())
        return scenes.Instantiate(*prototype, &parent, resolver);
    // Reached for an empty reference or a prototype destroyed since; Name then gives "(no
    // template)".
    throw std::logic_error("a pool was asked for an instance of " + Name());
}

} // namespace furrow
