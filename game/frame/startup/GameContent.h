// Every class the game's content files may name, from every subsystem.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content. Of the engine's own components: physics, renderers, lights, tweens and
// the user interface. Sounds are the game's (AudioManager); the camera rig and its animator are built in
// code by the level's installer, so content names neither.
void RegisterGameContent(engine::ComponentRegistry& registry);

} // namespace furrow
