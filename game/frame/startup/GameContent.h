// Every class the game's content files may name, from every subsystem.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content. Of the engine's own components only physics describes its fields for
// content so far; renderers, user interface, audio and animation are still to come.
void RegisterGameContent(engine::ComponentRegistry& registry);

} // namespace furrow
