// engine/physics/PhysicsContent: the physics components content files may author — rigid bodies and
// box, sphere and capsule colliders — read through their setters, so an authored value goes where code
// would put it. Owns no content. Register once, before loading, on the main thread.
#pragma once

#include "engine/json/Json.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

class ComponentRegistry;

void RegisterPhysicsContent(ComponentRegistry& registry);

template <>
struct EnumNames<BodyConstraints> {
    static constexpr std::string_view TypeName = "BodyConstraints";
    static constexpr std::array Entries{
        std::pair{BodyConstraints::None, std::string_view("None")},
        std::pair{BodyConstraints::FreezePositionX, std::string_view("FreezePositionX")},
        std::pair{BodyConstraints::FreezePositionY, std::string_view("FreezePositionY")},
        std::pair{BodyConstraints::FreezePositionZ, std::string_view("FreezePositionZ")},
        std::pair{BodyConstraints::FreezeRotationX, std::string_view("FreezeRotationX")},
        std::pair{BodyConstraints::FreezeRotationY, std::string_view("FreezeRotationY")},
        std::pair{BodyConstraints::FreezeRotationZ, std::string_view("FreezeRotationZ")},
        std::pair{BodyConstraints::FreezePosition, std::string_view("FreezePosition")},
        std::pair{BodyConstraints::FreezeRotation, std::string_view("FreezeRotation")},
        std::pair{BodyConstraints::FreezeAll, std::string_view("FreezeAll")},
    };
};

} // namespace engine
