// engine/core/Inject: calling an object's `Construct(...)` with its parameters resolved by type.
// Owns the deduction of Construct's parameter list; does not own bindings (engine/di does, through
// IResolver). Parameters may be `T&` (required: a missing binding throws) or `T*` (optional: null).
// Main thread; called once per object, after creation and before its first activation.
#pragma once

#include "engine/base/FatalError.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Anything that can hand out single instances by type (the service container).
class IResolver {
public:
    virtual ~IResolver() = default;
    // The instance bound to `type` (a TypeKey), or null when nothing is bound.
    virtual void* TryResolve(std::type_index type) = 0;
};

std::string DemangledName(const std::type_info& type);

// The key a type is bound and resolved by. Taken from the pointer type, so it works for a type that is only
// declared where a Construct parameter names it.
template <class T>
std::type_index TypeKey() {
    return std::type_index(typeid(std::remove_cv_t<T>*));
}
// The readable name of T (also for a type that is only declared).
template <class T>
std::string TypeName() {
    std::string name = DemangledName(typeid(std::remove_cv_t<T>*));
    if (!name.empty() && name.back() == '*')
        name.pop_back();
    return name;
}

// A collaborator that was never bound: the object cannot work, so the game cannot play on.
class InjectionError : public FatalError {
public:
    using FatalError::FatalError;
};

template <class T>
concept HasConstruct = requires {
    &T::Construct;
};

namespace detail {

template <class Arg>
decltype(auto) ResolveArgument(IResolver& resolver, const std::string& owner) {
    if constexpr (std::is_pointer_v<Arg>) {
        using Target = std::remove_cv_t<std::remove_pointer_t<Arg>>;
        return static_cast<Arg>(resolver.TryResolve(TypeKey<Target>()));
    } else {
        static_assert(std::is_lvalue_reference_v<Arg>,
                      "Construct parameters are T& (required) or T* (optional)");
        using Target = std::remove_cv_t<std::remove_reference_t<Arg>>;
        void* found = resolver.TryResolve(TypeKey<Target>());
        if (!found)
            throw InjectionError("no binding for " + TypeName<Target>() + " needed by " + owner +
                                 "::Construct");
        return static_cast<Arg>(*static_cast<Target*>(found));
    }
}

template <class T, class Base, class... Args>
void CallConstruct(T& object, void (Base::*construct)(Args...), IResolver& resolver) {
    // Resolve every argument before the call so a missing binding leaves the object untouched.
    const std::string owner = TypeName<T>();
    (object.*construct)(ResolveArgument<Args>(resolver, owner)...);
}

} // namespace detail

// Calls object.Construct(...) if T declares one; otherwise does nothing.
template <class T>
void InjectConstruct(T& object, IResolver& resolver) {
    if constexpr (HasConstruct<T>)
        detail::CallConstruct(object, &T::Construct, resolver);
}

} // namespace engine
