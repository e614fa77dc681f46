// The frame's classes that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// LevelSettings and LoadingSettings. Once, before loading content.
void RegisterFrameContent(engine::ComponentRegistry& registry);

} // namespace furrow
