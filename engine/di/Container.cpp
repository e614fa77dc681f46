/*
 * Builds, runs and tears down single service instances: a contract type maps to a binding, and the
 * binding's create function makes the object the first time EnsureCreated reaches it. Creation
 * recurses, because injecting one object resolves the others it needs through TryResolve. Start
 * lets exceptions out to the caller, while Tick and Dispose log them per binding and carry on.
 */
#include "engine/di/Container.h"

#include "engine/base/Log.h"

#include <exception>

namespace engine {

namespace {

// Clears the cycle guard however creation ends.
struct CreatingGuard {
    detail::Binding& binding;
    explicit CreatingGuard(detail::Binding& b) : binding(b) { binding.creating = true; }
    ~CreatingGuard() { binding.creating = false; }
};

// Call only from inside a catch handler: the bare rethrow recovers the exception being handled,
// and with none active it would terminate the program.
void LogLifecycleFailure(const char* hook, const std::string& name) {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("[Container] ") + hook + " of " + name + " threw: " + e.what());
    } catch (...) {
        LogError(std::string("[Container] ") + hook + " of " + name + " threw a non-standard exception");
    }
}

} // namespace

Container::Container(Container* parent) : _parent(parent) {
    // Reachable both as Container and as IResolver; bound by reference, so it never enters the
    // owned list and is not deleted by itself.
    BindInstance(*this).As<IResolver>();
}

Container::~Container() {
    if (_started)
        Dispose();
    // An object is recorded as owned only after its injection, so services created for it sit
    // earlier in the list and outlive it here.
    for (auto it = _owned.rbegin(); it != _owned.rend(); ++it)
        it->destroy(it->object);
}

detail::Binding& Container::AddBinding(std::string name) {
    auto binding = std::make_unique<detail::Binding>();
    binding->name = std::move(name);
    // Each binding has its own heap allocation, so pointers held by contracts and builders survive
    // growth of the vector.
    _bindings.push_back(std::move(binding));
    return *_bindings.back();
}

void Container::AddContract(std::type_index type, const std::string& typeName, detail::Binding& binding,
                            void* (*cast)(void*)) {
    auto [it, added] = _contracts.try_emplace(type, Contract{&binding, cast});
    if (!added)
        throw InjectionError(typeName + " is already bound (to " + it->second.binding->name + ")");
}

void Container::EnsureCreated(detail::Binding& binding) {
    if (binding.created)
        return;
    // If A's Construct needs B and B's needs A, the second request for A arrives with the flag
    // still set and throws instead of recursing forever.
    if (binding.creating)
        throw InjectionError("dependency cycle: " + binding.name + " needs itself while it is being created");
    CreatingGuard guard(binding);
    binding.create(*this, binding);
}

void Container::ThrowNotBound(const std::string& typeName) {
    throw InjectionError("no binding for " + typeName);
}

void* Container::TryResolve(std::type_index type) {
    auto it = _contracts.find(type);
    // A local contract hides the parent's, even when its instance is null.
    if (it == _contracts.end())
        return _parent ? _parent->TryResolve(type) : nullptr;
    detail::Binding& binding = *it->second.binding;
    EnsureCreated(binding);
    return binding.instance ? it->second.cast(binding.instance) : nullptr;
}

void Container::Start() {
    if (_started)
        return;
    // Set before the queue runs, so anything queued from within an injection is injected at once.
    _started = true;
    // Queued objects first: eager services may read them in their Construct.
    std::vector<std::function<void()>> queue = std::move(_injectQueue);
    _injectQueue.clear();
    for (auto& inject : queue)
        inject();
    // By index: creating one service may bind more.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& binding = *_bindings[i];
        if (binding.eager || binding.hasLifecycle)
            EnsureCreated(binding);
    }
    // A second pass, so the eager and lifecycle objects created above exist before the first
    // Initialize runs.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& binding = *_bindings[i];
        if (binding.initializable && !binding.initialized) {
            binding.initialized = true;
            binding.initializable->Initialize();
        }
    }
}

void Container::Tick() {
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& binding = *_bindings[i];
        if (!binding.tickable)
            continue;
        try {
            binding.tickable->Tick();
        } catch (...) {
            LogLifecycleFailure("Tick", binding.name);
        }
    }
}

void Container::Dispose() {
    if (_disposed)
        return;
    // Set before the loop, so a service calling back into Dispose returns immediately.
    _disposed = true;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& binding = *_bindings[i];
        if (!binding.disposable || binding.disposed)
            continue;
        binding.disposed = true;
        try {
            binding.disposable->Dispose();
        } catch (...) {
            LogLifecycleFailure("Dispose", binding.name);
        }
    }
}

} // namespace engine
