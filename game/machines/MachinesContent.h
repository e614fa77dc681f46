// The machines' classes that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Backpacks, the player and its bodies, attachments and speed zones, and the machines' settings.
// Once, before loading content.
void RegisterMachinesContent(engine::ComponentRegistry& registry);

} // namespace furrow
