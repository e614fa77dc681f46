// engine/di/Container: the service container. Owns the bindings from contract types to single instances,
// the objects it creates for them (lazily on first resolve, or eagerly at Start), the factories bound in
// it, and the Initialize/Tick/Dispose lists. It does not own instances bound by reference, nor what a
// factory makes. Bind during installation; Start once before the first frame; Tick from the frame update;
// Dispose at shutdown. Main thread only.
#pragma once

#include "engine/core/Inject.h"
#include "engine/di/Factory.h"
#include "engine/di/Lifecycle.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Container;

namespace detail {

// One single instance, reachable through one or more contracts.
struct Binding {
    std::string name;         // the concrete type, for messages
    void* instance = nullptr; // the concrete object; null until created, or when a method gave none
    bool created = false;
    bool creating = false; // guards against dependency cycles
    bool eager = false;
    std::function<void(Container&, Binding&)> create; // empty for instances bound by reference
    IInitializable* initializable = nullptr;
    ITickable* tickable = nullptr;
    IDisposable* disposable = nullptr;
    bool hasLifecycle = false; // the concrete type implements one of the lifecycle interfaces
    bool initialized = false;
    bool disposed = false;

    template <class Impl>
    void Attach(Impl* object) {
        instance = object;
        created = true;
        if constexpr (std::is_base_of_v<IInitializable, Impl>)
            initializable = object;
        if constexpr (std::is_base_of_v<ITickable, Impl>)
            tickable = object;
        if constexpr (std::is_base_of_v<IDisposable, Impl>)
            disposable = object;
    }
};

} // namespace detail

template <class Impl>
class BindingBuilder;

class Container final : public IResolver {
public:
    // A container resolves what it cannot find in `parent` (a scene's container under the project's).
    explicit Container(Container* parent = nullptr);
    // Disposes (if Start ran and Dispose did not) and destroys owned objects, newest first.
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // ---- binding (installation) -----------------------------------------------------------------

    // A lazy single instance of Impl, created with `new Impl()` and injected on first resolve, owned here.
    // Reachable as Impl unless interfaces are named: Bind<IUser, User>() is reachable as IUser only.
    template <class Impl>
    BindingBuilder<Impl> Bind();
    template <class I, class Impl>
    BindingBuilder<Impl> Bind();

    // Bind(...).NonLazy(): created at Start (or at once if Start already ran).
    template <class Impl>
    BindingBuilder<Impl> BindEager();

    // An existing object, not owned and not injected (call QueueForInject for that). Reachable as I.
    template <class I = void, class T>
    BindingBuilder<T> BindInstance(T& instance);

    // An existing object handed over: owned here (destroyed with the container's own objects), reachable
    // as T, and injected at Start like a queued instance, so it may be resolved before what it needs is
    // bound.
    template <class T>
    BindingBuilder<T> BindOwned(std::unique_ptr<T> object);

    // A `Factory<T, Args...>` making a new, injected T on every Create call. Without a function, T is
    // made with `new T(args...)`.
    template <class T, class... Args>
    void BindFactory(typename Factory<T, Args...>::Make make);
    template <class T, class... Args>
    void BindFactory();

    // Calls object.Construct(...) at Start (at once if Start already ran).
    template <class T>
    void QueueForInject(T& object);

    // ---- resolving --------------------------------------------------------------------------------

    template <class T>
    bool HasBinding() const;
    // The single instance bound to T (creating it if lazy), or null when nothing is bound.
    template <class T>
    T* TryResolve();
    // As TryResolve, but throws InjectionError naming T when nothing is bound.
    template <class T>
    T& Resolve();
    // Calls object.Construct(...) with its parameters resolved here; objects without Construct are left
    // alone.
    template <class T>
    void Inject(T& object);
    // Shortcut for Resolve<Factory<T, Args...>>().Create(args...).
    template <class T, class... Args>
    std::unique_ptr<T> Create(Args... args);

