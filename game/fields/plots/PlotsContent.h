// Registers the land plot components and settings with the content loader.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

void RegisterPlotsContent(engine::ComponentRegistry& registry);

} // namespace furrow
