// Registers the tutorial's component classes with the content registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

void RegisterTutorialContent(engine::ComponentRegistry& registry);

} // namespace furrow