    void* TryResolve(std::type_index type) override;

    // ---- lifecycle ----------------------------------------------------------------------------------

    // Injects queued objects, creates eager objects and every object with a lifecycle interface (in
    // registration order), then calls Initialize on each initializable one in registration order.
    // An Initialize that throws stops Start there: a service that failed to load must not run on.
    // Objects bound after Start are created when resolved (or at once when NonLazy) but not initialized.
    void Start();
    // Tick on every created tickable object in registration order; a throwing Tick is logged and the
    // others still run.
    void Tick();
    // Dispose on every created disposable object in registration order, once; a throwing Dispose is
    // logged and the others still run (each profile object must get its chance to save).
    void Dispose();

    bool IsStarted() const { return _started; }

private:
    template <class Impl>
    friend class BindingBuilder;

    template <class Impl>
    BindingBuilder<Impl> BindNew();
    detail::Binding& AddBinding(std::string name);
    // Maps contract `type` to `binding`; the cast adjusts the concrete pointer to the contract's base.
    void AddContract(std::type_index type, const std::string& typeName, detail::Binding& binding,
                     void* (*cast)(void*));
    void EnsureCreated(detail::Binding& binding);
    [[noreturn]] static void ThrowNotBound(const std::string& typeName);
    template <class Impl>
    void Own(std::unique_ptr<Impl> object);
    template <class Impl>
    void InitBinding(detail::Binding& binding);

    struct Contract {
        detail::Binding* binding;
        void* (*cast)(void*);
    };
    struct Owned {
        void* object;
        void (*destroy)(void*);
    };

    Container* _parent;
    std::vector<std::unique_ptr<detail::Binding>> _bindings; // registration order
    std::unordered_map<std::type_index, Contract> _contracts;
    std::vector<Owned> _owned; // creation order
    std::vector<std::function<void()>> _injectQueue;
    bool _started = false;
    bool _disposed = false;
};

// Returned by Bind/BindInstance to name more contracts or make the binding eager.
template <class Impl>
class BindingBuilder {
public:
    BindingBuilder(Container& container, detail::Binding& binding)
        : _container(&container), _binding(&binding) {}

    // Makes the instance reachable as each of Is too (each must be a base of Impl).
    template <class... Is>
    BindingBuilder& As() {
        (AddContract<Is>(), ...);
        return *this;
    }

    // Created at Start instead of on first resolve.
    BindingBuilder& NonLazy() {
        _binding->eager = true;
        if (_container->_started)
            _container->EnsureCreated(*_binding);
        return *this;
    }

    // The instance comes from `make` (called once, on first resolve or at Start) instead of `new Impl()`;
    // it is owned and injected like any created instance. A null result leaves the contracts bound to
    // nothing: TryResolve gives null and Resolve throws.
    BindingBuilder& FromMethod(std::function<std::unique_ptr<Impl>(Container&)> make) {
        if (!_binding->create)
            throw InjectionError("FromMethod on an instance binding of " + _binding->name);
        _binding->create = [make = std::move(make)](Container& container, detail::Binding& binding) {
            std::unique_ptr<Impl> object = make(container);
            if (!object) {
                binding.created = true;
                return;
            }
            InjectConstruct(*object, container);
            binding.Attach(object.get());
            container.Own(std::move(object));
        };
        return *this;
    }

private:
    template <class I>
    void AddContract() {
        static_assert(std::is_base_of_v<I, Impl> || std::is_same_v<I, Impl>,
                      "a contract must be a base of the bound type");
        _container->AddContract(TypeKey<I>(), TypeName<I>(), *_binding, [](void* object) -> void* {
            return static_cast<I*>(static_cast<Impl*>(object));
        });
    }

    Container* _container;
    detail::Binding* _binding;
};

// ---- template definitions --------------------------------------------------------------------------

template <class Impl>
void Container::Own(std::unique_ptr<Impl> object) {
    _owned.push_back({object.release(), [](void* p) { delete static_cast<Impl*>(p); }});
}

