// The window system, overlays, tween controllers and buttons that content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

// Once, before loading content.
void RegisterInterfaceContent(engine::ComponentRegistry& registry);

} // namespace furrow
