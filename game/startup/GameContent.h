// Every class the game's content files may name, from every subsystem.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content. The engine's own components (renderers, user interface, physics, audio)
// are not registered yet: their modules do not describe their fields for content.
void RegisterGameContent(engine::ComponentRegistry& registry);

} // namespace furrow