template <class Impl>
void Container::InitBinding(detail::Binding& binding) {
    binding.hasLifecycle = std::is_base_of_v<IInitializable, Impl> || std::is_base_of_v<ITickable, Impl> ||
                           std::is_base_of_v<IDisposable, Impl>;
}

template <class Impl>
BindingBuilder<Impl> Container::BindNew() {
    detail::Binding& binding = AddBinding(TypeName<Impl>());
    InitBinding<Impl>(binding);
    binding.create = [](Container& container, detail::Binding& b) {
        if constexpr (std::is_abstract_v<Impl>) {
            throw InjectionError(b.name + " is abstract: bind it to a concrete type or use FromMethod");
        } else if constexpr (!std::is_default_constructible_v<Impl>) {
            // Only reached when no FromMethod replaced this default way of making it.
            throw InjectionError(b.name + " has no default constructor: bind it with FromMethod");
        } else {
            auto object = std::make_unique<Impl>();
            // Construct runs before anyone can reach the object; if it throws the object is dropped.
            InjectConstruct(*object, container);
            b.Attach(object.get());
            container.Own(std::move(object));
        }
    };
    return BindingBuilder<Impl>(*this, binding);
}

template <class Impl>
BindingBuilder<Impl> Container::Bind() {
    BindingBuilder<Impl> builder = BindNew<Impl>();
    builder.template As<Impl>();
    return builder;
}

template <class I, class Impl>
BindingBuilder<Impl> Container::Bind() {
    BindingBuilder<Impl> builder = BindNew<Impl>();
    builder.template As<I>();
    return builder;
}

template <class Impl>
BindingBuilder<Impl> Container::BindEager() {
    BindingBuilder<Impl> builder = Bind<Impl>();
    builder.NonLazy();
    return builder;
}

template <class I, class T>
BindingBuilder<T> Container::BindInstance(T& instance) {
    detail::Binding& binding = AddBinding(TypeName<T>());
    InitBinding<T>(binding);
    binding.Attach(&instance);
    BindingBuilder<T> builder(*this, binding);
    if constexpr (std::is_void_v<I>)
        builder.template As<T>();
    else
        builder.template As<I>();
    return builder;
}

template <class T>
BindingBuilder<T> Container::BindOwned(std::unique_ptr<T> object) {
    if (!object)
        throw InjectionError("BindOwned of a null " + TypeName<T>());
    T& instance = *object;
    Own(std::move(object));
    QueueForInject(instance);
    return BindInstance(instance);
}

template <class T, class... Args>
void Container::BindFactory(typename Factory<T, Args...>::Make make) {
    auto factory = std::make_unique<Factory<T, Args...>>(std::move(make), *this);
    BindInstance(*factory);
    Own(std::move(factory));
}

template <class T, class... Args>
void Container::BindFactory() {
    BindFactory<T, Args...>([](Args... args) { return std::make_unique<T>(std::forward<Args>(args)...); });
}

template <class T>
void Container::QueueForInject(T& object) {
    if (_started)
        Inject(object);
    else
        _injectQueue.push_back([this, &object] { Inject(object); });
}

template <class T>
bool Container::HasBinding() const {
    return _contracts.count(TypeKey<T>()) > 0 || (_parent && _parent->HasBinding<T>());
}

template <class T>
T* Container::TryResolve() {
    return static_cast<T*>(TryResolve(TypeKey<T>()));
}

template <class T>
T& Container::Resolve() {
    T* found = TryResolve<T>();
    if (!found)
        ThrowNotBound(TypeName<T>());
    return *found;
}

template <class T>
void Container::Inject(T& object) {
    InjectConstruct(object, *this);
}

template <class T, class... Args>
std::unique_ptr<T> Container::Create(Args... args) {
    return Resolve<Factory<T, Args...>>().Create(std::forward<Args>(args)...);
}

} // namespace engine
