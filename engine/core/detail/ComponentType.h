// Internal: builds the per-class ComponentType (name, overridden per-frame hooks, copy, inject).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inject.h"

#include <type_traits>

namespace engine {
namespace detail {

// Derives from T only to name T's (possibly protected) hooks; never instantiated.
template <class T>
struct HookProbe : T {
    using Plain = void (Component::*)();
    static constexpr bool update = !std::is_same_v<decltype(&HookProbe::Update), Plain>;
    static constexpr bool lateUpdate = !std::is_same_v<decltype(&HookProbe::LateUpdate), Plain>;
    static constexpr bool fixedUpdate = !std::is_same_v<decltype(&HookProbe::FixedUpdate), Plain>;
};

template <class T>
constexpr uint8_t HooksOf() {
    if constexpr (std::is_final_v<T>) {
        return 7; // cannot probe a final class: visit it every frame, to be safe
    } else {
        return (HookProbe<T>::update ? uint8_t(Hook::Update) : 0) |
               (HookProbe<T>::lateUpdate ? uint8_t(Hook::LateUpdate) : 0) |
               (HookProbe<T>::fixedUpdate ? uint8_t(Hook::FixedUpdate) : 0);
    }
}

} // namespace detail

template <class T>
struct ComponentTypeOf {
    static const ComponentType& Get() {
        static const ComponentType type = [] {
            ComponentType t;
            t.name = DemangledName(typeid(T));
            t.hooks = detail::HooksOf<T>();
            if constexpr (requires { &T::Describe; }) {
                static_assert(DescribedFieldCopy<T>::available,
                              "a class with a Describe is copied from its field list: include "
                              "engine/content/ContentFields.h (not a forward declaration) in its header");
                t.copyFields = &DescribedFieldCopy<T>::Copy;
                if constexpr (std::is_default_constructible_v<T>)
                    t.clone = [](const Component&) -> std::unique_ptr<Component> {
                        return std::unique_ptr<Component>(new T());
                    };
            } else if constexpr (std::is_copy_constructible_v<T>) {
                t.clone = [](const Component& c) -> std::unique_ptr<Component> {
                    return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
                };
            } else if constexpr (std::is_default_constructible_v<T>) {
                // Nothing authored and nothing to copy with: a fresh one, as content would make it.
                t.clone = [](const Component&) -> std::unique_ptr<Component> {
                    return std::unique_ptr<Component>(new T());
                };
            }
            t.inject = [](Component& c, IResolver& r) { InjectConstruct(static_cast<T&>(c), r); };
            return t;
        }();
        return type;
    }
    static void Attach(Component& component) { component._type = &Get(); }
};

} // namespace engine
