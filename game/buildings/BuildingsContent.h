// Registers the farm buildings' component classes with the content registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

void RegisterBuildingsContent(engine::ComponentRegistry& registry);

} // namespace furrow
