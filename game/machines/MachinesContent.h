// The machines' classes that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Backpack components, and the upgrade catalogue and staff settings. Once, before loading content.
void RegisterMachinesContent(engine::ComponentRegistry& registry);

} // namespace furrow
