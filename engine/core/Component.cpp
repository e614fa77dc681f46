/*
 * Lets a component reach its object, its scene manager and the clock, switch itself on and off,
 * and hand out a cancellation token bound to its running period. SetEnabled records the wish and
 * leaves the hooks to the SceneManager, which also keeps the running state tested here.
 */
#include "engine/core/Component.h"

#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, or null on failure, so it is released with free,
    // which accepts null.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    // Logs read better without the noise of unnamed namespaces.
    static const std::string kAnonymous = "(anonymous namespace)::";
    for (size_t at; (at = result.find(kAnonymous)) != std::string::npos;)
        result.erase(at, kAnonymous.size());
    return result;
}

Component::~Component() {
    _life->alive = false;
    if (_lifetime)
        _lifetime->Cancel();
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

const std::string& Component::Name() const {
    return _object->Name();
}

SceneManager& Component::Scenes() const {
    return _object->Scenes();
}

const Time& Component::GetTime() const {
    return Scenes().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // On a detached, sleeping or inactive component only the flag changes; ActivateTree reads it
    // later.
    if (!_object || _destroyed || !_awake || !_object->ActiveInHierarchy())
        return;
    if (enabled)
        Scenes().EnableComponent(*this);
    else if (_enabledCalled)
        Scenes().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabledCalled && !_destroyed;
}

CancellationToken Component::LifetimeToken() {
    if (!_enabledCalled || _destroyed) {
        // Nothing may start on a component that is not running: hand out a token that is already cancelled.
        CancellationSource cancelled;
        cancelled.Cancel();
        return cancelled.Token();
    }
    // Made on demand: DisableComponent moves the source out and cancels it, so the next running
    // period gets a fresh one.
    if (!_lifetime)
        _lifetime = std::make_unique<CancellationSource>();
    return _lifetime->Token();
}

} // namespace engine
