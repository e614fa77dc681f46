// engine/di/Factory: makes a new object on every call and injects it through the container.
// Owns the making function only; the caller owns every object it makes. Resolved from the container as
// `Factory<T, Args...>` (so services take it in Construct). Main thread, any loop phase.
#pragma once

#include "engine/core/Inject.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <class T, class... Args>
class Factory {
public:
    using Make = std::function<std::unique_ptr<T>(Args...)>;

    Factory(Make make, IResolver& resolver) : _make(std::move(make)), _resolver(&resolver) {}

    // A new object, its Construct(...) already called; null if the making function gave none.
    std::unique_ptr<T> Create(Args... args) {
        std::unique_ptr<T> made = _make(std::forward<Args>(args)...);
        if (made)
            InjectConstruct(*made, *_resolver);
        return made;
    }

private:
    Make _make;
    IResolver* _resolver;
};

} // namespace engine
